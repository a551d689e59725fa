/*
 * Runs each template of a protocol being edited through TemplateEngine with fixed sample values
 * and turns the result into display strings, without touching CProtocolMgr. Preview chooses the
 * screen or the matrix expansion by kind, and the two helpers turn expansions into string lists,
 * dropping empty ones. InvalidTokens asks TemplateEngine for the bad tokens of each screen
 * template and keeps only the fields that have some.
 */
#include "protocols/ProtocolPreview.h"

#include "protocols/TemplateEngine.h"

namespace ProtocolPreview {

namespace {
// Empty commands are skipped just as CProtocolSender::queueBytes skips them, so the preview lists
// only packets that would really be queued; trimmed removes the blank EchoHex puts after the last
// byte.
QStringList packets(const QList<QByteArray> &list)
{
    QStringList out;
    for (const QByteArray &p : list)
        if (!p.isEmpty())
            out << TemplateEngine::EchoHex(p).trimmed();
    return out;
}

// An empty matrix text queues nothing in the sender, so it previews as an empty list rather than
// as a list holding one empty string.
QStringList text(const QString &t)
{
    return t.isEmpty() ? QStringList() : QStringList {t};
}
} // namespace

QMap<QString, QStringList> Preview(ProtocolKind kind, const ProtocolFile::Fields &f)
{
    QMap<QString, QStringList> out;
    if (kind == ProtocolKind::Screen) {
        TemplateEngine::MixValues v;
        v.first = 1;
        v.last = 4;
        v.x1 = v.y1 = 1;
        v.x2 = v.y2 = 2;
        v.rows = v.cols = 2;
        v.source = QStringLiteral("HDMI1");
        // Only a factory of exactly "NEV" after trimming turns on the +128 addressing; the sample
        // screens 1 and 4 are below kMaxNevScreen, so MixError never empties this preview.
        v.nev = f.value(QStringLiteral("factory")).trimmed() == QLatin1String("NEV");
        v.index = 0;
        out.insert(QStringLiteral("mix_screen"),
                   packets(TemplateEngine::ExpandMix(f.value(QStringLiteral("mix_screen")).trimmed(), v)));
        out.insert(
            QStringLiteral("open_screen"),
            packets(TemplateEngine::ExpandPower(f.value(QStringLiteral("open_screen")).trimmed(), 2, 2)));
        out.insert(
            QStringLiteral("close_screen"),
            packets(TemplateEngine::ExpandPower(f.value(QStringLiteral("close_screen")).trimmed(), 2, 2)));
        out.insert(QStringLiteral("exec_yuan"), packets(TemplateEngine::ExpandScreenPlan(
                                                    f.value(QStringLiteral("exec_yuan")).trimmed(), 1)));
        out.insert(QStringLiteral("save_yuan"), packets(TemplateEngine::ExpandScreenPlan(
                                                    f.value(QStringLiteral("save_yuan")).trimmed(), 1)));
        return out;
    }
    // These three share matrix 0, input 1, output 2; for example "[IN]>[OUT1]" previews as "01>2".
    for (const char *name : {"all_config", "change", "change_over"})
        out.insert(QLatin1String(name),
                   text(TemplateEngine::ExpandMatrix(f.value(QLatin1String(name)).trimmed(), 0, 1, 2)));
    // Input 0 matches what CProtocolSender::MatrixClearOne sends, and clear_all below uses input
    // and output 0 as MatrixClearAll does.
    out.insert(QStringLiteral("clear_one"),
               text(TemplateEngine::ExpandMatrix(f.value(QStringLiteral("clear_one")).trimmed(), 0, 0, 2)));
    out.insert(QStringLiteral("clear_all"),
               text(TemplateEngine::ExpandMatrix(f.value(QStringLiteral("clear_all")).trimmed(), 0, 0, 0)));
    out.insert(QStringLiteral("exec_yuan"),
               text(TemplateEngine::ExpandMatrixPlan(f.value(QStringLiteral("exec_yuan")).trimmed(), 0, 1)));
    out.insert(QStringLiteral("save_yuan"),
               text(TemplateEngine::ExpandMatrixPlan(f.value(QStringLiteral("save_yuan")).trimmed(), 0, 1)));
    return out;
}

QMap<QString, QStringList> InvalidTokens(ProtocolKind kind, const ProtocolFile::Fields &f)
{
    QMap<QString, QStringList> out;
    // Matrix templates are plain text with placeholders, so they have no tokens to check.
    if (kind != ProtocolKind::Screen)
        return out;
    using SK = TemplateEngine::ScreenKind;
    const struct
    {
        const char *field;
        SK kind;
    } fields[] = {{"mix_screen", SK::Mix},
                  {"open_screen", SK::Power},
                  {"close_screen", SK::Power},
                  {"exec_yuan", SK::Plan},
                  {"save_yuan", SK::Plan}};
    for (const auto &field : fields) {
        const QStringList bad =
            TemplateEngine::InvalidTokens(f.value(QLatin1String(field.field)).trimmed(), field.kind);
        if (!bad.isEmpty())
            out.insert(QLatin1String(field.field), bad);
    }
    return out;
}

} // namespace ProtocolPreview
