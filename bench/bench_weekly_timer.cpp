// The weekly screen timer at the wire: how long after its second a switching time's frame
// arrives at the far end of a pseudo-terminal, for the timer on the scheduler (the console's
// path: scheduler, weekly timer, screen power from the settings, the link's queue and thread).
// Baselines from the same run, sending the same frame through the same link: a plain precise
// QTimer armed for the same second (the floor of any timer), and a once-a-second tick that acts
// when it finds the second passed (a polled timer that is never early).

#include "link_bench_util.h"

#include "config/LocalConfig.h"
#include "engine/Scheduler.h"
#include "link/CommunProc.h"
#include "protocols/ProtocolLink.h"
#include "protocols/ProtocolMgr.h"
#include "screens/ScreenPower.h"
#include "screens/WeeklyTimer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <thread>

using namespace benchutil;

namespace {

constexpr int kRounds = 4; // each round: an on and an off, kGapSecs apart
constexpr int kGapSecs = 2;
constexpr int kFrameBytes = 6; // the open and close frames used here
constexpr double kGoalMs = 100.0;

qint64 realtimeMs()
{
    timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}
double realtimeMsF()
{
    timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

// Arrival times (realtime ms) of every whole frame at the device's side of the line.
class Device
{
public:
    explicit Device(int fd) : m_fd(fd), m_thread([this] { run(); }) {}
    ~Device()
    {
        m_stop = true;
        m_thread.join();
    }
    std::vector<double> arrivals()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_arrivals;
    }

private:
    void run()
    {
        int pending = 0;
        while (!m_stop) {
            pollfd p {m_fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            char buf[256];
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            const double t = realtimeMsF();
            if (n <= 0)
                continue;
            pending += int(n);
            std::lock_guard<std::mutex> lock(m_lock);
            for (; pending >= kFrameBytes; pending -= kFrameBytes)
                m_arrivals.push_back(t);
        }
    }
    int m_fd;
    std::atomic<bool> m_stop {false};
    std::mutex m_lock;
    std::vector<double> m_arrivals;
    std::thread m_thread;
};

void sendPower(bool on)
{
    ScreenPower::Run(on, ScreenPower::PlanFor(0, 0, *CLocalConfig::Instance()), *ProtocolLink::Instance());
}

void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The switching instants of one round: the second after next, and kGapSecs later.
std::pair<qint64, qint64> nextRound()
{
    const qint64 first = (realtimeMs() / 1000 + 2) * 1000;
    return {first, first + kGapSecs * 1000};
}

enum class Way { Scheduler, PreciseTimer, SecondTick };

// Lateness (ms) of each frame after its second; negative is early.
std::vector<double> measure(Way way, Device &device)
{
    std::vector<double> late;
    CScheduler scheduler(CClock::System());
    CWeeklyTimer weekly(&scheduler);
    QObject::connect(&weekly, &CWeeklyTimer::SigSwitch,
                     [](Clock::Switch what, qint64) { sendPower(what == Clock::Switch::Open); });
    for (int r = 0; r < kRounds; ++r) {
        const auto [on, off] = nextRound();
        const size_t before = device.arrivals().size();
        const QString fmt = QStringLiteral("hh:mm:ss");
        const QString onText = QDateTime::fromMSecsSinceEpoch(on).time().toString(fmt);
        const QString offText = QDateTime::fromMSecsSinceEpoch(off).time().toString(fmt);
        QTimer tick;
        switch (way) {
        case Way::Scheduler: {
            // Every day alike, so a round across midnight is measured too.
            Clock::Week week;
            for (int d = 0; d < Clock::kSlots; ++d)
                week.append({true, onText, offText});
            weekly.SetWeek(week);
            break;
        }
        case Way::PreciseTimer:
            for (const auto &[at, open] : {std::pair {on, true}, std::pair {off, false}})
                QTimer::singleShot(int(at - realtimeMs()), Qt::PreciseTimer,
                                   [open = open] { sendPower(open); });
            break;
        case Way::SecondTick: {
            auto done = std::make_shared<int>(0);
            tick.setInterval(1000);
            QObject::connect(&tick, &QTimer::timeout, [done, on = on, off = off] {
                const qint64 now = realtimeMs();
                if (*done == 0 && now >= on)
                    sendPower(true), ++*done;
                if (*done == 1 && now >= off)
                    sendPower(false), ++*done;
            });
            tick.start();
            break;
        }
        }
        waitMs(int(off - realtimeMs()) + 1500);
        tick.stop();
        const std::vector<double> got = device.arrivals();
        const qint64 due[2] = {on, off};
        for (size_t i = before; i < got.size() && i - before < 2; ++i)
            late.push_back(got[i] - double(due[i - before]));
        if (got.size() - before != 2)
            fprintf(stderr, "round %d: %zu frames arrived, 2 expected\n", r, got.size() - before);
    }
    return late;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    CLocalConfig *cfg = CLocalConfig::Instance();
    cfg->LoadConfig();
    cfg->SetLinkCtrl(0);
    cfg->SetWallOpen(CLocalConfig::WallMain, 1);
    cfg->SetWallRow(CLocalConfig::WallMain, 1);
    cfg->SetWallCol(CLocalConfig::WallMain, 1);
    CProtocolMgr::Instance()->SetOpenScreen(QStringLiteral("D5,11,FF,10,01,AA"));
    CProtocolMgr::Instance()->SetCloseScreen(QStringLiteral("D5,11,FF,10,00,AA"));

    PtyPair pty;
    CCommunProc *link = CCommunProc::Instance();
    link->SetDeviceMode(CCommunProc::ModeControlSystem);
    if (pty.path.isEmpty() || !link->OpenSerial(pty.path, 115200)) {
        fprintf(stderr, "cannot open the pseudo-terminal\n");
        return 1;
    }
    Device device(pty.master);

    const std::vector<double> floor = measure(Way::PreciseTimer, device);
    const std::vector<double> timer = measure(Way::Scheduler, device);
    const std::vector<double> polled = measure(Way::SecondTick, device);

    auto lo = [](const std::vector<double> &v) {
        return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
    };
    auto hi = [](const std::vector<double> &v) {
        return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
    };
    const double med = percentile(timer, 50), baseMed = percentile(floor, 50);
    printf("weekly timer at the wire (pty), %zu switching times %d s apart:\n", timer.size(), kGapSecs);
    printf("    scheduler:            late min %.2f ms, median %.2f ms, max %.2f ms\n", lo(timer), med,
           hi(timer));
    printf(
        "    baseline precise QTimer: min %.2f ms, median %.2f ms, max %.2f ms -> scheduler %.2fx the floor "
        "at the median (%+.2f ms)\n",
        lo(floor), baseMed, hi(floor), baseMed > 0 ? med / baseMed : 0.0, med - baseMed);
    printf("    baseline 1 s polled tick: min %.2f ms, median %.2f ms, max %.2f ms -> scheduler %.3fx its "
           "median\n",
           lo(polled), percentile(polled, 50), hi(polled),
           percentile(polled, 50) > 0 ? med / percentile(polled, 50) : 0.0);
    const bool met = timer.size() == size_t(2 * kRounds) && lo(timer) >= 0.0 && hi(timer) <= kGoalMs;
    printf("    goal 0 to %.0f ms after the second, never early, every frame: %s\n", kGoalMs,
           met ? "met" : "NOT met");
    link->CloseSerial();
    return met ? 0 : 2;
}
