// Reply latency: from the moment the device writes a reply until SigRecvRsp runs in the
// GUI thread, over TCP loopback and over a pseudo-terminal, idle and while the GUI thread
// paints. Baselines from the same run: the operating system's own write-to-read time on
// the same kind of link, and the polled design's idle wait of up to 500 ms.

#include "link_bench_util.h"

#include "config/LocalConfig.h"
#include "link/CommunProc.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>

using namespace benchutil;

namespace {

constexpr int kSamples = 1000;
constexpr double kPolledIdleWaitUs = 500000.0;

// Spaced writes so every reply is measured on its own, not queued behind the previous one.
void paceWrites(int fd, std::vector<std::atomic<qint64>> &stamps)
{
    for (int i = 0; i < kSamples; ++i) {
        timespec pause {0, 600000 + (i % 7) * 100000};
        nanosleep(&pause, nullptr);
        const QByteArray reply = QByteArray("<lat,") + QByteArray::number(i) + '>';
        stamps[i].store(nowNs());
        writeAll(fd, reply.constData(), static_cast<size_t>(reply.size()));
    }
}

struct Figures
{
    double median = 0;
    double p99 = 0;
    int got = 0;
};

Figures summarise(const std::vector<double> &us, int got)
{
    return {percentile(us, 50), percentile(us, 99), got};
}

// The operating system alone: one thread writes, another blocked in poll() reads.
Figures osBaseline(bool tcp)
{
    int writeFd = -1;
    int readFd = -1;
    PtyPair pty;
    if (tcp) {
        if (!tcpPair(&writeFd, &readFd))
            return {};
    } else {
        writeFd = pty.master;
        readFd = pty.slave;
    }
    std::vector<std::atomic<qint64>> stamps(kSamples);
    std::vector<double> us;
    std::thread reader([&] {
        QByteArray acc;
        int next = 0;
        while (next < kSamples) {
            pollfd p {readFd, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0)
                break;
            char buf[4096];
            const ssize_t n = ::read(readFd, buf, sizeof buf);
            const qint64 t = nowNs();
            if (n <= 0)
                break;
            for (ssize_t i = 0; i < n; ++i) {
                if (buf[i] == '>') {
                    us.push_back(double(t - stamps[next].load()) / 1000.0);
                    ++next;
                }
            }
        }
    });
    paceWrites(writeFd, stamps);
    reader.join();
    if (tcp) {
        ::close(writeFd);
        ::close(readFd);
    }
    return summarise(us, static_cast<int>(us.size()));
}

// Through CCommunProc: the reply is framed on the link's thread and delivered to this one.
Figures throughLink(bool tcp, bool painting, double *paintMs)
{
    CCommunProc link;
    link.SetDeviceMode(CCommunProc::ModeProcessor);
    PtyPair pty;
    Listener listener;
    int deviceFd = -1;
    if (tcp) {
        deviceFd = ConnectLink(link, listener);
    } else {
        if (!link.OpenSerial(pty.path, 115200))
            return {};
        deviceFd = pty.master;
    }
    if (deviceFd < 0)
        return {};

    std::vector<std::atomic<qint64>> stamps(kSamples);
    std::vector<double> us;
    us.reserve(kSamples);
    QEventLoop loop;
    QObject::connect(&link, &CCommunProc::SigRecvRsp, &loop, [&](const QString &reply) {
        const qint64 t = nowNs();
        const int i = reply.mid(5, reply.size() - 6).toInt();
        if (i >= 0 && i < kSamples)
            us.push_back(double(t - stamps[i].load()) / 1000.0);
        if (static_cast<int>(us.size()) == kSamples)
            loop.quit();
    });

    // A window's worth of painting at 60 frames a second on the same thread.
    QImage canvas(1280, 720, QImage::Format_ARGB32_Premultiplied);
    QTimer frames;
    frames.setTimerType(Qt::PreciseTimer);
    std::vector<double> paint;
    QObject::connect(&frames, &QTimer::timeout, &loop, [&] {
        const qint64 t0 = nowNs();
        QPainter p(&canvas);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(canvas.rect(), QColor(30, 30, 40));
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 8; ++c)
                p.fillRect(c * 160 + 2, r * 120 + 2, 156, 116, QColor(40 + c * 20, 60, 90 + r * 20));
        for (int w = 0; w < 12; ++w)
            p.drawRoundedRect(QRectF(w * 90.0, w * 50.0, 300, 200), 8, 8);
        p.end();
        paint.push_back(double(nowNs() - t0) / 1e6);
    });
    if (painting)
        frames.start(16);

    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    std::thread writer([&] { paceWrites(deviceFd, stamps); });
    loop.exec();
    writer.join();
    frames.stop();
    if (paintMs)
        *paintMs = percentile(paint, 50);
    if (tcp)
        ::close(deviceFd);
    return summarise(us, static_cast<int>(us.size()));
}

void report(const char *link, const char *load, const Figures &f, const Figures &os)
{
    printf("reply latency, %s, %s: median %.1f us, p99 %.1f us (%d/%d replies)\n", link, load, f.median,
           f.p99, f.got, kSamples);
    printf("    baseline OS write-to-read on the same link: median %.1f us, p99 %.1f us -> %.1fx the OS "
           "median\n",
           os.median, os.p99, os.median > 0 ? f.median / os.median : 0.0);
    printf("    baseline polled design's idle wait: up to %.0f us -> median %.0fx shorter; goal median < 100 "
           "us, "
           "p99 < 1000 us: %s\n",
           kPolledIdleWaitUs, f.median > 0 ? kPolledIdleWaitUs / f.median : 0.0,
           (f.median < 100 && f.p99 < 1000 && f.got == kSamples) ? "met" : "NOT met");
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    CLocalConfig::Instance()->LoadConfig();

    for (bool tcp : {true, false}) {
        const char *name = tcp ? "TCP loopback" : "pseudo-terminal";
        const Figures os = osBaseline(tcp);
        const Figures idle = throughLink(tcp, false, nullptr);
        double paintMs = 0;
        const Figures busy = throughLink(tcp, true, &paintMs);
        report(name, "GUI idle", idle, os);
        const QByteArray load =
            QStringLiteral("GUI painting 60 fps (%1 ms a frame)").arg(paintMs, 0, 'f', 2).toUtf8();
        report(name, load.constData(), busy, os);
    }
    return 0;
}
