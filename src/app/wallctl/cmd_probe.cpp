/*
 * Implements `wallctl probe`. It opens a processor link and lets a CWallEngine, with wall-config
 * storing turned off, run the console's processor link test over it. Each reply is printed as it
 * arrives. The event loop ends on a quiet timer, armed at confirmation and rearmed by every later
 * reply, or on a disconnect. Afterwards the timeout and confirmation flags decide the exit, and on
 * success a summary of cards, wall size and windows is printed.
 */
#include "Command.h"
#include "LinkArgs.h"

#include "base/SafeText.h"
#include "config/LocalConfig.h"
#include "engine/WallEngine.h"
#include "link/CommunProc.h"
#include "link/LinkOpen.h"
#include "link/ReplyFramer.h"
#include "link/ProcessorLinkUp.h"
#include "link/ProcessorProtocol.h"

#include <QCoreApplication>
#include <QTimer>

namespace wallctl {
namespace {

const QString kName = QStringLiteral("probe");

int runProbe(const QStringList &argsIn)
{
    QStringList args = argsIn;
    LinkTarget target;
    double listen = 1.0;
    QString err =
        TakeLinkTarget(args, CLocalConfig::Instance()->GetBaudRate(CCommunProc::ModeProcessor), &target);
    if (err.isEmpty())
        err = TakeListen(args, 3600, &listen);
    if (!err.isEmpty())
        return Fail(kName, err, Usage);
    if (!args.isEmpty())
        return Fail(kName, QStringLiteral("unexpected argument %1").arg(args.first()), Usage);

    CCommunProc *link = CCommunProc::Instance();
    // The link is the shared CCommunProc instance, put in processor mode before it opens.
    link->SetDeviceMode(CCommunProc::ModeProcessor);
    const QString error = OpenLinkAndWait(link, target);
    if (!error.isEmpty())
        return Fail(kName, error);

    // The console's own engine runs the link test and reads the answers; the probe only
    // reads what the processor says, it stores nothing.
    CWallEngine engine(link);
    engine.SetStoreWallConfig(false);
    engine.SetMode(CLinkController::Mode::Processor);
    CLinkController *control = engine.Controller();
    bool timedOut = false;
    bool confirmed = false;

    // The answers come in any order; listening stops once the line has been quiet for the
    // listen time after the queries went out.
    QTimer quiet;
    quiet.setSingleShot(true);
    quiet.setInterval(static_cast<int>(listen * 1000));
    QObject::connect(&quiet, &QTimer::timeout, qApp, &QCoreApplication::quit);
    QObject::connect(&engine, &CWallEngine::SigReply, &engine, [&](const QString &reply) {
        Out(QStringLiteral("recv:%1").arg(SafeText::Escape(reply, ReplyFramer::kMaxReply)));
        // Replies before confirmation do not arm the timer. After it, each reply restarts the
        // timer: with a listen of 1 s, the loop ends 1000 ms after the last reply.
        if (confirmed)
            quiet.start();
    });
    QObject::connect(control, &CLinkController::SigProcessorConfirmed, &engine, [&] {
        confirmed = true;
        quiet.start();
    });
    // A timeout only sets the flag; the result is judged after the event loop returns.
    QObject::connect(control->LinkUp(), &CProcessorLinkUp::SigTimeout, &engine, [&] { timedOut = true; });
    // A disconnect also ends the loop, which is why confirmation is checked again against
    // IsConnected() below.
    QObject::connect(control, &CLinkController::SigDisconnected, qApp, &QCoreApplication::quit);
    QObject::connect(link, &CCommunProc::SigComErr, &engine, [&](int code) {
        // Code 0 is ignored; any other code is reported on standard error, and the probe carries
        // on.
        if (code != 0)
            Err(QStringLiteral("wallctl probe: serial line error %1").arg(code));
    });

    // The test is started over the link already opened above. The description names the target in
    // the controller's messages.
    control->AttachOpenTransport(target.serial ? CLinkController::Transport::Serial
                                               : CLinkController::Transport::Tcp,
                                 target.Describe());
    QCoreApplication::exec();

    // A confirmation counts only if the link is still up after the loop.
    confirmed = confirmed && engine.IsConnected();
    // The results are copied out before Disconnect(), which may change the engine's state.
    const QList<ProcessorProtocol::InputCardRecord> cards = engine.Cards();
    const QList<ProcessorProtocol::WinSyncRecord> windows = engine.Windows();
    const std::optional<ProcessorProtocol::WallConfig> wall = engine.ReportedWall();
    if (engine.IsConnected()) {
        // The connections from the controller to qApp are removed first, so the disconnect
        // triggered here does not reach QCoreApplication::quit.
        QObject::disconnect(control, nullptr, qApp, nullptr);
        control->Disconnect();
    }
    // The console's toast exists in Chinese only; the command line follows the user's locale.
    if (timedOut)
        return Fail(kName, ChineseLocale()
                               ? QStringLiteral("处理器连接超时，请检查配置")
                               : QStringLiteral("the processor did not answer within 2 s; check the "
                                                "settings (baud rate, address, cable)"));
    if (!confirmed)
        return Fail(kName, QStringLiteral("the link went down before the processor answered"));

    Out(QStringLiteral("processor answered on %1").arg(target.Describe()));
    Out(QStringLiteral("cards: %1").arg(cards.size()));
    for (const auto &c : cards) {
        // Card ids and port names come from the processor, so they are escaped before printing.
        // Numbers are printed as they were parsed.
        Out(QStringLiteral("  card %1 type %2: port %3 signal %4, port %5 signal %6")
                .arg(SafeText::Escape(c.cardId), QString::number(c.inputType), SafeText::Escape(c.port1),
                     QString::number(c.signal1), SafeText::Escape(c.port2), QString::number(c.signal2)));
    }
    if (wall)
        Out(QStringLiteral("wall: %1 rows, %2 columns")
                .arg(QString::number(wall->rows), QString::number(wall->cols)));
    else
        Out(QStringLiteral("wall: no configuration reply"));
    Out(QStringLiteral("windows: %1").arg(windows.size()));
    for (const auto &w : windows) {
        // The window source id is escaped for the same reason as the card fields.
        Out(QStringLiteral("  window %1: source %2 at %3,%4 size %5x%6")
                .arg(QString::number(w.window), SafeText::Escape(w.pid), QString::number(w.x),
                     QString::number(w.y), QString::number(w.width), QString::number(w.height)));
    }
    return Ok;
}

Registrar
    reg({kName,
         QStringLiteral("probe (--serial DEV [--baud N] [--parity none|even|odd|mark|space] [--stop-bits "
                        "1|1.5|2] [--flow none|hardware|software] | --tcp HOST:PORT) [--listen S]"),
         QStringLiteral("Run the processor link test (\"<com>\", then the card, configuration, resolution "
                        "and window queries), print every reply and a summary; exit 1 when the "
                        "processor does not answer within 2 s."),
         runProbe});

} // namespace
} // namespace wallctl
