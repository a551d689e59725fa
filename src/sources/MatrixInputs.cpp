/*
 * Builds the matrix switcher's input rows for the source tree, and moves the matrix settings
 * between the settings store and a plain Settings struct. A kind is an index 0 to 2 that selects a
 * name in kNames and is cast straight to CLocalConfig::MatrixKind, so both orders have to agree.
 * Fill reads each kind's open flag and input count. It then either empties that kind's category
 * row or replaces its children with Leaves(). Read and Store walk the same kinds with the same
 * four keys each.
 */
#include "sources/MatrixInputs.h"

#include "config/LocalConfig.h"
#include "sources/ContactModel.h"
#include "sources/InputTypes.h"

namespace MatrixInputs {

namespace {
const char *const kNames[kKinds] = {"VGA", "DVI", "HDMI"};

CLocalConfig::MatrixKind kindOf(int kind)
{
    // Relies on MatrixKind's values being 0, 1, 2 in the VGA, DVI, HDMI order of kNames.
    return static_cast<CLocalConfig::MatrixKind>(kind);
}
} // namespace

QString KindName(int kind)
{
    // A kind outside 0..2 gets an empty name, so CategoryId gives "ID_" and KindIcon gives
    // "Interface.png".
    return (kind >= 0 && kind < kKinds) ? QLatin1String(kNames[kind]) : QString();
}

QString CategoryId(int kind)
{
    return QStringLiteral("ID_") + KindName(kind);
}

QString KindIcon(int kind)
{
    return QStringLiteral("Interface%1.png").arg(KindName(kind));
}

QList<CONTACT_ITEM_ST> Leaves(int kind, int count, const SourceTree::RemarkLookup &remark)
{
    QList<CONTACT_ITEM_ST> rows;
    // Negative counts give no rows and large ones stop at kMaxInputs: -5 gives 0 rows, 1000 gives
    // 256.
    const int n = qBound(0, count, kMaxInputs);
    rows.reserve(n);
    for (int i = 1; i <= n; ++i) {
        CONTACT_ITEM_ST r;
        r.isGroup = false;
        // Numbering starts at 1, so kind 2 with count 3 gives "HDMI1", "HDMI2", "HDMI3", and the
        // id also serves as the shown name.
        r.id = KindName(kind) + QString::number(i);
        r.name = r.id;
        r.icon = KindIcon(kind);
        // An empty lookup leaves every remark empty.
        r.remark = remark ? remark(r.id) : QString();
        r.signal = 1;
        r.inputType = InputTypes::kMatrixInputType;
        rows.append(r);
    }
    return rows;
}

void Fill(CContactModel *model, const CLocalConfig *config)
{
    if (!model || !config)
        return;
    const SourceTree::RemarkLookup remark = [config](const QString &id) { return config->GetRemark(id); };
    for (int kind = 0; kind < kKinds; ++kind) {
        // A closed kind keeps its category row but loses its leaves, so switching a kind off
        // clears it at the next Fill.
        if (!config->GetMatrixOpen(kindOf(kind))) {
            model->RemoveChildren(CategoryId(kind));
            continue;
        }
        model->ReplaceChildren(CategoryId(kind), Leaves(kind, config->GetMatrixInput(kindOf(kind)), remark));
    }
}

Settings Read(const CLocalConfig *config)
{
    Settings s;
    for (int kind = 0; kind < kKinds; ++kind) {
        s.open[kind] = config->GetMatrixOpen(kindOf(kind));
        s.protocol[kind] = config->GetMatrixProtocol(kindOf(kind));
        s.input[kind] = config->GetMatrixInput(kindOf(kind));
        s.output[kind] = config->GetMatrixOutput(kindOf(kind));
    }
    return s;
}

void Store(const Settings &s, CLocalConfig *config)
{
    for (int kind = 0; kind < kKinds; ++kind) {
        config->SetMatrixOpen(kindOf(kind), s.open[kind]);
        config->SetMatrixProtocol(kindOf(kind), s.protocol[kind]);
        config->SetMatrixInput(kindOf(kind), s.input[kind]);
        config->SetMatrixOutput(kindOf(kind), s.output[kind]);
    }
}

int ParseCount(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    // " 12 " reads as 12, while "12a" or "" reads as 0; "-3" stays -3, and Leaves later bounds it
    // to no rows.
    return ok ? v : 0;
}

} // namespace MatrixInputs
