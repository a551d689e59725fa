// Link loss and recovery as the operator sees them, with the real main window against the
// real simulator:
//   - from the far end vanishing to the status line showing it: serial (pseudo-terminal
//     closed), TCP closed, and TCP silent (the processor stops answering, socket open);
//   - from the far end coming back to a rebuilt canvas.
// Baselines from the same run and the same kind of event: a plain descriptor of the same
// link kind blocked in poll() sees the close (serial, TCP closed); a plain client applying
// the same idle-query rule by hand sees the silence; a plain client that asks for the
// windows and reads them sees the return, and so does the console's own resync (the sync
// button) on a working link.

#include "link_bench_util.h"

#include "config/LocalConfig.h"
#include "link/CommunProc.h"
#include "link/LinkSupervisor.h"
#include "link/ProcessorLinkUp.h"
#include "link/ProcessorProtocol.h"
#include "link/ReplyFramer.h"
#include "base/Language.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/WndLogin.h"
#include "shell/ui/WndMain.h"
#include "wall/ui/MixCanvas.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <thread>

#include <signal.h>

using namespace benchutil;
namespace PP = ProcessorProtocol;
using State = CLinkSupervisor::State;

namespace {

constexpr int kRounds = 5;
constexpr int kWindows = 8;
// The idle query shortened for the silent case so rounds stay short; the rule is the same.
constexpr int kIdleMs = 1000;
constexpr int kAnswerMs = 300;

QString simPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/wallsim");
}

// A simulator process and its endpoint.
struct Sim
{
    QProcess p;
    quint16 port = 0;
    QString serial;
    bool start(const QStringList &args)
    {
        p.setProgram(simPath());
        p.setArguments(args);
        p.start();
        if (!p.waitForStarted(10000))
            return false;
        QDeadlineTimer d(10000);
        while (!d.hasExpired() && port == 0 && serial.isEmpty()) {
            if (!p.canReadLine() && !p.waitForReadyRead(100))
                continue;
            const QString line = QString::fromLocal8Bit(p.readLine()).trimmed();
            if (line.startsWith(QLatin1String("tcp ")))
                port = static_cast<quint16>(line.section(QLatin1Char(':'), -1).toUInt());
            else if (line.startsWith(QLatin1String("serial ")))
                serial = line.mid(7);
        }
        return port != 0 || !serial.isEmpty();
    }
    // The far end vanishes: returns the moment it was told to.
    qint64 kill()
    {
        const qint64 t = nowNs();
        ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
        p.waitForFinished(5000);
        return t;
    }
    ~Sim()
    {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(5000);
        }
    }
};

bool spin(const std::function<bool()> &done, int timeoutMs)
{
    QDeadlineTimer d(timeoutMs);
    while (!done()) {
        if (d.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 1);
    }
    return true;
}

int tcpConnect(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

// Reads replies from fd until want of them have come (or the time is up).
QStringList readReplies(int fd, int want, int timeoutMs)
{
    ReplyFramer framer(ReplyFramer::Line::Tcp);
    QStringList out;
    const qint64 end = nowNs() + qint64(timeoutMs) * 1000000;
    while (out.size() < want && nowNs() < end) {
        pollfd p {fd, POLLIN, 0};
        if (::poll(&p, 1, 10) <= 0)
            continue;
        char buf[4096];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            break;
        framer.feed(QByteArray(buf, static_cast<int>(n)), out);
    }
    return out;
}

// Baseline for a close: a plain descriptor blocked in poll() until the far end is gone.
double rawCloseMs(int fd, Sim &sim)
{
    qint64 seen = 0;
    std::thread watcher([fd, &seen] {
        for (;;) {
            pollfd p {fd, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0)
                return;
            char buf[256];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0 || (p.revents & (POLLHUP | POLLERR))) {
                seen = nowNs();
                return;
            }
        }
    });
    const qint64 t0 = sim.kill();
    watcher.join();
    return seen ? double(seen - t0) / 1e6 : -1;
}

class Bench
{
public:
    CWndMain *main = nullptr;
    qint64 lostAt = 0;

