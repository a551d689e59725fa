// Jobs on the send queue, measured at the far end of a TCP loopback link (kernel receive
// stamps), each figure against a baseline taken in the same run:
//  1. Stop during a recall of a 64-window NEV plan (129 items): time from Stop to the last
//     item that still reached the wire, against the pacing gap measured between the recall's
//     items. Goal: at most one gap.
//  2. Control-mode polling of two such plans at 3 s with a line slow enough that one recall
//     (129 items) takes longer than the interval (CmdDelay/Delay 30 ms instead of 150, run for
//     20 s): most items ever queued, against one recall's item count. Goal: at most 1.
//  3. Command-test script waits at the wire (wait:N for N = 25 .. 5000, CmdDelay/Delay 150):
//     error p99 beyond the pacing floor max(N, gap), beside the error p99 of the plain gap
//     between two commands of the same run (what scheduling alone costs). Goal: at most 5 ms.

#include "link_bench_util.h"

#include "autotest/TestThread.h"
#include "config/LocalConfig.h"
#include "link/CommunProc.h"
#include "plans/PlanCore.h"
#include "plans/PlanFile.h"
#include "plans/PlanNames.h"
#include "plans/PlanPolling.h"
#include "protocols/ProtocolLink.h"
#include "protocols/ProtocolMgr.h"
#include "protocols/ProtocolSender.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <thread>

using namespace benchutil;

