/*
 * Formats the commands sent to the video processor and checks the replies it sends back. Commands
 * with only numbers are put together directly. Commands that carry text go through Build, which
 * checks every field with FieldError and returns an empty text with a message if a field could
 * break the "<...,...>" framing. Replies are cut by Pieces and then piecesOf, which also checks
 * the piece count. Each Parse function reads the fields in order with numberField or textField.
 * The first field that fails stops the parse and sets the error. Classify routes a reply by
 * searching for the first matching text in its table.
 */
#include "link/ProcessorProtocol.h"

#include <QCoreApplication>

namespace ProcessorProtocol {

namespace {

// For example "com" gives "<com>".
QString bare(const char *keyword)
{
    return QStringLiteral("<%1>").arg(QLatin1String(keyword));
}

// Adds no escaping, so callers check the fields first; "switch" with {"3","A1"} gives
// "<switch,3,A1>", and no args gives "<switch>".
QString join(const QString &keyword, const QStringList &args)
{
    QString out = QLatin1Char('<') + keyword;
    for (const QString &a : args) {
        out += QLatin1Char(',');
        out += a;
    }
    out += QLatin1Char('>');
    return out;
}

// Fields go in the order window, pid, ctype, x, y, width, height. Only pid is free text; the
// numbers printed by QString::number cannot hold "<", ">" or ",".
Built windowCommand(const char *keyword, const WindowArgs &w)
{
    return Build(QLatin1String(keyword),
                 {QString::number(w.window), w.pid, QString::number(w.ctype), QString::number(w.x),
                  QString::number(w.y), QString::number(w.width), QString::number(w.height)});
}

} // namespace

// One such character anywhere refuses the field, and the message quotes the whole field.
QString FieldError(const QString &field)
{
    for (QChar c : field) {
        if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char(',')) {
            return QCoreApplication::translate("ProcessorProtocol",
                                               "The text \"%1\" cannot contain \"<\", \">\" or \",\".")
                .arg(field);
        }
    }
    return QString();
}

// The first failing argument decides the message; the keyword itself is not checked.
Built Build(const QString &keyword, const QStringList &args)
{
    for (const QString &a : args) {
        const QString err = FieldError(a);
        if (!err.isEmpty())
            return {QString(), err};
    }
    return {join(keyword, args), QString()};
}

QString Com()
{
    return bare("com");
}
QString ReadCard()
{
    return bare("readcard");
}
QString ReadConfig()
{
    return bare("readconfig");
}
QString ResGet()
{
    return bare("res_get");
}
QString WinSync()
{
    return bare("win_sync");
}
QString Clear()
{
    return bare("clear");
}
QString ReadVer()
{
    return bare("readver");
}
QString NetworkRead()
{
    return bare("network_read");
}
QString ResetIp()
{
    return QStringLiteral("<reset,ip>");
}
QString Reset()
{
    return bare("reset");
}
QString GapOn()
{
    return bare("gap_on");
}
QString GapOff()
{
    return bare("gap_off");
}
QString LoopStop()
{
    return QStringLiteral("<loop,0>");
}

Built New(const WindowArgs &w)
{
    return windowCommand("new", w);
}
Built Mov(const WindowArgs &w)
{
    return windowCommand("mov", w);
}
QString Shut(int window)
{
    return QStringLiteral("<shut,%1>").arg(window);
}
QString Layer(int window)
{
    return QStringLiteral("<layer,%1>").arg(window);
}
Built Switch(const QString &window, const QString &pid)
{
    return Build(QStringLiteral("switch"), {window, pid});
}
// MSet(4, 3) gives "<m_set,4,3,1>".
QString MSet(int cols, int rows)
{
    return QStringLiteral("<m_set,%1,%2,1>").arg(QString::number(cols), QString::number(rows));
}
QString ResSet(int resolutionIndex)
{
    return QStringLiteral("<res_set,%1>").arg(resolutionIndex);
}
QString Load(int plan)
{
    return QStringLiteral("<load,%1>").arg(plan);
}
QString Save(int plan)
{
    return QStringLiteral("<save,%1>").arg(plan);
}

// The plan count is written before the plans: Loop(10, {1, 3}) gives "<loop,10,2,1,3>", and an
// empty list gives "<loop,10,0>".
QString Loop(int intervalSeconds, const QList<int> &plans)
{
    QString out =
        QStringLiteral("<loop,%1,%2").arg(QString::number(intervalSeconds), QString::number(plans.size()));
    for (int s : plans)
        out += QStringLiteral(",%1").arg(s);
    return out + QLatin1Char('>');
}

Built BaudSet(const QString &baud)
{
    return Build(QStringLiteral("baud_set"), {baud});
}

// The port is a number, so only ip, mask and gateway can fail the check.
Built NetworkSet(const QString &ip, const QString &mask, const QString &gateway, int port)
{
    return Build(QStringLiteral("network_set"), {ip, mask, gateway, QString::number(port)});
}

QString GapSet(int vertical, int horizontal)
{
    return QStringLiteral("<gap_set,%1,%2>").arg(QString::number(vertical), QString::number(horizontal));
}

