/*
 * Implements `wallctl plan`. It takes the mode, then one operation. List and delete touch only the
 * plan names kept in the local settings. Save and recall open a link through PlanLink, give its
 * outlets to CPlanCore, and then run the Qt event loop until everything queued is out and the
 * listen time has passed. Save checks the name and, in control mode, refuses the NEV screen
 * factory before any link is opened. It stores the name only once the link is open. Recall fails,
 * after draining, when only the matrix was recalled.
 */
#include "Command.h"
#include "LinkArgs.h"

#include "config/LocalConfig.h"
#include "link/CommunProc.h"
#include "link/LinkOpen.h"
#include "plans/PlanCore.h"
#include "plans/PlanNames.h"
#include "protocols/ProtocolFile.h"
#include "protocols/ProtocolLink.h"
#include "protocols/ProtocolMgr.h"

#include <QCoreApplication>
#include <QTimer>

namespace wallctl {
namespace {

const QString kName = QStringLiteral("plan");

int usage(const QString &message)
{
    // Every argument mistake in this command ends here, with the help hint appended and the Usage
    // exit code.
    return Fail(kName, message + QStringLiteral(" (see wallctl --help)"), Usage);
}

// "--mode processor|control", else the device mode of the last login (Login/Dev).
bool takeMode(QStringList &args, int *mode)
{
    QString text;
    // Without --mode, a last login on the processor gives Processor. Any other stored device gives
    // ControlSystem.
    if (!TakeOption(args, QStringLiteral("--mode"), &text)) {
        *mode = CLocalConfig::Instance()->GetLoginDev() == Plans::Processor ? Plans::Processor
                                                                            : Plans::ControlSystem;
        return true;
    }
    if (text == QLatin1String("processor"))
        *mode = Plans::Processor;
    else if (text == QLatin1String("control"))
        *mode = Plans::ControlSystem;
    else
        return false;
    return true;
}

bool takeSlot(QStringList &args, int *slot)
{
    if (args.isEmpty())
        return false;
    bool ok = false;
    *slot = args.takeFirst().toInt(&ok, 10);
    return ok && Plans::IsSlot(*slot);
}

QString unknownOption(const QStringList &args)
{
    // Leftover options are reported before plain words. For example, ["x", "--foo"] reports
    // "unknown option --foo". An empty list gives an empty string, which callers read as "nothing
    // left over".
    for (const QString &a : args)
        if (a.startsWith(QLatin1String("--")))
            return QStringLiteral("unknown option %1").arg(a);
    return args.isEmpty() ? QString() : QStringLiteral("unexpected argument %1").arg(args.first());
}

// The protocols of the data folder's settings, as the console loads them at start.
void loadProtocols()
{
    // Both the screen and the matrix protocol named in the settings are loaded into the manager,
    // so that the later factory checks and CPlanCore see them.
    CLocalConfig *cfg = CLocalConfig::Instance();
    CProtocolStore(ProtocolKind::Screen).LoadIntoManager(cfg->GetScreenProtocolName());
    CProtocolStore(ProtocolKind::Matrix).LoadIntoManager(cfg->GetMatrixProtocolName());
}

// An open link for one plan operation: echoes and replies printed as `wallctl send` prints
// them, and after the last item a short wait for the answers.
class PlanLink
{
public:
    // m_sender is declared after m_link, so countingSink() runs with the link already set. Its
    // lambda touches m_queued only when it is called later. Reordering the members would break
    // this.
    PlanLink(int mode, const LinkTarget &target)
        : m_target(target), m_link(CCommunProc::Instance()), m_sender(countingSink())
    {
        m_link->SetDeviceMode(mode == Plans::Processor ? CCommunProc::ModeProcessor
                                                       : CCommunProc::ModeControlSystem);
        // Both connections use the link as context and print while QCoreApplication::exec() runs
        // in Drain().
        QObject::connect(m_link, &CCommunProc::SigOutputCmd, m_link, [](const QString &echo) { Out(echo); });
        QObject::connect(m_link, &CCommunProc::SigRecvRsp, m_link,
                         [](const QString &reply) { Out(QStringLiteral("recv:%1").arg(reply)); });
    }
    ~PlanLink()
    {
        // A link that never opened is not closed. The target's transport decides whether to close
        // the serial port or the TCP socket.
        if (!m_open)
            return;
        if (m_target.serial)
            m_link->CloseSerial();
        else
            m_link->DisconnectTcp();
    }

    QString Open()
    {
        const QString error = OpenLinkAndWait(m_link, m_target);
        m_open = error.isEmpty();
        // The link's completed count at open time becomes the base, so Drain() counts only items
        // finished since. For example, with base 5 and 3 queued, the listen timer waits for a
        // completed count of 8.
        m_base = m_link->CompletedItems();
        return error;
    }

