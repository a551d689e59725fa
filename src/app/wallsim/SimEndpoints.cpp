/*
 * The simulator's transports. SimTcpServer creates one SimTcpLink per accepted connection, and
 * SimSerialLink serves a pseudo-terminal whose slave path a client opens as its serial port. Both
 * link types pass incoming bytes to SimLink::received and provide writeRaw and closeTransport. The
 * serial link reads and writes a non-blocking master descriptor through two QSocketNotifiers.
 * Output that cannot leave yet waits in m_pending, whose size is capped.
 */
#include "SimEndpoints.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {
// Replies nobody reads are dropped beyond this, oldest first.
constexpr int kMaxPending = 1 << 20;
} // namespace

SimTcpServer::SimTcpServer(SimDevices *devices, const SimFaults &faults, QObject *parent)
    : QObject(parent), m_devices(devices), m_faults(faults)
{
    connect(&m_server, &QTcpServer::newConnection, this, &SimTcpServer::accept);
}

bool SimTcpServer::listen(const QHostAddress &host, quint16 port, QString *error)
{
    if (!m_server.listen(host, port)) {
        *error = m_server.errorString();
        return false;
    }
    return true;
}

QString SimTcpServer::address() const
{
    return QStringLiteral("%1:%2").arg(m_server.serverAddress().toString(),
                                       QString::number(m_server.serverPort()));
}

void SimTcpServer::accept()
{
    // Loops until nextPendingConnection returns null, because a single newConnection signal can
    // stand for several clients.
    while (QTcpSocket *s = m_server.nextPendingConnection()) {
        s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        auto *link = new SimTcpLink(m_devices, s, m_faults, this);
        // The link is freed on whichever comes first, the socket disconnecting or the link closing
        // itself. The socket is the link's child and goes with it.
        connect(s, &QTcpSocket::disconnected, link, &QObject::deleteLater);
        connect(link, &SimLink::closed, link, &QObject::deleteLater);
    }
}

SimTcpLink::SimTcpLink(SimDevices *devices, QTcpSocket *socket, const SimFaults &faults, QObject *parent)
    : SimLink(devices, QStringLiteral("tcp"), faults, faults.dropAfter, parent), m_socket(socket)
{
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, [this] {
        if (m_socket)
            received(m_socket->readAll());
    });
}

void SimTcpLink::writeRaw(const QByteArray &bytes)
{
    // Replies for a socket that is no longer connected are discarded.
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    m_socket->write(bytes);
    m_socket->flush();
}

void SimTcpLink::closeTransport()
{
    if (m_socket) {
        m_socket->flush();
        m_socket->disconnectFromHost();
    }
}

SimSerialLink::SimSerialLink(SimDevices *devices, const SimFaults &faults, QObject *parent)
    : SimLink(devices, QStringLiteral("serial"), faults, faults.closeSerialAfter, parent)
{
}

SimSerialLink::~SimSerialLink()
{
    closeTransport();
}

bool SimSerialLink::open(QString *error)
{
    // posix_openpt, grantpt and unlockpt must all succeed before the slave side can be named and
    // opened.
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        *error = QStringLiteral("cannot create a pseudo-terminal: %1")
                     .arg(QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    char name[128] = {};
    if (ptsname_r(m_master, name, sizeof name) != 0) {
        *error = QStringLiteral("cannot name the pseudo-terminal");
        return false;
    }
    m_slavePath = QString::fromLocal8Bit(name);
    // The simulator keeps its own descriptor on the slave and uses it to put the line into raw
    // mode.
    m_slave = ::open(name, O_RDWR | O_NOCTTY);
    if (m_slave < 0) {
        *error = QStringLiteral("cannot open %1").arg(m_slavePath);
        return false;
    }
    // Raw line: bytes pass unchanged both ways, no echo, no line editing.
    termios t {};
    tcgetattr(m_slave, &t);
    cfmakeraw(&t);
    cfsetspeed(&t, B115200);
    tcsetattr(m_slave, TCSANOW, &t);
    // Non-blocking, so the read and write loops end when the master would block instead of
    // stalling the event loop.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);

    m_readNotifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &SimSerialLink::readMaster);
    m_writeNotifier = new QSocketNotifier(m_master, QSocketNotifier::Write, this);
    // The write notifier stays off until writePending leaves bytes that the master did not accept.
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &SimSerialLink::writePending);
    return true;
}

// Reads until read returns 0 or an error other than EINTR. received() can end in closeTransport,
// which sets m_master to -1, and reading stops there.
void SimSerialLink::readMaster()
{
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n > 0) {
            received(QByteArray(buf, static_cast<int>(n)));
            if (m_master < 0)
                return;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return;
    }
}

void SimSerialLink::writeRaw(const QByteArray &bytes)
{
    if (m_master < 0)
        return;
    m_pending.append(bytes);
    // Keeps only the newest kMaxPending bytes. Example: 1,048,570 bytes pending plus 10 more gives
    // 1,048,580, so the 4 oldest are removed.
    if (m_pending.size() > kMaxPending)
        m_pending.remove(0, m_pending.size() - kMaxPending);
    // One write per call, so split replies really leave one byte at a time.
    writePending();
}

// Writes as much as the master accepts, removes exactly the bytes written, and stops when a write
// would block. The write notifier then calls this again when the master becomes writable.
void SimSerialLink::writePending()
{
    while (!m_pending.isEmpty() && m_master >= 0) {
        const ssize_t n = ::write(m_master, m_pending.constData(), static_cast<size_t>(m_pending.size()));
        if (n > 0) {
            m_pending.remove(0, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(!m_pending.isEmpty());
}

// Can run more than once, for example from the destructor after an earlier close: the notifiers
// are already null and the descriptors already -1.
void SimSerialLink::closeTransport()
{
    delete m_readNotifier;
    m_readNotifier = nullptr;
    delete m_writeNotifier;
    m_writeNotifier = nullptr;
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
    m_slave = m_master = -1;
}
