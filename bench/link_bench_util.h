#pragma once
// Shared pieces of the link benchmarks: clocks, percentiles, a pseudo-terminal pair and a
// loopback listener with kernel receive stamps. Header-only; each bench is one program.

#include "link/CommunProc.h"

#include <QByteArray>
#include <QEventLoop>
#include <QTimer>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace benchutil {

inline qint64 nowNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

inline double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p / 100.0 * double(v.size() - 1) + 0.5));
    return v[i];
}

struct PtyPair
{
    int master = -1;
    int slave = -1;
    QString path;
    PtyPair()
    {
        char name[256] = {};
        if (openpty(&master, &slave, name, nullptr, nullptr) != 0)
            return;
        termios t {};
        tcgetattr(slave, &t);
        cfmakeraw(&t);
        tcsetattr(slave, TCSANOW, &t);
        path = QString::fromLocal8Bit(name);
    }
    ~PtyPair()
    {
        if (master >= 0)
            ::close(master);
        if (slave >= 0)
            ::close(slave);
    }
};

inline bool writeAll(int fd, const char *data, size_t len)
{
    while (len > 0) {
        const ssize_t n = ::write(fd, data, len);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN) {
                pollfd p {fd, POLLOUT, 0};
                ::poll(&p, 1, 100);
                continue;
            }
            return false;
        }
        data += n;
        len -= static_cast<size_t>(n);
    }
    return true;
}

// A loopback TCP listener; accepted sockets carry kernel receive stamps (realtime clock).
class Listener
{
public:
    Listener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 && ::listen(m_fd, 4) == 0 &&
            ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&a), &len) == 0)
            m_port = ntohs(a.sin_port);
    }
    ~Listener() { ::close(m_fd); }
    quint16 port() const { return m_port; }
    int accept(int timeoutMs)
    {
        pollfd p {m_fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            return -1;
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        return fd;
    }

private:
    int m_fd = -1;
    quint16 m_port = 0;
};

// Connects link to the listener and waits until the link reports the connection; returns the
// device end's descriptor, -1 when no connection came.
inline int ConnectLink(CCommunProc &link, Listener &listener)
{
    QEventLoop wait;
    QObject::connect(&link, &CCommunProc::SigTcpConnect, &wait, &QEventLoop::quit);
    QTimer::singleShot(3000, &wait, &QEventLoop::quit);
    link.ConnectTcp(QStringLiteral("127.0.0.1"), listener.port());
    const int fd = listener.accept(3000);
    wait.exec();
    return fd;
}

// A plain connected loopback pair (client, server side), for operating-system baselines.
inline bool tcpPair(int *client, int *server)
{
    Listener l;
    *client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(l.port());
    if (::connect(*client, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0)
        return false;
    const int on = 1;
    ::setsockopt(*client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    *server = l.accept(2000);
    return *server >= 0;
}

// Receives into out; returns the kernel's receive stamp in ms (realtime clock). The kernel
// switches stamping on lazily, so the first segments may come without one: then the time
// of reading stands in. Returns -2 when the connection ended.
inline double recvStamped(int fd, QByteArray &out)
{
    char buf[65536];
    char control[256];
    iovec iov {buf, sizeof buf};
    msghdr msg {};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    const ssize_t n = ::recvmsg(fd, &msg, 0);
    if (n <= 0)
        return -2;
    out.append(buf, static_cast<int>(n));
    for (cmsghdr *c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
            timespec ts {};
            memcpy(&ts, CMSG_DATA(c), sizeof ts);
            return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
        }
    }
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

} // namespace benchutil
