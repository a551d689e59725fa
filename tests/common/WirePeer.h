#pragma once

// The device end of a TCP link for tests that count and time what reaches the wire: a loopback
// listener whose receive times come from the kernel (SO_TIMESTAMPNS), so how late the test gets
// to read does not bend the measured gaps. An item is counted at each terminator byte.

#include "link/CommunProc.h"

#include <QByteArray>
#include <QList>
#include <QSignalSpy>

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

class WirePeer
{
public:
    explicit WirePeer(char terminator = '>') : m_terminator(terminator)
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Set before accepting: the accepted socket inherits it, first segment included.
        const int on = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(m_listen, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 && ::listen(m_listen, 1) == 0 &&
            ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&a), &len) == 0)
            m_port = ntohs(a.sin_port);
    }
    ~WirePeer()
    {
        if (m_conn >= 0)
            ::close(m_conn);
        ::close(m_listen);
    }
    WirePeer(const WirePeer &) = delete;
    WirePeer &operator=(const WirePeer &) = delete;

    quint16 port() const { return m_port; }

    bool connect(CCommunProc &link)
    {
        QSignalSpy up(&link, &CCommunProc::SigTcpConnect);
        link.ConnectTcp(QStringLiteral("127.0.0.1"), m_port);
        return accept(5000) && (up.count() == 1 || up.wait(5000));
    }
    // Takes the connection of a link in another process.
    bool accept(int timeoutMs)
    {
        pollfd p {m_listen, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            return false;
        m_conn = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        return m_conn >= 0;
    }

    // Reads until `total` items have arrived in all or timeoutMs passed; returns the count.
    int readUntil(int total, int timeoutMs)
    {
        const qint64 end = monoMs() + timeoutMs;
        while (count() < total) {
            const qint64 left = end - monoMs();
            if (left <= 0 || !readOnce(static_cast<int>(left)))
                break;
        }
        return count();
    }
    // Reads whatever arrives within timeoutMs; returns the count.
    int readFor(int timeoutMs)
    {
        const qint64 end = monoMs() + timeoutMs;
        for (qint64 left = timeoutMs; left > 0 && !m_closed; left = end - monoMs())
            readOnce(static_cast<int>(left));
        return count();
    }

    int count() const { return static_cast<int>(stampsUs.size()); }
    // Microseconds between the arrivals of items i and j (0-based).
    double gapMs(int i, int j) const { return double(stampsUs.at(j) - stampsUs.at(i)) / 1000.0; }

    QByteArray bytes;
    QList<qint64> stampsUs; // kernel receive time of each item's terminator

private:
    static qint64 monoMs()
    {
        timespec ts {};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    }

    bool readOnce(int timeoutMs)
    {
        pollfd p {m_conn, POLLIN, 0};
        if (m_conn < 0 || ::poll(&p, 1, timeoutMs) <= 0)
            return false;
        char buf[4096];
        char control[256];
        iovec iov {buf, sizeof buf};
        msghdr msg {};
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        const ssize_t n = ::recvmsg(m_conn, &msg, 0);
        if (n <= 0) {
            m_closed = true;
            return false;
        }
        // The kernel turns receive stamps on lazily; until then, this end's clock.
        timespec now {};
        clock_gettime(CLOCK_REALTIME, &now);
        qint64 t = qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
        for (cmsghdr *c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
                timespec ts {};
                memcpy(&ts, CMSG_DATA(c), sizeof ts);
                t = qint64(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
            }
        }
        for (ssize_t i = 0; i < n; ++i)
            if (buf[i] == m_terminator)
                stampsUs.append(t);
        bytes.append(buf, static_cast<int>(n));
        return true;
    }

    char m_terminator;
    int m_listen = -1;
    int m_conn = -1;
    bool m_closed = false;
    quint16 m_port = 0;
};
