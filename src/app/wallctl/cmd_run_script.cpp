#include "Command.h"
#include "LinkArgs.h"

#include "autotest/TestScript.h"
#include "autotest/TestThread.h"
#include "config/LocalConfig.h"
#include "link/CommunProc.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <atomic>
#include <csignal>

namespace wallctl {
namespace {

const QString kName = QStringLiteral("run-script");

// The signal that interrupted the run (SIGINT, SIGTERM), 0 while none did.
std::atomic<int> g_interrupted {0};

void onInterrupt(int sig)
{
    g_interrupted.store(sig);
}

// How long the last item of a finished run gets on the line before the link closes.
constexpr int kLastItemMs = 200;

int runScript(const QStringList &argsIn)
{
    QStringList args = argsIn;
    const bool cyclic = TakeFlag(args, QStringLiteral("--cycle"));
    QString modeText;
    const bool hasMode = TakeOption(args, QStringLiteral("--mode"), &modeText);
    int mode = CCommunProc::ModeControlSystem;
    if (hasMode) {
        if (modeText == QLatin1String("processor"))
            mode = CCommunProc::ModeProcessor;
        else if (modeText != QLatin1String("control"))
            return Fail(kName, QStringLiteral("--mode is processor or control"), Usage);
    }
    LinkTarget target;
    const QString err = TakeLinkTarget(args, CLocalConfig::Instance()->GetBaudRate(mode), &target);
    if (!err.isEmpty())
        return Fail(kName, err, Usage);
    if (args.size() != 1)
        return Fail(kName, QStringLiteral("give one script FILE"), Usage);

    bool found = false;
    QString loadError;
    const QString script = TestScript::Load(args.first(), &found, &loadError);
    if (!found)
        return Fail(kName,
                    loadError.isEmpty() ? QStringLiteral("%1 cannot be read").arg(args.first()) : loadError);
    // Refused before the link is opened: nothing of a bad script goes out.
    const TestScript::Parsed parsed = TestScript::Parse(script);
    if (!parsed.ok())
        return Fail(kName, parsed.error);

    CCommunProc *link = CCommunProc::Instance();
    link->SetDeviceMode(mode);
    QObject::connect(link, &CCommunProc::SigOutputCmd, link, [](const QString &echo) { Out(echo); });
    QObject::connect(link, &CCommunProc::SigRecvRsp, link,
                     [](const QString &reply) { Out(QStringLiteral("recv:%1").arg(reply)); });
    const QString error = OpenLinkAndWait(link, target);
    if (!error.isEmpty())
        return Fail(kName, error);

    CTestThread runner(link);
    // Connected before the runner starts: a short script may finish before exec() runs.
    QObject::connect(&runner, &CTestThread::SigFinish, qApp, &QCoreApplication::quit, Qt::QueuedConnection);

    // Ctrl+C (or a TERM) cancels the pass being sent at once: what is still queued is dropped,
    // at most the item already on the line goes out.
    g_interrupted.store(0);
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &runner, [&runner] {
        if (g_interrupted.load() != 0)
            runner.stop();
    });
    poll.start(20);
    QString startError;
    if (!runner.start(cyclic, script, &startError)) {
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        return Fail(kName, startError);
    }
    QCoreApplication::exec();
    poll.stop();
    runner.wait();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    const int interrupted = g_interrupted.load();
    if (interrupted == 0) {
        QTimer::singleShot(kLastItemMs, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
    }
    if (target.serial)
        link->CloseSerial();
    else
        link->DisconnectTcp();
    Out(QStringLiteral("%1 pass(es) run%2")
            .arg(QString::number(runner.passes()),
                 interrupted != 0 ? QStringLiteral(", stopped") : QString()));
    if (interrupted != 0)
        return 128 + interrupted; // the shell's convention: 130 for SIGINT, 143 for SIGTERM
    const QString failure = runner.failure();
    if (!failure.isEmpty())
        return Fail(kName, failure);
    return Ok;
}

Registrar reg(
    {kName,
     QStringLiteral("run-script FILE [--cycle] [--mode control|processor] "
                    "(--serial DEV [--baud N] | --tcp HOST:PORT)"),
     QStringLiteral("Run a command-test script (hex commands and wait:MS lines) as the console does, "
                    "once or with --cycle until Ctrl+C. Each pass is one job on the send queue and its waits "
                    "are timed from the moment the command before them left the line; Ctrl+C or TERM "
                    "drops what is still queued at once and exits 130 or 143. A script with a line that is "
                    "neither a wait nor hex bytes is "
                    "refused, naming the line, and nothing is sent."),
     runScript});

} // namespace
} // namespace wallctl