    CPlanCore::Outlets Outlets()
    {
        CPlanCore::Outlets out;
        out.sendCmd = [this](const QString &cmd) {
            // The link echoes protocol packets only; a processor command is shown here.
            Out(cmd);
            // Only commands the link accepts are counted. A rejected one would otherwise keep
            // Drain() waiting for an item that never completes.
            if (m_link->SendCmd(cmd))
                ++m_queued;
        };
        out.sender = &m_sender;
        out.screenFactory = [] { return CProtocolMgr::Instance()->GetScreenFactory(); };
        out.link = m_link;
        return out;
    }

    // Runs until everything queued since Open() is out and listenSeconds have passed.
    void Drain(double listenSeconds)
    {
        // The count is taken once here; items queued after Drain() starts are not waited for.
        const quint64 queued = m_queued;
        QTimer listen;
        listen.setSingleShot(true);
        QObject::connect(&listen, &QTimer::timeout, qApp, &QCoreApplication::quit);
        // The timer starts only once: the link queue must be empty and the completions since
        // Open() must cover the queued count. A listen of 1.5 s gives 1500 ms. Replies during the
        // listen do not extend it, because an active timer is never restarted.
        auto start = [&] {
            if (!listen.isActive() && m_link->QueuedItems() == 0 &&
                m_link->CompletedItems() - m_base >= queued)
                listen.start(static_cast<int>(listenSeconds * 1000));
        };
        QObject::connect(m_link, &CCommunProc::SigSendIdle, &listen, start);
        // This first check covers the case where nothing was queued or everything is already out,
        // when no SigSendIdle may follow.
        start();
        QCoreApplication::exec();
    }

private:
    // The console's sink, counting what it queues so Drain() knows when all of it is out.
    CProtocolSender::Sink countingSink()
    {
        CProtocolSender::Sink sink = ProtocolLink::SinkFor(m_link);
        // The console's queue is wrapped rather than replaced: each packet still goes to the link
        // first, and the count only grows after it.
        sink.queue = [this, queue = sink.queue](const QByteArray &bytes, quint32 baud) {
            queue(bytes, baud);
            ++m_queued;
        };
        return sink;
    }