Built EdidTrans(const QString &port, const QString &hex)
{
    return Build(QStringLiteral("EDID_Trans"), {port, hex});
}
Built EdidReset(const QString &port)
{
    return Build(QStringLiteral("EDID_Reset"), {port});
}

// Every ">" is removed, not only the last one, and piece 0 keeps the keyword with its "<". For
// example "<win_sync,2,A1,0,0,1920,1080>" gives 7 pieces. Empty pieces are kept so each field
// stays at its position.
QStringList Pieces(const QString &reply)
{
    QString s = reply;
    s.remove(QLatin1Char('>'));
    return s.split(QLatin1Char(','), Qt::KeepEmptyParts);
}

namespace {

// Uses the same "ProcessorProtocol" context as the QT_TRANSLATE_NOOP marks below, so the field
// names marked there are translated here when a message is built.
QString tr(const char *text)
{
    return QCoreApplication::translate("ProcessorProtocol", text);
}

// The reply as it is named in a message, cut short.
QString shown(const QStringList &p)
{
    const QString all = p.join(QLatin1Char(','));
    // Above 80 characters the text is cut and "..." is added; otherwise the ">" that Pieces
    // removed is put back.
    return all.size() > 80 ? all.left(80) + QStringLiteral("...") : all + QLatin1Char('>');
}

// Reads one number field of a reply within [lo, hi]; sets error naming the field otherwise.
bool numberField(const QStringList &p, int i, const char *name, int lo, int hi, int *out, QString *error)
{
    bool ok = false;
    // Surrounding spaces are allowed. Reading as long long means a value too big for int fails the
    // range check instead of wrapping: "4294967297" is rejected. The message quotes at most
    // kMaxTextField characters of the field.
    const qlonglong v = p[i].trimmed().toLongLong(&ok);
    if (ok && v >= lo && v <= hi) {
        *out = static_cast<int>(v);
        return true;
    }
    if (error)
        *error =
            tr("The processor's reply \"%1\" was ignored: %2 \"%3\" is not a number from %4 to %5.")
                .arg(shown(p), tr(name), p[i].left(kMaxTextField), QString::number(lo), QString::number(hi));
    return false;
}

// A text field: at most maxLength characters, non-empty when required.
bool textField(const QStringList &p, int i, const char *name, int maxLength, bool required, QString *out,
               QString *error)
{
    const QString &v = p[i];
    // Length is counted in QChar units; required only refuses an empty field.
    if (v.size() <= maxLength && (!required || !v.isEmpty())) {
        *out = v;
        return true;
    }
    if (error)
        *error = tr("The processor's reply \"%1\" was ignored: %2 is empty or longer than %3 characters.")
                     .arg(shown(p), tr(name), QString::number(maxLength));
    return false;
}

// The pieces of a reply of the expected count; empty otherwise.
QStringList piecesOf(const QString &reply, int count, QString *error)
{
    // Cleared first, so a wrong piece count returns nothing with an empty error rather than one
    // left over from an earlier call.
    if (error)
        error->clear();
    QStringList p = Pieces(reply);
    if (p.size() != count)
        p.clear();
    return p;
}

} // namespace

std::optional<InputCardRecord> ParseReadCard(const QString &reply, QString *error)
{
    // Piece 0 is the keyword and is not checked. The card name may be empty, but both port names
    // must not be.
    const QStringList p = piecesOf(reply, 7, error);
    InputCardRecord r;
    if (p.isEmpty() ||
        !textField(p, 1, QT_TRANSLATE_NOOP("ProcessorProtocol", "the card"), kMaxTextField, false, &r.cardId,
                   error) ||
        !numberField(p, 2, QT_TRANSLATE_NOOP("ProcessorProtocol", "the input type"), 0, kMaxCode,
                     &r.inputType, error) ||
        !textField(p, 3, QT_TRANSLATE_NOOP("ProcessorProtocol", "the first port"), kMaxTextField, true,
                   &r.port1, error) ||
        !numberField(p, 4, QT_TRANSLATE_NOOP("ProcessorProtocol", "the first signal"), 0, kMaxCode,
                     &r.signal1, error) ||
        !textField(p, 5, QT_TRANSLATE_NOOP("ProcessorProtocol", "the second port"), kMaxTextField, true,
                   &r.port2, error) ||
        !numberField(p, 6, QT_TRANSLATE_NOOP("ProcessorProtocol", "the second signal"), 0, kMaxCode,
                     &r.signal2, error))
        return std::nullopt;
    return r;
}

std::optional<WallConfig> ParseReadConfig(const QString &reply, QString *error)
{
    const QStringList p = piecesOf(reply, 5, error);
    WallConfig w;
    // The reply must have 5 pieces, but only the column and row counts, pieces 2 and 3, are read.
    if (p.isEmpty() ||
        !numberField(p, 2, QT_TRANSLATE_NOOP("ProcessorProtocol", "the column count"), 1, kMaxWallSide,
                     &w.cols, error) ||
        !numberField(p, 3, QT_TRANSLATE_NOOP("ProcessorProtocol", "the row count"), 1, kMaxWallSide, &w.rows,
                     error))
        return std::nullopt;
    return w;
}

