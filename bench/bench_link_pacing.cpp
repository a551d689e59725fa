// Pacing accuracy outside processor mode: CmdDelay/Delay 150 ms between items, gaps taken
// from the kernel's receive stamps at the far end of a TCP loopback link; p99 of
// |gap - 150 ms|, with the GUI thread idle and busy. Baselines from the same run: the
// kernel's own sleep accuracy for 150 ms, and a plain QTimer (what the link would do
// without its timerfd wait).

#include "link_bench_util.h"

#include "config/LocalConfig.h"
#include "link/CommunProc.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <thread>

using namespace benchutil;

namespace {

constexpr int kGapMs = 150;
constexpr int kItems = 31; // 30 gaps

std::vector<double> linkGaps(bool busyGui)
{
    CCommunProc link;
    link.SetDeviceMode(CCommunProc::ModeControlSystem);
    // The config is a process-wide singleton, so this delay is what every CCommunProc in the
    // process reads, including the one built here.
    CLocalConfig::Instance()->SetCmdDelay(kGapMs);
    Listener listener;
    const int fd = ConnectLink(link, listener);
    if (fd < 0)
        return {};

    std::vector<double> stamps;
    std::thread receiver([&] {
        QByteArray acc;
        // The main thread reads stamps only after join(), so this thread is the only one touching
        // it while it runs.
        while (static_cast<int>(stamps.size()) < kItems) {
            pollfd p {fd, POLLIN, 0};
            // After 10 s with nothing to read, collection stops early; fewer than 30 gaps then
            // make the goal line print "NOT met".
            if (::poll(&p, 1, 10000) <= 0)
                break;
            // Counting '>' before and after the read gives each item completed by that read the
            // same stamp. For example, two items in one segment give a 0 ms gap.
            const int before = acc.count('>');
            const double t = recvStamped(fd, acc);
            // A stamp below -1.5 is treated as a failed read and ends collection.
            if (t < -1.5)
                break;
            for (int i = before; i < acc.count('>'); ++i)
                stamps.push_back(t);
        }
    });
    // All 31 items are queued at once; the spacing between them comes from the link, not from this
    // loop.
    for (int i = 0; i < kItems; ++i)
        link.SendCmd(QStringLiteral("<p,%1>").arg(i));
    if (busyGui) {
        // The GUI thread computes in 30 ms slices with a short look at its events between.
        QElapsedTimer total;
        total.start();
        // volatile keeps the square-root work from being optimised away.
        volatile double sink = 0;
        // The busy phase lasts 31 × 150 + 500 = 5150 ms, which covers the 30 × 150 = 4500 ms the
        // link needs to send everything.
        while (total.elapsed() < kItems * kGapMs + 500) {
            QElapsedTimer slice;
            slice.start();
            while (slice.elapsed() < 30)
                for (int k = 0; k < 1000; ++k)
                    sink = sink + std::sqrt(double(k));
            QCoreApplication::processEvents();
        }
    }
    receiver.join();
    ::close(fd);
    std::vector<double> gaps;
    for (size_t i = 1; i < stamps.size(); ++i)
        gaps.push_back(stamps[i] - stamps[i - 1]);
    return gaps;
}

std::vector<double> sleepGaps()
{
    std::vector<double> gaps;
    // 30 sleeps, matching the 30 link gaps.
    for (int i = 0; i < 30; ++i) {
        const qint64 t0 = nowNs();
        timespec ts {0, kGapMs * 1000000L};
        nanosleep(&ts, nullptr);
        gaps.push_back(double(nowNs() - t0) / 1e6);
    }
    return gaps;
}

std::vector<double> qtimerGaps()
{
    std::vector<double> gaps;
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    qint64 last = nowNs();
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        const qint64 t = nowNs();
        gaps.push_back(double(t - last) / 1e6);
        last = t;
        // Re-arming inside the callback means each gap also includes the callback's own delay, as
        // a paced send would.
        if (gaps.size() < 30)
            timer.start(kGapMs);
        else
            loop.quit();
    });
    timer.setSingleShot(true);
    timer.start(kGapMs);
    loop.exec();
    return gaps;
}

double errorAt(const std::vector<double> &gaps, double p)
{
    std::vector<double> err;
    // The error is absolute, so early and late count alike: a gap of 149.6 or 150.4 ms both give
    // 0.4 ms.
    for (double g : gaps)
        err.push_back(std::fabs(g - kGapMs));
    return percentile(err, p);
}

double p99Error(const std::vector<double> &gaps)
{
    return errorAt(gaps, 99);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    CLocalConfig::Instance()->LoadConfig();

    const std::vector<double> sleeps = sleepGaps();
    const double kernel = p99Error(sleeps);
    const double qtimer = p99Error(qtimerGaps());
    for (bool busy : {false, true}) {
        const std::vector<double> gaps = linkGaps(busy);
        const double e = p99Error(gaps);
        // Any real gap replaces the 1e9 start; with no gaps at all, 1e9 is printed as the
        // shortest.
        double minGap = 1e9;
        for (double g : gaps)
            minGap = std::min(minGap, g);
        printf("pacing, CmdDelay/Delay %d ms, GUI %s: |gap - %d| p99 %.3f ms, median %.3f ms, over %zu gaps "
               "(shortest %.3f ms)\n",
               kGapMs, busy ? "busy" : "idle", kGapMs, e, errorAt(gaps, 50), gaps.size(), minGap);
        printf("    baseline kernel sleep of %d ms: error p99 %.3f ms, median %.3f ms -> %.1fx at p99; plain "
               "precise "
               "QTimer: p99 %.3f ms; goal < 1 ms: %s\n",
               kGapMs, kernel, errorAt(sleeps, 50), kernel > 0 ? e / kernel : 0.0, qtimer,
               (e < 1.0 && gaps.size() == kItems - 1) ? "met" : "NOT met");
    }
    CLocalConfig::Instance()->SetCmdDelay(150);
    return 0;
}
