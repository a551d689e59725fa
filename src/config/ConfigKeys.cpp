#include "config/ConfigKeys.h"

#include "config/LocalConfig.h"
#include "wall/GridModel.h"
#include "wall/WallModel.h"

#include <QRegularExpression>

namespace ConfigKeys {

namespace {

enum class Kind { Int, Text, Time, Code, Choice };

struct Rule
{
    const char *pattern; // a regular expression over the whole key
    const char *shown;   // the key or family as the help names it
    Kind kind;
    int low = 0;
    int high = 0;
    const char *choices = nullptr; // Kind::Choice: the accepted words, "|" between them
};

// Flags are 0 or 1; counts and sizes as the console's own dialogs bound them.
const Rule kRules[] = {
    {"Language/English", "Language/English", Kind::Int, 0, 1},
    {"Language/Locale", "Language/Locale", Kind::Text},
    {"FunctionSwitch/LeaveOutID", "FunctionSwitch/LeaveOutID", Kind::Int, -1,
     Wall::kMaxWallSide *Wall::kMaxWallSide},
    {"FunctionSwitch/ShowClearAll", "FunctionSwitch/ShowClearAll", Kind::Int, 0, 1},
    {"Program/Name", "Program/Name", Kind::Text},
    {"Readme/Content", "Readme/Content", Kind::Text},
    {"Company/Content", "Company/Content", Kind::Text},
    {"Mix_Protocol/Name", "Mix_Protocol/Name", Kind::Text},
    {"Matrix_Protocol/Name", "Matrix_Protocol/Name", Kind::Text},
    {"Login/Dev", "Login/Dev", Kind::Int, 0, 1},
    {"Login/Passward[12]", "Login/Passward1, Login/Passward2", Kind::Text},
    {"Sercial/Open", "Sercial/Open", Kind::Int, 0, 1},
    {"Sercial/Name", "Sercial/Name", Kind::Text},
    {"Sercial/(MixCBR|ProcessorCBR)", "Sercial/MixCBR, Sercial/ProcessorCBR", Kind::Int, 50, 4000000},
    {"Sercial/Parity", "Sercial/Parity", Kind::Choice, 0, 0, "none|even|odd|mark|space"},
    {"Sercial/StopBits", "Sercial/StopBits", Kind::Choice, 0, 0, "1|1.5|2"},
    {"Sercial/FlowControl", "Sercial/FlowControl", Kind::Choice, 0, 0, "none|hardware|software"},
    {"Link/AutoReconnect", "Link/AutoReconnect", Kind::Int, 0, 1},
    {"Net/Open", "Net/Open", Kind::Int, 0, 1},
    {"Net/IP", "Net/IP", Kind::Text},
    {"Net/Port", "Net/Port", Kind::Int, 1, 65535},
    {"CmdDelay/Delay", "CmdDelay/Delay", Kind::Int, 0, 60000},
    {"LinkCtrl/Ctrl", "LinkCtrl/Ctrl", Kind::Int, 0, 2},
    {"Mix_(Main|Left|Right)/Open", "Mix_Main|Left|Right/Open", Kind::Int, 0, 1},
    {"Mix_(Main|Left|Right)/(Row|Col)", "Mix_Main|Left|Right/Row, .../Col", Kind::Int, 1, Wall::kMaxWallSide},
    {"DstScreen/Resolution", "DstScreen/Resolution", Kind::Code},
    {"DstScreen/(WidthOne|HeightOne)", "DstScreen/WidthOne, DstScreen/HeightOne", Kind::Int, 1,
     Wall::kMaxScreenPixels},
    {"Matrix_(VGA|DVI|HDMI)/Open", "Matrix_VGA|DVI|HDMI/Open", Kind::Int, 0, 1},
    {"Matrix_(VGA|DVI|HDMI)/Protocol", "Matrix_VGA|DVI|HDMI/Protocol", Kind::Int, 0, 16},
    {"Matrix_(VGA|DVI|HDMI)/(Input|Output)", "Matrix_VGA|DVI|HDMI/Input, .../Output", Kind::Int, 0, 256},
    {"ClockTime[1-7]/Start", "ClockTime1..7/Start", Kind::Int, 0, 1},
    {"ClockTime[1-7]/(OpenTime|CloseTime)", "ClockTime1..7/OpenTime, .../CloseTime", Kind::Time},
    {"YuAn/([1-9]|1[0-6])", "YuAn/1..16", Kind::Text},
    {"ProcesserYuAn/([1-9]|1[0-6])", "ProcesserYuAn/1..16", Kind::Text},
    {"OutPortMapping/([0-9]|[1-5][0-9]|6[0-3])", "OutPortMapping/0..63", Kind::Int, -1, 65535},
    {"Remark/[A-Za-z0-9_]+", "Remark/ID", Kind::Text},
};

QString range(const Rule &r)
{
    switch (r.kind) {
    case Kind::Int: return QStringLiteral("%1..%2").arg(QString::number(r.low), QString::number(r.high));
    case Kind::Text: return QStringLiteral("text");
    case Kind::Time: return QStringLiteral("H:MM:SS");
    case Kind::Choice:
        return QStringLiteral("one of %1")
            .arg(QString::fromLatin1(r.choices).split(QLatin1Char('|')).join(QLatin1Char(' ')));
    case Kind::Code: {
        QStringList codes;
        for (const Grid::Resolution &res : Grid::Resolutions())
            codes << QString::number(res.code);
        return QStringLiteral("one of %1").arg(codes.join(QLatin1Char(' ')));
    }
    }
    return QString();
}

const Rule *find(const QString &key)
{
    for (const Rule &r : kRules) {
        const QRegularExpression re(QRegularExpression::anchoredPattern(QLatin1String(r.pattern)));
        if (re.match(key).hasMatch())
            return &r;
    }
    return nullptr;
}

} // namespace

QString Problem(const QString &key, const QString &value)
{
    const Rule *r = find(key);
    if (!r) {
        QStringList known;
        for (const Rule &k : kRules)
            known << QLatin1String(k.shown);
        return QStringLiteral("unknown key %1; the known keys are: %2")
            .arg(key, known.join(QStringLiteral("; ")));
    }
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    switch (r->kind) {
    case Kind::Text: return QString();
    case Kind::Int:
        if (ok && n >= r->low && n <= r->high)
            return QString();
        break;
    case Kind::Time: {
        static const QRegularExpression time(QStringLiteral("^([01]?[0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]$"));
        if (time.match(value).hasMatch())
            return QString();
        break;
    }
    case Kind::Choice:
        if (QString::fromLatin1(r->choices).split(QLatin1Char('|')).contains(value.trimmed()))
            return QString();
        break;
    case Kind::Code:
        if (ok && Grid::ResolutionIndex(n) >= 0)
            return QString();
        break;
    }
    return QStringLiteral("%1 takes %2, not \"%3\"").arg(key, range(*r), value);
}

QStringList Describe()
{
    QStringList out;
    for (const Rule &r : kRules)
        out << QStringLiteral("%1  %2").arg(QLatin1String(r.shown), range(r));
    return out;
}

} // namespace ConfigKeys
