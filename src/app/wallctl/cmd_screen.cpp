/*
 * Implements "wallctl screen", which builds byte frames for screen IDs, single settings, factory
 * reset, firmware upgrade and subtitles, then prints them as hex or sends them over a serial or
 * TCP link. runScreen takes every option out of args first, refuses leftovers, picks the protocol
 * (--protocol or the configured screen protocol) and the wall size from CLocalConfig, and
 * dispatches on the first remaining word. Each branch fills a list of Steps, each a frame with an
 * optional pause before it. With a link option the steps go to sendSteps, which queues them on the
 * shared CCommunProc and runs the event loop until the link has completed them all.
 */
#include "Command.h"
#include "LinkArgs.h"

#include "config/LocalConfig.h"
#include "link/CommunProc.h"
#include "link/LinkOpen.h"
#include "protocols/ProtocolFile.h"
#include "screens/ScreenCommands.h"
#include "screens/ScreenFrames.h"
#include "screens/ScreenIds.h"
#include "shell/MainWindowRules.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

namespace wallctl {
namespace {

const QString kName = QStringLiteral("screen");
using MainWindowRules::Control;
using ScreenCommands::Step;

// Joins the names of a settings table with spaces, for the help text and for error messages.
QString names(const QList<ScreenCommands::Setting> &table)
{
    QStringList out;
    for (const ScreenCommands::Setting &s : table)
        out << QLatin1String(s.name);
    return out.join(QLatin1Char(' '));
}

QString colourNames()
{
    QStringList out;
    for (const ScreenCommands::Colour &c : ScreenCommands::Colours())
        out << QLatin1String(c.name);
    return out.join(QLatin1Char(' '));
}

void help()
{
    // The NAME and COLOUR lists at the end are read from the ScreenCommands tables, so they follow
    // those tables as they change.
    const QStringList lines = {
        QStringLiteral("usage: wallctl screen [--protocol NAME] [--tcp HOST:PORT | --serial DEV [--baud N]] "
                       "WHAT ..."),
        QStringLiteral(
            "Without a link option every frame is printed as a line of hex bytes; with one the "
            "frames go through the send queue, paced by CmdDelay/Delay as the console sends them."),
        QStringLiteral("The protocol is Mix_Protocol/Name unless --protocol is given; the wall size is "
                       "Mix_Main/Row x Mix_Main/Col. AREA is X1,Y1,X2,Y2: columns X and rows Y from 1."),
        QString(),
        QStringLiteral("  id query|build|close"),
        QStringLiteral("  id config --id1 TEXT [--id2 N] --row Y --col X"),
        QStringLiteral("  frame --area AREA COMMAND VALUE      the six-byte frame (decimal COMMAND, VALUE)"),
        QStringLiteral("  advanced NAME --area AREA"),
        QStringLiteral("  picture NAME --area AREA"),
        QStringLiteral("  picture colour-minus|colour-plus --colour COLOUR --area AREA"),
        QStringLiteral("  subtitle-setting NAME --area AREA"),
        QStringLiteral("  reset-all --area AREA --yes          factory reset of the screens"),
        QStringLiteral("  upgrade --area AREA --yes            firmware upgrade: three frames, 500 ms and "
                       "6000 ms apart"),
        QStringLiteral("  subtitle TEXT                        the text packets (at most 60 characters) and "
                       "the closing packet"),
        QStringLiteral("  sync                                 subtitle sync"),
        QString(),
        QStringLiteral("advanced NAMEs: ") + names(ScreenCommands::Advanced()),
        QStringLiteral("picture NAMEs: ") + names(ScreenCommands::Picture()),
        QStringLiteral("subtitle-setting NAMEs: ") + names(ScreenCommands::Subtitle()),
        QStringLiteral("COLOURs: ") + colourNames(),
    };
    for (const QString &l : lines)
        Out(l);
}

// "X1,Y1,X2,Y2", counted from 1, into a selection counted from 0. Every corner lies on the wall
// (a screen past its edge would be reached through another's address) and the first corner is the
// top left one. Returns the message naming the bad value, or an empty string.
QString parseArea(const QString &text, int wallRows, int wallCols, ScreenCommands::Selection *s)
{
    // Each part is trimmed before parsing, so "1, 1, 2, 2" is accepted like "1,1,2,2".
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return QStringLiteral("--area \"%1\" is not X1,Y1,X2,Y2").arg(text);
    static const char *const names[4] = {"X1", "Y1", "X2", "Y2"};
    int v[4];
    for (int i = 0; i < 4; ++i) {
        // Columns (X) are bounded by the wall's columns, rows (Y) by its rows, and both by what
        // an address byte can name.
        const int limit = std::min(ScreenCommands::kMaxAddressable, i % 2 == 0 ? wallCols : wallRows);
        bool ok = false;
        v[i] = parts.at(i).trimmed().toInt(&ok);
        // toInt fails on an empty or non-numeric part, so "1,,2,2" is refused here naming Y1.
        if (!ok || v[i] < 1 || v[i] > limit)
            return QStringLiteral("--area %1 \"%2\" is not a %3 from 1 to %4 on this %5 x %6 wall")
                .arg(QLatin1String(names[i]), parts.at(i).trimmed(),
                     i % 2 == 0 ? QStringLiteral("column") : QStringLiteral("row"), QString::number(limit),
                     QString::number(wallRows), QString::number(wallCols));
    }
    // Equal corners are allowed: "2,2,2,2" selects a single screen.
    if (v[0] > v[2])
        return QStringLiteral("--area X1 %1 is past X2 %2").arg(QString::number(v[0]), QString::number(v[2]));
    if (v[1] > v[3])
        return QStringLiteral("--area Y1 %1 is past Y2 %2").arg(QString::number(v[1]), QString::number(v[3]));
    *s = {v[0] - 1, v[1] - 1, v[2] - 1, v[3] - 1};
    // *s was set just above with each value less one, so "2,1,3,2" becomes {1,0,2,1}; the empty
    // return tells the caller the area is good.
    return QString();
}

// Sends the steps through the real send queue in control-system mode and waits until the last
// one is out.
int sendSteps(const LinkTarget &target, const QList<Step> &steps)
{
    CCommunProc *link = CCommunProc::Instance();
    // Always control-system mode: the device mode and the pacing the queue applies follow from
    // this, whatever the configured mode is.
    link->SetDeviceMode(CCommunProc::ModeControlSystem);
    // Each frame the queue puts on the line is echoed to standard output as it goes.
    QObject::connect(link, &CCommunProc::SigOutputCmd, link, [](const QString &echo) { Out(echo); });
    const QString error = OpenLinkAndWait(link, target);
    if (!error.isEmpty())
        return Fail(kName, error);
    bool lost = false;
    QObject::connect(link, &CCommunProc::SigTcpDisConnect, link, [&lost] { lost = true; });
    // The link's completed-item count may already be above zero, so progress is measured from this
    // base.
    const quint64 base = link->CompletedItems();
    quint64 queued = 0;
    // queued counts every item handed to the link, a pause being an item of its own: three frames,
    // two of them with a pause before them, give queued 5.
    for (const Step &s : steps) {
        if (s.pauseMs > 0) {
            link->SendPause(s.pauseMs);
            ++queued;
        }
        link->SendRaw(s.frame);
        ++queued;
    }
    // Quits the event loop once the items completed since base reach queued; because base was read
    // first, the unsigned difference does not wrap.
    auto done = [&] {
        if (link->CompletedItems() - base >= queued)
            QCoreApplication::quit();
    };
    QObject::connect(link, &CCommunProc::SigSendIdle, link, done);
    // Also runs the check once as soon as the event loop starts, so finishing does not depend only
    // on a later SigSendIdle.
    QTimer::singleShot(0, link, done);
    QCoreApplication::exec();
    if (target.serial)
        link->CloseSerial();
    else
        link->DisconnectTcp();
    // A dropped connection makes the command fail even though the loop ended.
    if (lost)
        return Fail(kName, QStringLiteral("the connection was closed by the other end"));
    return Ok;
}

// Steps with no pause, one per frame, in the given order.
QList<Step> framesOf(const QList<QByteArray> &frames)
{
    QList<Step> out;
    for (const QByteArray &f : frames)
        out.append({0, f});
    return out;
}

// The console's message; the protocol is named even where the English text leaves it out.
QString notSupported(Control c, const QString &protocol)
{
    // The console's text is kept as it is when it already names the protocol; otherwise the
    // protocol is added in parentheses.
    const QString m = MainWindowRules::NotSupportedMessage(c, protocol);
    return m.contains(protocol) ? m : QStringLiteral("%1 (protocol \"%2\")").arg(m, protocol);
}

QString activeProtocol(const QString &name)
{
    ProtocolFile::Fields fields;
    // The Load result is not checked: when the file cannot be read, fields stays empty and Resolve
    // gets an empty factory text.
    CProtocolStore(ProtocolKind::Screen).Load(name, &fields);
    return ScreenIds::Resolve(name, fields.value(QStringLiteral("factory")));
}

int runScreen(const QStringList &argsIn)
{
    QStringList args = argsIn;
    // The exit code tells the two cases apart: "wallctl screen" alone returns Usage after the
    // help, while "wallctl screen --help" returns Ok.
    if (args.isEmpty() || TakeFlag(args, QStringLiteral("--help"))) {
        help();
        return args.isEmpty() && argsIn.isEmpty() ? Usage : Ok;
    }
    CLocalConfig *cfg = CLocalConfig::Instance();
    QString protocolName, areaText, id1, id2, rowText, colText, colourText;
    const bool hasProtocol = TakeOption(args, QStringLiteral("--protocol"), &protocolName);
    const bool hasArea = TakeOption(args, QStringLiteral("--area"), &areaText);
    const bool hasId1 = TakeOption(args, QStringLiteral("--id1"), &id1);
    // --id2 is optional, so only its text is kept; it stays empty when not given.
    TakeOption(args, QStringLiteral("--id2"), &id2);
    const bool hasRow = TakeOption(args, QStringLiteral("--row"), &rowText);
    const bool hasCol = TakeOption(args, QStringLiteral("--col"), &colText);
    const bool hasColour = TakeOption(args, QStringLiteral("--colour"), &colourText);
    const bool yes = TakeFlag(args, QStringLiteral("--yes"));
    // The link is looked for in both the "--tcp HOST" and the "--tcp=HOST" forms. Without either,
    // link options are not parsed, so a lone --baud is left over and refused below as unknown.
    const bool link = args.contains(QStringLiteral("--tcp")) || args.contains(QStringLiteral("--serial")) ||
                      !args.filter(QStringLiteral("--tcp=")).isEmpty() ||
                      !args.filter(QStringLiteral("--serial=")).isEmpty();
    LinkTarget target;
    if (link) {
        const QString err = TakeLinkTarget(args, cfg->GetBaudRate(0), &target);
        if (!err.isEmpty())
            return Fail(kName, err, Usage);
    }
    // Every known option is taken whatever WHAT is, so an unused one such as --colour given with
    // "frame" passes silently; only options no branch knows are refused here.
    for (const QString &a : std::as_const(args))
        if (a.startsWith(QLatin1String("--")))
            return Fail(kName, QStringLiteral("unknown option %1").arg(a), Usage);
    if (args.isEmpty())
        return Fail(kName, QStringLiteral("say what to send (wallctl screen --help)"), Usage);

    // An explicit --protocol is used as typed; otherwise the configured screen protocol goes
    // through activeProtocol.
    const QString protocol = hasProtocol ? protocolName : activeProtocol(cfg->GetScreenProtocolName());
    const int rows = cfg->GetWallRow(CLocalConfig::WallMain), cols = cfg->GetWallCol(CLocalConfig::WallMain);
    const QString what = args.takeFirst();
    ScreenCommands::Selection area;
    // The area is parsed only by the branches that call this, so id, subtitle and sync ignore
    // --area.
    auto needArea = [&]() -> QString {
        if (!hasArea)
            return QStringLiteral("%1 needs --area X1,Y1,X2,Y2").arg(what);
        return parseArea(areaText, rows, cols, &area);
    };
    // The TEMB-only settings refuse another protocol with the console's message.
    auto needTemb = [&](Control c) -> QString {
        return MainWindowRules::IsSupported(c, protocol) ? QString() : notSupported(c, protocol);
    };

    QList<Step> steps;
    if (what == QLatin1String("id")) {
        if (args.isEmpty())
            return Fail(kName, QStringLiteral("id needs query, build, close or config"), Usage);
        const QString op = args.takeFirst();
        // Protocol support is checked before the operation word, so an unknown operation on an
        // unsupported protocol reports the missing support first.
        if (!ScreenIds::IsSupported(protocol))
            return Fail(kName, notSupported(Control::IDSetScreen, protocol));
        ScreenIds::Result r;
        if (op == QLatin1String("query"))
            r = ScreenIds::Query(protocol, rows, cols);
        else if (op == QLatin1String("build"))
            r = ScreenIds::Build(protocol);
        else if (op == QLatin1String("close"))
            r = ScreenIds::Close(protocol);
        else if (op == QLatin1String("config")) {
            if (!hasId1 || !hasRow || !hasCol)
                return Fail(kName, QStringLiteral("id config needs --id1, --row and --col"), Usage);
            r = ScreenIds::Config(protocol, {id1, id2, rowText, colText}, rows, cols);
            // Every refusal of config names a typed value (or the wall's size).
            if (!r.ok())
                return Fail(kName, r.error, Usage);
        } else
            return Fail(kName, QStringLiteral("unknown id operation \"%1\"").arg(op), Usage);
        // Failures of query, build and close are not argument mistakes and end without the Usage
        // code.
        if (!r.ok())
            return Fail(kName, r.error);
        // An ok result with no frames means the protocol has no command for this operation.
        if (r.frames.isEmpty())
            return Fail(kName, QStringLiteral("protocol %1 has no \"%2\" command").arg(protocol, op));
        steps = framesOf(r.frames);
    } else if (what == QLatin1String("frame")) {
        if (const QString e = needArea(); !e.isEmpty())
            return Fail(kName, e, Usage);
        bool ok1 = false, ok2 = false;
        // args.value gives an empty string past the end, and toInt fails on it, so a missing
        // COMMAND or VALUE gets the same message as a bad one. "12 300" is refused because 300 is
        // above 255.
        const int command = args.value(0).toInt(&ok1), value = args.value(1).toInt(&ok2);
        if (args.size() != 2 || !ok1 || !ok2 || command < 0 || command > 255 || value < 0 || value > 255)
            return Fail(kName, QStringLiteral("frame needs COMMAND and VALUE, decimal 0 to 255"), Usage);
        // Both numbers are used, so args is emptied to pass the leftover check at the end.
        args.clear();
        steps.append({0, *ScreenCommands::SettingFrame(area, static_cast<unsigned char>(command),
                                                       static_cast<unsigned char>(value))});
    } else if (what == QLatin1String("advanced") || what == QLatin1String("picture") ||
               what == QLatin1String("subtitle-setting")) {
        const bool picture = what == QLatin1String("picture");
        const Control c = picture
                              ? Control::ScreenPic
                              : (what == QLatin1String("advanced") ? Control::Advance : Control::ScreenText);
        // The protocol is checked before the area, so an unsupported protocol is reported even
        // when --area is also wrong.
        if (const QString e = needTemb(c); !e.isEmpty())
            return Fail(kName, e);
        if (const QString e = needArea(); !e.isEmpty())
            return Fail(kName, e, Usage);
        // A missing NAME becomes an empty string and is looked up like any other name, ending in
        // the "unknown setting" message with the list of names.
        const QString name = args.isEmpty() ? QString() : args.takeFirst();
        const auto &table =
            picture ? ScreenCommands::Picture()
                    : (c == Control::Advance ? ScreenCommands::Advanced() : ScreenCommands::Subtitle());
        if (picture && (name == QLatin1String("colour-minus") || name == QLatin1String("colour-plus"))) {
            // index is the last entry whose name matches --colour exactly, or -1 when none does or
            // --colour was not given.
            int index = -1;
            for (int i = 0; i < ScreenCommands::Colours().size(); ++i)
                if (colourText == QLatin1String(ScreenCommands::Colours().at(i).name))
                    index = i;
            if (!hasColour || index < 0)
                return Fail(kName, QStringLiteral("%1 needs --colour, one of: %2").arg(name, colourNames()),
                            Usage);
            steps.append({0, *ScreenCommands::SettingFrame(
                                 area, ScreenCommands::kColour,
                                 ScreenCommands::ColourValue(index, name == QLatin1String("colour-plus")))});
        } else {
            const auto s = ScreenCommands::Find(table, name);
            if (!s)
                return Fail(
                    kName,
                    QStringLiteral("unknown %1 setting \"%2\"; one of: %3").arg(what, name, names(table)),
                    Usage);
            steps.append({0, *ScreenCommands::SettingFrame(area, s->command, s->value)});
        }
    } else if (what == QLatin1String("reset-all") || what == QLatin1String("upgrade")) {
        // Reset and upgrade are allowed only where the Advance control is supported.
        if (const QString e = needTemb(Control::Advance); !e.isEmpty())
            return Fail(kName, e);
        if (const QString e = needArea(); !e.isEmpty())
            return Fail(kName, e, Usage);
        // --yes is checked only after the protocol and the area pass, so a mistyped area is
        // reported even without --yes.
        if (!yes)
            return Fail(kName,
                        QStringLiteral("%1 changes the screens for good; add --yes to go ahead").arg(what),
                        Usage);
        // The upgrade's steps carry their own pauses, which sendSteps queues and print mode lists
        // before the frame they precede.
        if (what == QLatin1String("upgrade"))
            steps = *ScreenCommands::FirmwareSequence(area);
        else
            steps.append({0, *ScreenCommands::SettingFrame(area, ScreenCommands::kResetAll,
                                                           ScreenCommands::kResetAllValue)});
    } else if (what == QLatin1String("subtitle")) {
        if (const QString e = needTemb(Control::ScreenText); !e.isEmpty())
            return Fail(kName, e);
        // The subtitle must be a single argument, so text with spaces has to be quoted.
        if (args.size() != 1)
            return Fail(kName, QStringLiteral("subtitle takes one TEXT (quote it)"), Usage);
        const QString text = args.takeFirst();
        // The text is checked before any packet is built, so a refused text produces no output.
        if (const QString e = ScreenCommands::SubtitleProblem(text); !e.isEmpty())
            return Fail(kName, e);
        steps = framesOf(ScreenFrames::SubtitlePackets(text));
    } else if (what == QLatin1String("sync")) {
        if (const QString e = needTemb(Control::ScreenText); !e.isEmpty())
            return Fail(kName, e);
        // Sync needs neither an area nor any further argument.
        steps.append({0, ScreenCommands::SubtitleSync()});
    } else {
        return Fail(kName, QStringLiteral("unknown screen command \"%1\" (wallctl screen --help)").arg(what),
                    Usage);
    }
    // Any word a branch did not use makes the command fail, so nothing is printed or sent.
    if (!args.isEmpty())
        return Fail(kName, QStringLiteral("unexpected argument %1").arg(args.first()), Usage);

    if (link)
        return sendSteps(target, steps);
    // Print mode writes a "pause N ms" line before the frame it delays, then each frame as spaced
    // lowercase hex, e.g. "aa 01 ff".
    for (const Step &s : steps) {
        if (s.pauseMs > 0)
            Out(QStringLiteral("pause %1 ms").arg(s.pauseMs));
        Out(QString::fromLatin1(s.frame.toHex(' ')));
    }
    return Ok;
}

// Hands the command's name, synopsis, summary and runScreen to Registrar when this file's static
// objects are built.
Registrar
    reg({kName, QStringLiteral("screen [--protocol NAME] [LINK] WHAT ... (screen --help)"),
         QStringLiteral("Screen IDs, advanced, picture and subtitle settings, firmware upgrade: print the "
                        "frames, or send them with --tcp/--serial."),
         runScreen, true, true});

} // namespace
} // namespace wallctl
