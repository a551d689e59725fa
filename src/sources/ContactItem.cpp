/*
 * Builds the rows of the signal-source tree: the fixed root, the two leaves each input card gives,
 * and the meta-type registration that lets a whole row travel in a QVariant.
 */
#include "sources/ContactItem.h"

#include "sources/InputTypes.h"

namespace SourceTree {

QString ProcessorLeafId(const QString &portId)
{
    // For example port id "3" gives "ID_SIGNAL_3", the same key the remark lookup receives.
    return QStringLiteral("%1_%2").arg(RootId(), portId);
}

CONTACT_ITEM_ST Root(const QString &name)
{
    CONTACT_ITEM_ST r;
    r.isGroup = true;
    r.level = 0;
    r.id = RootId();
    r.name = name;
    r.icon = QStringLiteral("InterfaceVedio.png");
    return r;
}

QList<CONTACT_ITEM_ST> CardLeaves(const ProcessorProtocol::InputCardRecord &card, const RemarkLookup &remark)
{
    QList<CONTACT_ITEM_ST> out;
    const struct
    {
        const QString &port;
        int signal;
    } ports[] = {{card.port1, card.signal1}, {card.port2, card.signal2}};
    for (const auto &p : ports) {
        CONTACT_ITEM_ST leaf;
        leaf.isGroup = false;
        leaf.level = 1;
        leaf.id = ProcessorLeafId(p.port);
        leaf.name = InputTypes::DisplayName(card.inputType, p.port);
        // An empty lookup gives no remark instead of calling an empty std::function.
        leaf.remark = remark ? remark(leaf.id) : QString();
        leaf.icon = InputTypes::Icon(card.inputType);
        leaf.signal = p.signal;
        leaf.inputType = card.inputType;
        leaf.cardId = card.cardId;
        leaf.portId = p.port;
        leaf.childCount = 0;
        out.append(leaf);
    }
    return out;
}

void RegisterMetaType()
{
    // A function-local static runs the lambda once per process, so repeated calls register nothing
    // twice.
    static const bool done = [] {
        qRegisterMetaType<CONTACT_ITEM_ST>("CONTACT_ITEM_ST");
        // The display role carries the whole record; reading it as text gives the shown name, so
        // keyboard search and accessibility still see a name.
        QMetaType::registerConverter<CONTACT_ITEM_ST, QString>(
            [](const CONTACT_ITEM_ST &r) { return r.name; });
        return true;
    }();
    Q_UNUSED(done);
}

} // namespace SourceTree
