// The send queue under contention: 100,000 items queued from 4 producer threads through
// CCommunProc (processor mode, over TCP loopback), checked at the far end: none lost, each
// producer's order kept. Enqueue cost per item against a bare mutex-guarded deque push of
// the same bytes from the same 4 threads, measured in the same run. Goal: median < 2 us.

#include "link_bench_util.h"

#include "config/LocalConfig.h"
#include "link/CommunProc.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <deque>
#include <mutex>
#include <thread>

using namespace benchutil;

namespace {

constexpr int kProducers = 4;
constexpr int kEach = 25000;

QByteArray item(int producer, int i)
{
    return QByteArray("<q,") + QByteArray::number(producer) + ',' + QByteArray::number(i) + '>';
}

// Runs kProducers threads calling push(producer, i); returns every call's cost in us.
template <typename Push> std::vector<double> produce(Push push)
{
    std::vector<std::vector<double>> costs(kProducers);
    std::vector<std::thread> threads;
    for (int t = 0; t < kProducers; ++t) {
        threads.emplace_back([t, &costs, &push] {
            std::vector<QByteArray> items;
            items.reserve(kEach);
            for (int i = 0; i < kEach; ++i)
                items.push_back(item(t, i));
            costs[t].reserve(kEach);
            for (int i = 0; i < kEach; ++i) {
                const qint64 t0 = nowNs();
                push(items[static_cast<size_t>(i)]);
                costs[t].push_back(double(nowNs() - t0) / 1000.0);
            }
        });
    }
    for (std::thread &th : threads)
        th.join();
    std::vector<double> all;
    for (const auto &c : costs)
        all.insert(all.end(), c.begin(), c.end());
    return all;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    CLocalConfig::Instance()->LoadConfig();

    // Baseline: the least a thread-safe queue can cost.
    std::mutex lock;
    std::deque<QByteArray> bare;
    const std::vector<double> bareCost = produce([&](const QByteArray &b) {
        std::lock_guard<std::mutex> g(lock);
        bare.push_back(b);
    });

    CCommunProc link;
    link.SetDeviceMode(CCommunProc::ModeProcessor);
    Listener listener;
    const int fd = ConnectLink(link, listener);
    if (fd < 0)
        return 1;

    QByteArray received;
    std::thread reader([&] {
        while (received.count('>') < kProducers * kEach) {
            pollfd p {fd, POLLIN, 0};
            if (::poll(&p, 1, 20000) <= 0)
                break;
            char buf[65536];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0)
                break;
            received.append(buf, static_cast<int>(n));
        }
    });
    const std::vector<double> cost = produce([&](const QByteArray &b) { link.SendBytes(b); });
    reader.join();
    ::close(fd);

    // Check at the far end: every item there once, each producer's items in order.
    std::vector<int> next(kProducers, 0);
    int items = 0;
    bool ordered = true;
    for (const QByteArray &c : received.split('>')) {
        if (c.isEmpty())
            continue;
        const QList<QByteArray> f = c.mid(1).split(',');
        const int t = f.value(1).toInt();
        if (f.size() != 3 || t < 0 || t >= kProducers || f[2].toInt() != next[t]) {
            ordered = false;
            break;
        }
        ++next[t];
        ++items;
    }
    const double median = percentile(cost, 50);
    const double bareMedian = percentile(bareCost, 50);
    printf("queue: %d items from %d threads, %d arrived, each producer's order %s\n", kProducers * kEach,
           kProducers, items, ordered ? "kept" : "BROKEN");
    printf("    enqueue cost per item: median %.3f us, p99 %.3f us; baseline bare mutex+deque push: median "
           "%.3f us, "
           "p99 %.3f us -> %.1fx; goal median < 2 us: %s\n",
           median, percentile(cost, 99), bareMedian, percentile(bareCost, 99),
           bareMedian > 0 ? median / bareMedian : 0.0,
           (median < 2.0 && ordered && items == kProducers * kEach) ? "met" : "NOT met");
    return 0;
}