    void init()
    {
        main = CMainFrame::Instance()->GetWndMain();
        QObject::connect(main->Supervisor(), &CLinkSupervisor::SigStateChanged, main,
                         [this](CLinkSupervisor::State s) {
                             if (s == State::Reconnecting && lostAt == 0)
                                 lostAt = nowNs();
                         });
    }
    bool confirmed()
    {
        return spin(
            [this] {
                return main->Supervisor()->GetState() == State::Connected &&
                       main->LinkUp()->GetState() == CProcessorLinkUp::State::Confirmed;
            },
            15000);
    }
    // Connects the console to sim, lets the far end vanish, returns the time until the status
    // line shows the loss.
    double consoleLossMs(Sim &sim, bool serial, bool silent)
    {
        CLocalConfig *cfg = CLocalConfig::Instance();
        cfg->SetSerialOpen(serial ? 1 : 0);
        if (serial)
            cfg->SetSerialName(sim.serial);
        else
            cfg->SetNetPort(sim.port);
        main->SlotBtnConnectClicked();
        if (!confirmed())
            return -1;
        lostAt = 0;
        qint64 t0 = 0;
        if (silent) {
            // The simulator froze after its last link-up answer: silence starts there.
            spin([] { return false; }, 300);
            t0 = CCommunProc::Instance()->LastReceiveMs() * 1000000;
            spin([this] { return lostAt != 0; }, 10000);
            lostAt = lostAt / 1000000 * 1000000; // the link's clock is in milliseconds
        } else {
            t0 = sim.kill();
            spin([this] { return lostAt != 0; }, 10000);
        }
        const double ms = lostAt ? double(lostAt - t0) / 1e6 : -1;
        main->SlotBtnDisconnectClicked();
        return ms;
    }
};

void report(const char *what, std::vector<double> console, std::vector<double> base)
{
    const double c = percentile(console, 50);
    const double b = percentile(base, 50);
    std::printf("%-34s console median %8.1f ms (max %8.1f)   baseline median %8.1f ms   ratio %6.2f\n", what,
                c, percentile(console, 100), b, b > 0 ? c / b : 0.0);
}

} // namespace

void quiet(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    // The console logs every reply; only warnings and worse belong in the figures' output.
    if (type != QtDebugMsg && type != QtInfoMsg && !msg.contains(QLatin1String("does not support")))
        std::fprintf(stderr, "%s\n", qPrintable(msg));
}

