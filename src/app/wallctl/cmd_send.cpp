/*
 * Implements the "send" command, which sends a list of items over the console's shared link and
 * prints what comes back. runSend reads and checks every option and every ITEM before any I/O
 * happens. It then opens the link and queues each item on the CCommunProc singleton. Replies,
 * echoes and link errors arrive through signals while QCoreApplication::exec runs. A single-shot
 * timer ends the loop a listen time after every queued item has completed. The counters are then
 * compared with their values at the start, and the result decides the summary messages and the
 * exit code.
 */
#include "Command.h"
#include "LinkArgs.h"

#include "base/SafeText.h"
#include "config/LocalConfig.h"
#include "link/CommunProc.h"
#include "link/ConsoleText.h"
#include "link/LinkOpen.h"
#include "link/ReplyFramer.h"
#include "link/TrafficLog.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

namespace wallctl {
namespace {

const QString kName = QStringLiteral("send");

// One ITEM from the command line. text keeps the argument exactly as given, and pauseMs is read
// only for Pause items.
struct Item
{
    enum Kind { Text, Hex, Dec, Pause } kind = Text;
    QString text;
    int pauseMs = 0;
};

// Returns Usage for any bad argument before the log, the link or the queue is touched. It returns
// Failure for I/O trouble, and Failure or Ok once the run has finished.
int runSend(const QStringList &argsIn)
{
    QStringList args = argsIn;
    QString modeText, gapText, logPath;
    // Each Take* call removes what it matches from args. Whatever is left after TakeLinkTarget and
    // TakeListen is treated as items by the loop below.
    const bool hasLog = TakeOption(args, QStringLiteral("--log"), &logPath);
    if (hasLog && logPath.isEmpty())
        return Fail(kName, QStringLiteral("--log needs a file"), Usage);
    const bool hasMode = TakeOption(args, QStringLiteral("--mode"), &modeText);
    const bool hasGap = TakeOption(args, QStringLiteral("--gap"), &gapText);
    const bool hex = TakeFlag(args, QStringLiteral("--hex"));
    const bool dec = TakeFlag(args, QStringLiteral("--dec"));
    if (hex && dec)
        return Fail(kName, QStringLiteral("--hex and --dec exclude each other"), Usage);

    // The mode also picks the configured baud rate that is handed to TakeLinkTarget as its
    // default.
    int mode = CCommunProc::ModeProcessor;
    if (hasMode) {
        if (modeText == QLatin1String("processor"))
            mode = CCommunProc::ModeProcessor;
        else if (modeText == QLatin1String("control"))
            mode = CCommunProc::ModeControlSystem;
        else
            return Fail(kName, QStringLiteral("--mode is processor or control"), Usage);
    }
    bool ok = true;
    // Stays -1 when --gap is absent. Values given by the user are always 0 or more, so -1 reaches
    // SetGapOverride only when no gap was asked for.
    int gap = -1;
    if (hasGap) {
        gap = gapText.toInt(&ok);
        if (!ok || gap < 0)
            return Fail(kName, QStringLiteral("--gap needs milliseconds (0 or more)"), Usage);
    }
    // The listen time is in seconds with a default of 1, and TakeListen caps it at 86400. It is
    // turned into milliseconds when the timer starts, so 86400 becomes 86400000, which still fits
    // in an int.
    double listen = 1.0;
    LinkTarget target;
    QString err = TakeLinkTarget(args, CLocalConfig::Instance()->GetBaudRate(mode), &target);
    if (err.isEmpty())
        err = TakeListen(args, 86400, &listen);
    if (!err.isEmpty())
        return Fail(kName, err, Usage);

    QList<Item> items;
    // An argument still starting with "--" at this point matched no option and is refused.
    // "pause:" is tested before --hex and --dec, so "pause:500" stays a pause in every mode.
    for (const QString &a : args) {
        if (a.startsWith(QLatin1String("--")))
            return Fail(kName, QStringLiteral("unknown option %1").arg(a), Usage);
        Item item;
        item.text = a;
        if (a.startsWith(QLatin1String("pause:"))) {
            item.kind = Item::Pause;
            // Worked example: "pause:250" gives 250 ms. "pause:" and "pause:x" fail toInt, and
            // "pause:-5" fails the check for values below zero.
            item.pauseMs = a.mid(6).toInt(&ok);
            if (!ok || item.pauseMs < 0)
                return Fail(kName, QStringLiteral("\"%1\": pause:MS needs milliseconds").arg(a), Usage);
        } else if (hex || dec) {
            // Every item is read before anything is sent: one bad piece refuses the whole run.
            item.kind = hex ? Item::Hex : Item::Dec;
            const ConsoleText::Parsed parsed = hex ? ConsoleText::ParseHex(a) : ConsoleText::ParseDecimal(a);
            if (!parsed.ok())
                return Fail(kName, parsed.error, Usage);
        } else if (a.isEmpty()) {
            return Fail(kName, QStringLiteral("an empty command cannot be sent"), Usage);
        }
        items.append(item);
    }
    if (items.isEmpty())
        return Fail(kName, QStringLiteral("nothing to send (give at least one ITEM)"), Usage);

    CCommunProc *link = CCommunProc::Instance();
    if (hasLog) {
        // The header note doubles as a write test. If the file cannot be written, the run stops
        // with Failure before the link is configured or opened.
        std::shared_ptr<CTrafficLog> log(CTrafficLog::SingleFile(logPath));
        if (!log->Note(QStringLiteral("wallctl send to %1").arg(target.Describe())))
            return Fail(kName, QStringLiteral("cannot write the log: %1").arg(log->Error()));
        link->SetTrafficLog(log);
    }
    link->SetDeviceMode(mode);
    link->SetGapOverride(gap);
    // Each echo text from the link is printed as it stands.
    QObject::connect(link, &CCommunProc::SigOutputCmd, link, [](const QString &echo) { Out(echo); });
    // Bytes that never become a reply (a device that answers in another format, noise on the
    // line) are shown as hex at the end, rather than nothing.
    QByteArray unframed;
    // At most 4096 unframed bytes are kept. Printed with toHex(' '), that is up to about 12 KB of
    // text.
    constexpr int kUnframedShown = 4096;
    // Worked example: with 4000 bytes already held, a 200-byte chunk leaves room for 96, so only
    // its first 96 bytes are kept. Once the buffer is full, further chunks are ignored.
    QObject::connect(link, &CCommunProc::SigBytesIn, link, [&unframed](const QByteArray &bytes) {
        // Copied, never shared: the chunk's buffer belongs to the link thread's signal.
        const qsizetype room = kUnframedShown - unframed.size();
        if (room > 0)
            unframed.append(bytes.constData(), std::min(room, bytes.size()));
    });
    // Every framed reply empties the buffer. At the end it therefore holds only the bytes
    // collected since the last reply.
    QObject::connect(link, &CCommunProc::SigRecvRsp, link, [&unframed](const QString &reply) {
        unframed.clear();
        Out(QStringLiteral("recv:%1").arg(SafeText::Escape(reply, ReplyFramer::kMaxReply)));
    });

    // The link is opened only after every item has parsed, so a bad item never opens a connection.
    const QString error = OpenLinkAndWait(link, target);
    if (!error.isEmpty())
        return Fail(kName, error);

    // These loss handlers are connected after the open succeeds, so anything reported while
    // connecting does not count as a lost link.
    bool lost = false;
    QObject::connect(link, &CCommunProc::SigTcpDisConnect, link, [&lost] { lost = true; });
    QObject::connect(link, &CCommunProc::SigTcpError, link, [&lost](const QString &why) {
        lost = true;
        Err(QStringLiteral("wallctl send: connection error: %1").arg(why));
    });
    // Code 0 is passed over and does not count as a line error.
    QObject::connect(link, &CCommunProc::SigComErr, link, [&lost, link](int code) {
        if (code == 0)
            return;
        lost = true;
        Err(QStringLiteral("wallctl send: serial line error %1: %2")
                .arg(QString::number(code), link->SerialErrorString()));
    });

    // Counts only the real commands, with pauses left out. It is used only in the "not sent"
    // message.
    const auto commands =
        std::count_if(items.cbegin(), items.cend(), [](const Item &i) { return i.kind != Item::Pause; });
    // The link is a singleton whose counters may already hold earlier totals. This run's numbers
    // are always taken as differences from these baselines.
    const quint64 base = link->CompletedItems();
    const quint64 droppedBase = link->DroppedItems();
    // Each item is a job of its own, so pauses keep their gap before and after them; an item
    // that finds the queue full is not queued and is reported.
    quint64 queued = 0;
    int refused = 0;
    // Items are queued in command-line order. A refused item does not stop the items after it from
    // being queued.
    for (const Item &item : items) {
        bool ok = false;
        switch (item.kind) {
        case Item::Pause: ok = link->SendPause(item.pauseMs); break;
        case Item::Hex: ok = link->SendHexText(item.text); break;
        case Item::Dec: ok = link->SendDecimalText(item.text); break;
        case Item::Text: ok = link->SendCmd(item.text); break;
        }
        if (ok)
            ++queued;
        else
            ++refused;
    }

    // Listen once the last item is out, so a long pause or gap still gets its answers.
    QTimer listenTimer;
    listenTimer.setSingleShot(true);
    QObject::connect(&listenTimer, &QTimer::timeout, qApp, &QCoreApplication::quit);
    // The timer starts only when this run's completed count reaches the queued count, and it is
    // not restarted while running. Example: base 10 and queued 3 means it starts once
    // CompletedItems reaches 13. With listen 0.5 it then runs 500 ms.
    auto startListening = [&] {
        if (!listenTimer.isActive() && link->CompletedItems() - base >= queued)
            listenTimer.start(static_cast<int>(listen * 1000));
    };
    // Checked again every time the link reports its send queue idle.
    QObject::connect(link, &CCommunProc::SigSendIdle, &listenTimer, startListening);
    // Called once directly so that a run with nothing queued, where every item was refused, still
    // starts its timer.
    startListening();
    // Returns only when the listen timer's timeout calls quit.
    QCoreApplication::exec();

    // Replies that arrived while the listen time ran out are printed, not dropped.
    link->DrainReplies();
    // The link is closed the way it was opened, serial or TCP.
    if (target.serial)
        link->CloseSerial();
    else
        link->DisconnectTcp();
    // Items the link dropped during this run. The message reports them against the number of
    // non-pause commands.
    const quint64 notSent = link->DroppedItems() - droppedBase;
    if (notSent > 0)
        Err(QStringLiteral("wallctl send: %1 of %2 commands not sent: not connected")
                .arg(QString::number(notSent), QString::number(commands)));
    if (refused > 0)
        Err(QStringLiteral("wallctl send: %1 items not queued: the send queue holds at most %2")
                .arg(QString::number(refused), QString::number(CCommunProc::kQueueCapacity)));
    if (!unframed.isEmpty())
        Out(QStringLiteral("unframed:%1").arg(QString::fromLatin1(unframed.toHex(' '))));
    // A lost serial link prints its own error when it happens. Only TCP gets this extra line, but
    // a lost link of either kind makes the run fail.
    if (lost && !target.serial)
        Err(QStringLiteral("wallctl send: the connection was closed by the other end"));
    return lost || notSent > 0 || refused > 0 ? Failure : Ok;
}

// Passes the command's name, synopsis, summary and runSend to Registrar at static initialisation.
Registrar reg(
    {kName,
     QStringLiteral("send (--serial DEV [--baud N] [--parity none|even|odd|mark|space] [--stop-bits 1|1.5|2] "
                    "[--flow none|hardware|software] | --tcp HOST:PORT) [--mode processor|control] "
                    "[--gap MS] [--listen S] [--hex|--dec] [--log FILE] ITEM..."),
     QStringLiteral("Queue each ITEM (a command text, hex or decimal bytes, or pause:MS) through the "
                    "console's send queue, print echoes and every reply as recv:<...>, then listen "
                    "S seconds (default 1). Mode defaults to processor. --log appends every byte sent "
                    "and received to FILE (traffic log format). Exits 1 when the link was lost "
                    "during the run or items could not be sent."),
     runSend});

} // namespace
} // namespace wallctl