namespace {

constexpr char kEnd = '\xaa';

double realMs()
{
    timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

// The device end: stamps every item (at its AA) on a thread of its own.
class Far
{
public:
    explicit Far(CCommunProc &link) : m_fd(ConnectLink(link, m_listener))
    {
        if (m_fd >= 0)
            m_thread = std::thread([this] { run(); });
    }
    ~Far()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ok() const { return m_fd >= 0; }
    std::vector<double> stamps() const
    {
        std::lock_guard<std::mutex> l(m_lock);
        return m_stamps;
    }
    size_t count() const
    {
        std::lock_guard<std::mutex> l(m_lock);
        return m_stamps.size();
    }
    bool waitFor(size_t n, int timeoutMs) const
    {
        const qint64 end = nowNs() + qint64(timeoutMs) * 1000000;
        while (count() < n && nowNs() < end)
            QThread::usleep(200);
        return count() >= n;
    }

private:
    void run()
    {
        QByteArray acc;
        while (!m_stop) {
            pollfd p {m_fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const qsizetype before = acc.size();
            const double t = recvStamped(m_fd, acc);
            if (t < -1.5)
                break;
            std::lock_guard<std::mutex> l(m_lock);
            for (qsizetype i = before; i < acc.size(); ++i)
                if (acc.at(i) == kEnd)
                    m_stamps.push_back(t);
        }
    }

    Listener m_listener;
    int m_fd;
    std::thread m_thread;
    std::atomic<bool> m_stop {false};
    mutable std::mutex m_lock;
    std::vector<double> m_stamps;
};

// Two packets a window, each ending in AA, and a matrix recall without one: 1 + 64 * 2 items.
void nevPlans()
{
    CProtocolMgr *mgr = CProtocolMgr::Instance();
    mgr->SetScreenFactory(CPlanCore::NevFactory());
    mgr->SetMixScreen(QStringLiteral("D5,1x,1y,AA;D6,2x,2y,AA"));
    mgr->SetMatrixExecYuan(QStringLiteral("Recall[NO1]."));
    QList<PlanFile::Item> windows;
    for (int n = 0; n < 64; ++n) {
        PlanFile::Item i;
        i.startOutNo = i.endOutNo = n + 1;
        i.startX = i.endX = n % 8;
        i.startY = i.endY = n / 8;
        i.uri = QStringLiteral("HDMI1");
        i.row = i.col = 8;
        windows << i;
    }
    for (int slot : {1, 2}) {
        PlanFile::Write(QDir::currentPath(), slot, windows);
        Plans::StoreName(Plans::ControlSystem, slot, QStringLiteral("Cam%1").arg(slot));
    }
}

struct Rig
{
    CCommunProc link;
    CProtocolSender sender {ProtocolLink::SinkFor(&link), CProtocolMgr::Instance(), [] { return 0; },
                            [](int o) { return o; }};
    std::unique_ptr<CPlanCore> core;
    Rig()
    {
        link.SetDeviceMode(CCommunProc::ModeControlSystem);
        CPlanCore::Outlets out;
        out.sendCmd = [this](const QString &c) { link.SendCmd(c); };
        out.sender = &sender;
        out.screenFactory = [] { return CProtocolMgr::Instance()->GetScreenFactory(); };
        out.baseDir = QDir::currentPath();
        out.link = &link;
        core = std::make_unique<CPlanCore>(out);
    }
};

void stopDuringRecall()
{
    CLocalConfig::Instance()->SetCmdDelay(150);
    Rig rig;
    Far far(rig.link);
    if (!far.ok()) {
        printf("stop: no connection\n");
        return;
    }
    std::vector<double> gaps, stopToLast;
    constexpr int kTrials = 8;
    for (int trial = 0; trial < kTrials; ++trial) {
        const size_t base = far.count();
        const CPlanCore::Result r = rig.core->RecallControl(1);
        const size_t stopAfter = 3 + trial % 3;
        far.waitFor(base + stopAfter, 5000);
        // Stops land anywhere within the gap.
        QThread::usleep(static_cast<unsigned long>(trial * 150000 / kTrials));
        const double stopAt = realMs();
        rig.link.CancelJob(r.job);
        rig.link.WaitForJob(r.job, 2000);
        QThread::msleep(400); // two gaps and more: anything still coming has come
        const std::vector<double> s = far.stamps();
        double last = stopAt;
        for (size_t i = base; i < s.size(); ++i) {
            if (i > base)
                gaps.push_back(s[i] - s[i - 1]);
            last = std::max(last, s[i]);
        }
        // The items before Stop spaced the gaps above; only what came after it counts here.
        stopToLast.push_back(last - stopAt);
    }
    const double gap = percentile(gaps, 50);
    const double worst = percentile(stopToLast, 100);
    printf(
        "stop during a 64-window NEV recall (129 items), %d stops: Stop to the last item at the wire "
        "median %.1f ms, worst %.1f ms; pacing gap measured %.1f ms (CmdDelay/Delay 150) -> worst %.2f gaps; "
        "goal at most 1: %s\n",
        kTrials, percentile(stopToLast, 50), worst, gap, gap > 0 ? worst / gap : 0.0,
        gap > 0 && worst <= gap ? "met" : "NOT met");
}

void pollingBacklog()
{
    CLocalConfig::Instance()->SetCmdDelay(30);
    Rig rig;
    Far far(rig.link);
    if (!far.ok()) {
        printf("polling: no connection\n");
        return;
    }
    CPlanPolling polling(Plans::ControlSystem, rig.core.get());
    size_t most = 0;
    int waits = 0;
    QObject::connect(&polling, &CPlanPolling::SigWaitingChanged, [&waits](bool w) { waits += w ? 1 : 0; });
    QTimer sample;
    QObject::connect(&sample, &QTimer::timeout, [&] { most = std::max(most, rig.link.QueuedItems()); });
    sample.start(5);
    polling.Start(3, {1, 2});
    int recallItems = 0;
    rig.link.JobProgress(polling.Job(), nullptr, &recallItems);
    QEventLoop loop;
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    polling.Stop();
    const size_t afterStop = rig.link.QueuedItems();
    const double ratio = recallItems > 0 ? double(most) / recallItems : 0.0;
    printf("polling two 64-window NEV plans at 3 s for 20 s, CmdDelay/Delay 30 ms (a recall takes longer "
           "than the interval): most items queued %zu, one recall %d items -> %.2f recalls; "
           "%d ticks waited, %zu items at the wire, %zu queued after Stop; goal at most 1: %s\n",
           most, recallItems, ratio, waits, far.count(), afterStop, ratio <= 1.0 ? "met" : "NOT met");
}

// Gaps at the wire between the commands of a script, in ms.
std::vector<double> scriptGaps(CCommunProc &link, Far &far, const QString &script, int commands)
{
    const size_t base = far.count();
    CTestThread runner(&link);
    runner.start(false, script);
    far.waitFor(base + size_t(commands), 60000);
    runner.wait();
    const std::vector<double> s = far.stamps();
    std::vector<double> gaps;
    for (size_t i = base + 1; i < s.size(); ++i)
        gaps.push_back(s[i] - s[i - 1]);
    return gaps;
}

void scriptWaits()
{
    constexpr int kGap = 150;
    CLocalConfig::Instance()->SetCmdDelay(kGap);
    CCommunProc link;
    link.SetDeviceMode(CCommunProc::ModeControlSystem);
    Far far(link);
    if (!far.ok()) {
        printf("script: no connection\n");
        return;
    }
    // The baseline: the plain gap between two commands of a script without waits.
    QStringList plain;
    for (int i = 0; i < 31; ++i)
        plain << QStringLiteral("%1 aa").arg(i % 256, 2, 16, QLatin1Char('0'));
    std::vector<double> base;
    for (double g : scriptGaps(link, far, plain.join(QLatin1Char('\n')), 31))
        base.push_back(g - kGap);
    const double baseP99 = percentile(base, 99);
    printf("script waits at the wire, CmdDelay/Delay %d ms; baseline plain gap error p99 %.3f ms "
           "(median %.3f, %zu gaps)\n",
           kGap, baseP99, percentile(base, 50), base.size());
    const struct
    {
        int ms;
        int samples;
    } cases[] = {{25, 30}, {100, 30}, {500, 10}, {2000, 3}, {5000, 2}};
    bool met = true;
    for (const auto &c : cases) {
        QStringList lines;
        for (int i = 0; i <= c.samples; ++i) {
            if (i > 0)
                lines << QStringLiteral("wait:%1").arg(c.ms);
            lines << QStringLiteral("%1 aa").arg(i % 256, 2, 16, QLatin1Char('0'));
        }
        const double floor = std::max(c.ms, kGap);
        std::vector<double> err;
        double shortest = 1e9;
        for (double g : scriptGaps(link, far, lines.join(QLatin1Char('\n')), c.samples + 1)) {
            err.push_back(g - floor);
            shortest = std::min(shortest, g);
        }
        const double p99 = percentile(err, 99);
        met = met && p99 <= 5.0 && shortest >= floor - 1.0;
        printf("    wait:%d (%zu samples): floor %.0f ms, error p99 %.3f ms, median %.3f ms, shortest gap "
               "%.3f ms "
               "-> %.3f ms beyond the plain gap's p99\n",
               c.ms, err.size(), floor, p99, percentile(err, 50), shortest, p99 - baseP99);
    }
    printf("    goal: error p99 at most 5 ms beyond the pacing floor's own, never short: %s\n",
           met ? "met" : "NOT met");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    CLocalConfig::Instance()->LoadConfig();
    nevPlans();
    const QStringList only = app.arguments().mid(1);
    if (only.isEmpty() || only.contains(QStringLiteral("stop")))
        stopDuringRecall();
    if (only.isEmpty() || only.contains(QStringLiteral("polling")))
        pollingBacklog();
    if (only.isEmpty() || only.contains(QStringLiteral("waits")))
        scriptWaits();
    CLocalConfig::Instance()->SetCmdDelay(150);
    return 0;
}
