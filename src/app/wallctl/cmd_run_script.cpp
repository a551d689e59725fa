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

std::atomic<bool> g_interrupted {false};

void onInterrupt(int)
{
    g_interrupted.store(true);
}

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

    CTestThread runner([link](const QByteArray &bytes) { link->SendRaw(bytes); },
                       [link] { return link->QueuedItems(); });
    QString startError;
    if (!runner.start(cyclic, script, &startError))
        return Fail(kName, startError);

    // Ctrl+C asks the runner to stop at its next wait step or at the end of the pass; what it
    // queued still goes out before the link closes.
    g_interrupted.store(false);
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &runner, [&runner] {
        if (g_interrupted.load())
            runner.stop();
    });
    poll.start(20);
    bool finished = false;
    auto quitWhenSent = [&] {
        if (finished && link->QueuedItems() == 0)
            QCoreApplication::quit();
    };
    QObject::connect(
        &runner, &CTestThread::SigFinish, &poll,
        [&] {
            finished = true;
            quitWhenSent();
        },
        Qt::QueuedConnection);
    QObject::connect(link, &CCommunProc::SigSendIdle, &poll, quitWhenSent);
    QCoreApplication::exec();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    runner.wait();
    // Give the last item its time on the line.
    QTimer::singleShot(200, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    if (target.serial)
        link->CloseSerial();
    else
        link->DisconnectTcp();
    Out(QStringLiteral("%1 pass(es) run%2")
            .arg(runner.passes())
            .arg(g_interrupted.load() ? QStringLiteral(", stopped") : QString()));
    return Ok;
}

Registrar
    reg({kName,
         QStringLiteral("run-script FILE [--cycle] [--mode control|processor] "
                        "(--serial DEV [--baud N] | --tcp HOST:PORT)"),
         QStringLiteral("Run a command-test script (hex commands and wait:MS lines) as the console does, "
                        "once or with --cycle until Ctrl+C, which stops at the next wait step or at the "
                        "end of the pass. A script with a line that is neither a wait nor hex bytes is "
                        "refused, naming the line, and nothing is sent."),
         runScript});

} // namespace
} // namespace wallctl
