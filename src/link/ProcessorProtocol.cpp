#include "link/ProcessorProtocol.h"

#include <QCoreApplication>

namespace ProcessorProtocol {

namespace {

QString bare(const char *keyword)
{
    return QStringLiteral("<%1>").arg(QLatin1String(keyword));
}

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

Built windowCommand(const char *keyword, const WindowArgs &w)
{
    return Build(QLatin1String(keyword),
                 {QString::number(w.window), w.pid, QString::number(w.ctype), QString::number(w.x),
                  QString::number(w.y), QString::number(w.width), QString::number(w.height)});
}

int toInt(const QString &s)
{
    return s.trimmed().toInt();
}

} // namespace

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
QString MSet(int cols, int rows)
{
    return QStringLiteral("<m_set,%1,%2,1>").arg(cols).arg(rows);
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

QString Loop(int intervalSeconds, const QList<int> &plans)
{
    QString out = QStringLiteral("<loop,%1,%2").arg(intervalSeconds).arg(plans.size());
    for (int s : plans)
        out += QStringLiteral(",%1").arg(s);
    return out + QLatin1Char('>');
}

Built BaudSet(const QString &baud)
{
    return Build(QStringLiteral("baud_set"), {baud});
}

Built NetworkSet(const QString &ip, const QString &mask, const QString &gateway, int port)
{
    return Build(QStringLiteral("network_set"), {ip, mask, gateway, QString::number(port)});
}

QString GapSet(int vertical, int horizontal)
{
    return QStringLiteral("<gap_set,%1,%2>").arg(vertical).arg(horizontal);
}

Built EdidTrans(const QString &port, const QString &hex)
{
    return Build(QStringLiteral("EDID_Trans"), {port, hex});
}
Built EdidReset(const QString &port)
{
    return Build(QStringLiteral("EDID_Reset"), {port});
}

QStringList Pieces(const QString &reply)
{
    QString s = reply;
    s.remove(QLatin1Char('>'));
    return s.split(QLatin1Char(','), Qt::KeepEmptyParts);
}

std::optional<InputCardRecord> ParseReadCard(const QString &reply)
{
    const QStringList p = Pieces(reply);
    if (p.size() != 7)
        return std::nullopt;
    InputCardRecord r;
    r.cardId = p[1];
    r.inputType = toInt(p[2]);
    r.port1 = p[3];
    r.signal1 = toInt(p[4]);
    r.port2 = p[5];
    r.signal2 = toInt(p[6]);
    return r;
}

std::optional<WallConfig> ParseReadConfig(const QString &reply)
{
    const QStringList p = Pieces(reply);
    if (p.size() != 5)
        return std::nullopt;
    return WallConfig {toInt(p[2]), toInt(p[3])};
}

std::optional<WinSyncRecord> ParseWinSync(const QString &reply)
{
    const QStringList p = Pieces(reply);
    if (p.size() != 7)
        return std::nullopt;
    WinSyncRecord r;
    r.window = toInt(p[1]);
    r.pid = p[2];
    r.x = toInt(p[3]);
    r.y = toInt(p[4]);
    r.width = toInt(p[5]);
    r.height = toInt(p[6]);
    return r;
}

std::optional<NetworkRecord> ParseNetworkRead(const QString &reply)
{
    const QStringList p = Pieces(reply);
    if (p.size() != 5)
        return std::nullopt;
    return NetworkRecord {p[1], p[2], p[3], p[4]};
}

std::optional<VersionRecord> ParseReadVer(const QString &reply)
{
    const QStringList p = Pieces(reply);
    if (p.size() != 3)
        return std::nullopt;
    return VersionRecord {p[1], p[2]};
}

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
    switch (kind) {
    case ReplyKind::EdidTransOk: return QStringLiteral("EDID配置成功");
    case ReplyKind::EdidResetOk: return QStringLiteral("EDID恢复出厂成功");
    case ReplyKind::EdidOk: return QStringLiteral("EDID传输成功");
    case ReplyKind::EnableEdid: return QStringLiteral("EDID已启用");
    case ReplyKind::DisableEdid: return QStringLiteral("EDID已停用");
    default: return QString();
    }
}

} // namespace ProcessorProtocol