    LinkTarget m_target;
    CCommunProc *m_link;
    CProtocolSender m_sender;
    quint64 m_base = 0;
    quint64 m_queued = 0;
    bool m_open = false;
};

int runList(QStringList args, int mode)
{
    // List takes no further arguments, so link options given to list are rejected here as unknown
    // options.
    if (const QString e = unknownOption(args); !e.isEmpty())
        return usage(e);
    const QMap<int, QString> names = Plans::Names(mode);
    for (int slot : Plans::NamedSlots(names))
        Out(QStringLiteral("%1 %2").arg(QString::number(slot), names.value(slot)));
    return Ok;
}

// Takes the number of a slot that holds a name as the last argument; Ok, or the exit code of
// the refusal (which says what was not done).
int takeNamedSlot(QStringList &args, int mode, const QString &op, const QString &notDone, int *slot)
{
    // The slot is the first argument left after the operation. Callers treat any non-Ok return as
    // the exit code of a refusal.
    if (!takeSlot(args, slot))
        return usage(QStringLiteral("%1 takes a plan number from 1 to %2")
                         .arg(op, QString::number(Plans::kLastSlot)));
    if (const QString e = unknownOption(args); !e.isEmpty())
        return usage(e);
    // A slot without a name is refused before anything is written or sent, and the message says
    // what was not done.
    if (Plans::Names(mode).value(*slot).isEmpty())
        return Fail(kName, QStringLiteral("plan %1 has no name; %2").arg(QString::number(*slot), notDone));
    return Ok;
}

int runDelete(QStringList args, int mode)
{
    int slot = 0;
    if (const int refused =
            takeNamedSlot(args, mode, QStringLiteral("delete"), QStringLiteral("nothing to delete"), &slot))
        return refused;
    // Only the name is cleared. A failed write of the settings is reported as a write failure for
    // that slot.
    if (!Plans::ClearName(mode, slot))
        return Fail(kName, QStringLiteral("plan %1: %2")
                               .arg(QString::number(slot), Plans::Describe(Plans::NameError::WriteFailed)));
    return Ok;
}

int runSave(QStringList args, int mode, const LinkTarget &target, double listen)
{
    int slot = 0;
    if (!takeSlot(args, &slot))
        return usage(
            QStringLiteral("save takes a plan number from 1 to %1 and a name").arg(Plans::kLastSlot));
    if (args.isEmpty())
        return usage(QStringLiteral("save takes a plan number and a name"));
    // The name is taken as it stands, so a name that begins with "--" is accepted as the name.
    const QString name = args.takeFirst();
    if (const QString e = unknownOption(args); !e.isEmpty())
        return usage(e);
    const Plans::NameError check = Plans::CheckName(Plans::Names(mode), slot, name);
    // Blank, too-long and multi-line names are argument mistakes and get the Usage code. Every
    // other name error is a plain failure.
    if (check == Plans::NameError::Blank || check == Plans::NameError::TooLong ||
        check == Plans::NameError::LineBreak)
        return usage(Plans::Describe(check));
    if (check != Plans::NameError::None)
        return Fail(kName, QStringLiteral("\"%1\": %2; nothing was sent").arg(name, Plans::Describe(check)));
    if (mode == Plans::ControlSystem) {
        // Protocols are loaded before the check, so the screen factory compared with NevFactory()
        // is the one the settings name.
        loadProtocols();
        if (CProtocolMgr::Instance()->GetScreenFactory() == CPlanCore::NevFactory())
            return Fail(kName,
                        QStringLiteral("the screens of protocol \"%1\" (factory NEV) cannot store a layout; "
                                       "their plans are saved from the console, which holds the wall's "
                                       "layout. Nothing was sent")
                            .arg(CLocalConfig::Instance()->GetScreenProtocolName()));
    }
    PlanLink link(mode, target);
    if (const QString e = link.Open(); !e.isEmpty())
        return Fail(kName, e);
    // The name is stored only after the link is open, so a link that fails to open leaves the
    // names untouched. It is stored before the layout goes out.
    const Plans::NameError stored = Plans::StoreName(mode, slot, name);
    if (stored != Plans::NameError::None)
        return Fail(kName, QStringLiteral("\"%1\": %2; nothing was sent").arg(name, Plans::Describe(stored)));
    CPlanCore core(link.Outlets());
    const CPlanCore::Result r = core.Save(mode, slot, CPlanCore::Wall());
    if (r.outcome == CPlanCore::Outcome::Refused)
        return Fail(kName, r.detail);
    // Drain runs only when the save was not refused, so every accepted packet goes out before the
    // link closes with PlanLink.
    link.Drain(listen);
    return Ok;
}

int runRecall(QStringList args, int mode, const LinkTarget &target, double listen)
{
    int slot = 0;
    if (const int refused =
            takeNamedSlot(args, mode, QStringLiteral("recall"), QStringLiteral("nothing was sent"), &slot))
        return refused;
    // Only control mode loads protocols. Processor recalls go out as processor commands through
    // sendCmd.
    if (mode == Plans::ControlSystem)
        loadProtocols();
    PlanLink link(mode, target);
    if (const QString e = link.Open(); !e.isEmpty())
        return Fail(kName, e);
    CPlanCore core(link.Outlets());
    const CPlanCore::Result r = core.Recall(mode, slot);
    if (r.outcome == CPlanCore::Outcome::Refused)
        return Fail(kName, r.detail);
    // The drain comes before the ok() check, so the matrix commands already queued still go out
    // when the layout replay failed.
    link.Drain(listen);
    if (!r.ok())
        return Fail(kName,
                    QStringLiteral("the layout of plan %1 was not replayed, only the matrix recalled: %2")
                        .arg(QString::number(slot), r.detail));
    return Ok;
}

int runPlan(const QStringList &argsIn)
{
    QStringList args = argsIn;
    int mode = 0;
    if (!takeMode(args, &mode))
        return usage(QStringLiteral("--mode is processor or control"));
    if (args.isEmpty())
        return usage(QStringLiteral("needs list, save, recall or delete"));
    const QString op = args.takeFirst();
    // List and delete need no link, so they return before link options are read.
    if (op == QLatin1String("list"))
        return runList(args, mode);
    if (op == QLatin1String("delete"))
        return runDelete(args, mode);
    if (op != QLatin1String("save") && op != QLatin1String("recall"))
        return usage(QStringLiteral("unknown operation \"%1\"").arg(op));

    // The listen time defaults to 1 s. The default baud rate is the one stored for the chosen
    // mode.
    double listen = 1.0;
    LinkTarget target;
    QString err = TakeLinkTarget(args, CLocalConfig::Instance()->GetBaudRate(mode), &target);
    if (err.isEmpty())
        err = TakeListen(args, 3600, &listen);
    if (!err.isEmpty())
        return usage(err);
    return op == QLatin1String("save") ? runSave(args, mode, target, listen)
                                       : runRecall(args, mode, target, listen);
}

// The registration gives the command name, its usage line, its help text and runPlan as the
// handler.
Registrar
    reg({kName,
         QStringLiteral("plan [--mode processor|control] (list | save N NAME LINK | recall N LINK | "
                        "delete N)   LINK: --tcp HOST:PORT | --serial DEV [--baud N]"),
         QStringLiteral("List, save, recall or delete the numbered plans (1 to 16) as the console does; "
                        "names live in the console's settings. Mode defaults to the last login's."),
         runPlan});

} // namespace
} // namespace wallctl
