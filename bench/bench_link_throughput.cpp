// Processor-mode throughput over TCP loopback: window commands per second through
// CCommunProc (queue, I/O thread, socket) against a plain socket writer sending the same
// bytes one command per write() in the same run. Goal: ratio at least 0.5.

#include "link_bench_util.h"

#include "config/LocalConfig.h"
#include "link/CommunProc.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <thread>

using namespace benchutil;

namespace {

constexpr int kCommands = 50000;

QList<QByteArray> commands()
{
    QList<QByteArray> out;
    for (int i = 0; i < kCommands; ++i)
        out << QStringLiteral("<mov,%1,%2_1,3,0,0,1920,1080>")
                   .arg(QString::number(i % 64 + 1), QString::number(i % 8 + 1))
                   .toLatin1();
    return out;
}

qint64 totalBytes(const QList<QByteArray> &cmds)
{
    qint64 n = 0;
    for (const QByteArray &c : cmds)
        n += c.size();
    return n;
}

// Reads until `bytes` bytes came; returns the time the last one arrived.
qint64 drain(int fd, qint64 bytes)
{
    qint64 got = 0;
    char buf[65536];
    while (got < bytes) {
        pollfd p {fd, POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0)
            return -1;
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            return -1;
        got += n;
    }
    return nowNs();
}

double plainWriter(const QList<QByteArray> &cmds)
{
    int client = -1;
    int server = -1;
    if (!tcpPair(&client, &server))
        return 0;
    qint64 end = 0;
    std::thread reader([&] { end = drain(server, totalBytes(cmds)); });
    const qint64 start = nowNs();
    for (const QByteArray &c : cmds)
        writeAll(client, c.constData(), static_cast<size_t>(c.size()));
    reader.join();
    ::close(client);
    ::close(server);
    return end > start ? kCommands / (double(end - start) / 1e9) : 0;
}

double throughLink(const QList<QByteArray> &cmds)
{
    CCommunProc link;
    link.SetDeviceMode(CCommunProc::ModeProcessor);
    Listener listener;
    const int fd = ConnectLink(link, listener);
    if (fd < 0)
        return 0;
    qint64 end = 0;
    std::thread reader([&] { end = drain(fd, totalBytes(cmds)); });
    const qint64 start = nowNs();
    for (const QByteArray &c : cmds)
        link.SendBytes(c);
    reader.join();
    ::close(fd);
    return end > start ? kCommands / (double(end - start) / 1e9) : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    CLocalConfig::Instance()->LoadConfig();
    const QList<QByteArray> cmds = commands();
    // Best of three each, so a neighbour's burst of work does not decide the figure.
    double plain = 0;
    double ours = 0;
    for (int round = 0; round < 3; ++round) {
        plain = std::max(plain, plainWriter(cmds));
        ours = std::max(ours, throughLink(cmds));
    }
    const double ratio = plain > 0 ? ours / plain : 0;
    printf("processor-mode throughput over TCP: %.0f commands/s through CCommunProc, %d commands\n", ours,
           kCommands);
    printf("    baseline plain socket writer, one write() per command: %.0f commands/s -> ratio %.2f; "
           "goal >= 0.5: %s\n",
           plain, ratio, ratio >= 0.5 ? "met" : "NOT met");
    return 0;
}