int main(int argc, char **argv)
{
    qInstallMessageHandler(quiet);
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    CLocalConfig *cfg = CLocalConfig::Instance();
    cfg->LoadConfig();
    cfg->SetAutoReconnect(1);
    cfg->SetNetIP(QStringLiteral("127.0.0.1"));
    Language::Apply(Language::ConfiguredLocale());
    // A timer keeps processEvents from sleeping past a millisecond.
    QTimer tick;
    tick.start(1);

    Sim first;
    if (!first.start({QStringLiteral("--tcp"), QStringLiteral("0")})) {
        std::fprintf(stderr, "bench_link_recovery: cannot start %s\n", qPrintable(simPath()));
        return 1;
    }
    cfg->SetNetPort(first.port);
    CWndLogin *login = CMainFrame::Instance()->GetWndLogin();
    login->findChild<QComboBox *>(QStringLiteral("CBLoginUser"))->setCurrentIndex(1);
    login->findChild<QLineEdit *>(QStringLiteral("LoginEdit"))->setText(QStringLiteral("operator"));
    login->SlotBtnLoginClicked();
    Bench bench;
    bench.init();
    if (!bench.confirmed()) {
        std::fprintf(stderr, "bench_link_recovery: the console did not link up\n");
        return 1;
    }
    bench.main->SlotBtnDisconnectClicked();
    bench.main->LinkUp()->SetIdleProbe(kIdleMs, kAnswerMs);

    std::vector<double> serial, serialBase, tcp, tcpBase, silent, silentBase;
    for (int round = 0; round < kRounds; ++round) {
        {
            Sim sim;
            sim.start({QStringLiteral("--serial")});
            serial.push_back(bench.consoleLossMs(sim, true, false));
        }
        {
            Sim sim;
            sim.start({QStringLiteral("--serial")});
            const int fd = ::open(sim.serial.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
            serialBase.push_back(rawCloseMs(fd, sim));
            ::close(fd);
        }
        {
            Sim sim;
            sim.start({QStringLiteral("--tcp"), QStringLiteral("0")});
            tcp.push_back(bench.consoleLossMs(sim, false, false));
        }
        {
            Sim sim;
            sim.start({QStringLiteral("--tcp"), QStringLiteral("0")});
            const int fd = tcpConnect(sim.port);
            tcpBase.push_back(rawCloseMs(fd, sim));
            ::close(fd);
        }
        {
            Sim sim;
            sim.start({QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--freeze-after"),
                       QStringLiteral("5")});
            silent.push_back(bench.consoleLossMs(sim, false, true));
        }
        {
            // The same rule by hand on a plain socket: quiet for the idle time, one query,
            // no answer within the answer time.
            Sim sim;
            sim.start({QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--freeze-after"),
                       QStringLiteral("1")});
            const int fd = tcpConnect(sim.port);
            writeAll(fd, "<com>", 5);
            readReplies(fd, 1, 3000);
            const qint64 t0 = nowNs();
            timespec idle {kIdleMs / 1000, (kIdleMs % 1000) * 1000000L};
            nanosleep(&idle, nullptr);
            writeAll(fd, "<com>", 5);
            const bool answered = !readReplies(fd, 1, kAnswerMs).isEmpty();
            silentBase.push_back(answered ? -1 : double(nowNs() - t0) / 1e6);
            ::close(fd);
        }
    }
    std::printf(
        "link loss shown on the status line (%d rounds; silent case with idle %d ms + answer %d ms)\n",
        kRounds, kIdleMs, kAnswerMs);
    report("serial line closed", serial, serialBase);
    report("TCP closed", tcp, tcpBase);
    report("TCP silent (idle query)", silent, silentBase);

    // The far end comes back with windows of its own: the console reconnects by itself and
    // rebuilds the canvas from the processor's window list.
    std::vector<double> rebuild, rebuildAfterRetry, rebuildBase, syncBase;
    cfg->SetSerialOpen(0);
    quint16 port = 0;
    {
        Sim sim;
        sim.start({QStringLiteral("--tcp"), QStringLiteral("0")});
        port = sim.port;
        cfg->SetNetPort(port);
        bench.main->SlotBtnConnectClicked();
        bench.confirmed();
        bench.main->Supervisor()->SetSecondMs(1000);
        sim.kill();
        spin([&] { return bench.main->IsReconnecting(); }, 5000);
    }
    const QByteArray windows = [] {
        QByteArray w;
        for (int i = 1; i <= kWindows; ++i)
            w += PP::New({i, QStringLiteral("1"), 1, (i - 1) % 4 * 960, (i - 1) / 4 * 540, 960, 540})
                     .text.toLatin1();
        return w;
    }();
    for (int round = 0; round < kRounds; ++round) {
        Sim sim;
        qint64 retryAt = 0;
        auto conn = QObject::connect(bench.main->Supervisor(), &CLinkSupervisor::SigRetry, bench.main,
                                     [&] { retryAt = nowNs(); });
        sim.start({QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:%1").arg(port)});
        const int fd = tcpConnect(port);
        writeAll(fd, windows.constData(), static_cast<size_t>(windows.size()));
        writeAll(fd, "<com>", 5);
        readReplies(fd, 1, 3000);
        ::close(fd);
        const qint64 backAt = nowNs();
        spin(
            [&] {
                return bench.main->Canvas()->Model().Windows().size() == kWindows &&
                       !bench.main->IsReconnecting();
            },
            40000);
        const qint64 doneAt = nowNs();
        QObject::disconnect(conn);
        rebuild.push_back(double(doneAt - backAt) / 1e6);
        rebuildAfterRetry.push_back(retryAt ? double(doneAt - retryAt) / 1e6 : -1);

        // Baseline: a plain client connects, runs the link-up queries and reads the windows.
        const qint64 b0 = nowNs();
        const int raw = tcpConnect(port);
        const QByteArray linkUp =
            (PP::Com() + PP::ReadCard() + PP::ReadConfig() + PP::ResGet() + PP::WinSync()).toLatin1();
        writeAll(raw, linkUp.constData(), static_cast<size_t>(linkUp.size()));
        int got = 0;
        ReplyFramer framer(ReplyFramer::Line::Tcp);
        const qint64 end = nowNs() + 5000000000LL;
        while (got < kWindows && nowNs() < end) {
            for (const QString &r : readReplies(raw, 1, 50))
                got += PP::Classify(r) == PP::ReplyKind::WinSync ? 1 : 0;
        }
        rebuildBase.push_back(double(nowNs() - b0) / 1e6);
        ::close(raw);

        // Second baseline: the console's own resync on a working link (the sync button).
        const qint64 s0 = nowNs();
        bench.main->SlotBtnSyncClicked();
        spin([&] { return bench.main->Canvas()->Model().Windows().size() == kWindows; }, 5000);
        syncBase.push_back(double(nowNs() - s0) / 1e6);
        sim.kill();
        spin([&] { return bench.main->IsReconnecting(); }, 5000);
    }
    std::printf("far end back to a rebuilt canvas (%d windows, %d rounds)\n", kWindows, kRounds);
    report("back -> canvas (incl. retry wait)", rebuild, rebuildBase);
    report("retry -> canvas", rebuildAfterRetry, rebuildBase);
    report("retry -> canvas vs console resync", rebuildAfterRetry, syncBase);
    bench.main->SlotBtnDisconnectClicked();
    return 0;
}