std::optional<WinSyncRecord> ParseWinSync(const QString &reply, QString *error)
{
    const QStringList p = piecesOf(reply, 7, error);
    WinSyncRecord r;
    // A window may start left of or above the wall, but never further than the largest wall.
    if (p.isEmpty() ||
        !numberField(p, 1, QT_TRANSLATE_NOOP("ProcessorProtocol", "the window number"), 1, kMaxWindow,
                     &r.window, error) ||
        !textField(p, 2, QT_TRANSLATE_NOOP("ProcessorProtocol", "the port"), kMaxTextField, true, &r.pid,
                   error) ||
        !numberField(p, 3, QT_TRANSLATE_NOOP("ProcessorProtocol", "x"), -kMaxWallPixels, kMaxWallPixels, &r.x,
                     error) ||
        !numberField(p, 4, QT_TRANSLATE_NOOP("ProcessorProtocol", "y"), -kMaxWallPixels, kMaxWallPixels, &r.y,
                     error) ||
        !numberField(p, 5, QT_TRANSLATE_NOOP("ProcessorProtocol", "the width"), 1, kMaxWallPixels, &r.width,
                     error) ||
        !numberField(p, 6, QT_TRANSLATE_NOOP("ProcessorProtocol", "the height"), 1, kMaxWallPixels, &r.height,
                     error))
        return std::nullopt;
    return r;
}

std::optional<NetworkRecord> ParseNetworkRead(const QString &reply, QString *error)
{
    const QStringList p = piecesOf(reply, 5, error);
    NetworkRecord r;
    // Every field may be empty, and the port is kept as text without being read as a number.
    if (p.isEmpty() ||
        !textField(p, 1, QT_TRANSLATE_NOOP("ProcessorProtocol", "the address"), kMaxTextField, false, &r.ip,
                   error) ||
        !textField(p, 2, QT_TRANSLATE_NOOP("ProcessorProtocol", "the mask"), kMaxTextField, false, &r.mask,
                   error) ||
        !textField(p, 3, QT_TRANSLATE_NOOP("ProcessorProtocol", "the gateway"), kMaxTextField, false,
                   &r.gateway, error) ||
        !textField(p, 4, QT_TRANSLATE_NOOP("ProcessorProtocol", "the port"), kMaxTextField, false, &r.port,
                   error))
        return std::nullopt;
    return r;
}

std::optional<VersionRecord> ParseReadVer(const QString &reply, QString *error)
{
    const QStringList p = piecesOf(reply, 3, error);
    VersionRecord r;
    // The version may be up to kMaxVersionText characters long, twice the limit for a slot name.
    if (p.isEmpty() ||
        !textField(p, 1, QT_TRANSLATE_NOOP("ProcessorProtocol", "the slot"), kMaxTextField, false, &r.slot,
                   error) ||
        !textField(p, 2, QT_TRANSLATE_NOOP("ProcessorProtocol", "the version"), kMaxVersionText, false,
                   &r.version, error))
        return std::nullopt;
    return r;
}

// Matching is case-sensitive and may match anywhere in the reply, and table order breaks ties.
// "<com," needs the comma, so an echoed "<com>" is not taken as the link answer.
ReplyKind Classify(const QString &reply)
{
    static const struct
    {
        const char *text;
        ReplyKind kind;
    } table[] = {
        {"<readcard", ReplyKind::ReadCard},
        {"<readver", ReplyKind::ReadVer},
        {"<readconfig", ReplyKind::ReadConfig},
        {"<win_sync", ReplyKind::WinSync},
        {"<com,", ReplyKind::Com},
        {"<network_read", ReplyKind::NetworkRead},
        {"<EDID_Trans,OK>", ReplyKind::EdidTransOk},
        {"<EDID_Reset,OK>", ReplyKind::EdidResetOk},
        {"edid ok", ReplyKind::EdidOk},
        {"enable edid", ReplyKind::EnableEdid},
        {"disable edid", ReplyKind::DisableEdid},
    };
    for (const auto &row : table)
        if (reply.contains(QLatin1String(row.text)))
            return row.kind;
    return ReplyKind::Unknown;
}

QString EdidToast(ReplyKind kind)
{
    // Each EDID kind has its own text; Unknown and every other kind give an empty string.
    switch (kind) {
    case ReplyKind::EdidTransOk: return QCoreApplication::translate("ProcessorProtocol", "EDID configured");
    case ReplyKind::EdidResetOk:
        return QCoreApplication::translate("ProcessorProtocol", "EDID reset to the factory data");
    case ReplyKind::EdidOk: return QCoreApplication::translate("ProcessorProtocol", "EDID transferred");
    case ReplyKind::EnableEdid: return QCoreApplication::translate("ProcessorProtocol", "EDID enabled");
    case ReplyKind::DisableEdid: return QCoreApplication::translate("ProcessorProtocol", "EDID disabled");
    default: return QString();
    }
}

} // namespace ProcessorProtocol
