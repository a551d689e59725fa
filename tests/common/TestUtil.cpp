/*
 * Supports the tests with a path lookup for built programs, a pseudo-terminal pair that the code
 * under test opens like a serial device, and a helper that runs a program to its end. Pty opens
 * both ends in raw mode and keeps one slave descriptor open for its whole lifetime. The test gets
 * nonblocking access to the master, and closeMaster can be called before destruction to make the
 * line look unplugged.
 */
#include "common/TestUtil.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace TestUtil {

QString Program(const QString &name)
{
    // The environment variable, when set, overrides the folder built in at compile time.
    QString dir = qEnvironmentVariable("WALL_BIN_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral(WALL_BIN_DIR);
    return dir + QLatin1Char('/') + name;
}

Pty::Pty()
{
    int master = -1;
    int slave = -1;
    char name[256] = {};
    // On failure both members stay -1, so isValid() returns false.
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0)
        return;
    // Raw line on both sides, so bytes pass unchanged.
    termios t {};
    tcgetattr(slave, &t);
    cfmakeraw(&t);
    tcsetattr(slave, TCSANOW, &t);
    // Nonblocking, so write() and read() keep to their own deadlines instead of blocking.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    // Programs the test starts must not inherit the master: closing it would not hang up the
    // line while a child still held a copy.
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(slave, F_SETFD, FD_CLOEXEC);
    m_master = master;
    // Keep one slave descriptor open so the line settings survive between opens.
    m_slaveKeepOpen = slave;
    m_slavePath = QString::fromLocal8Bit(name);
}

Pty::~Pty()
{
    closeMaster();
    if (m_slaveKeepOpen >= 0)
        ::close(m_slaveKeepOpen);
}

bool Pty::write(const QByteArray &bytes)
{
    qsizetype done = 0;
    QDeadlineTimer deadline(5000);
    while (done < bytes.size() && !deadline.hasExpired()) {
        const ssize_t n =
            ::write(m_master, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        // A partial write advances done; EAGAIN, EINTR or a zero return wait 1 ms and retry until
        // the 5-second deadline, and any other error stops at once.
        if (n > 0)
            done += n;
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        else
            usleep(1000);
    }
    return done == bytes.size();
}

QByteArray Pty::read(int timeoutMs, int minBytes)
{
    QByteArray out;
    QDeadlineTimer deadline(timeoutMs);
    while (out.size() < minBytes && !deadline.hasExpired()) {
        pollfd p {m_master, POLLIN, 0};
        // Each poll waits at most 50 ms and never past the deadline; with 120 ms left it polls for
        // 50, then 50, then 20.
        const int left = static_cast<int>(qMax<qint64>(0, deadline.remainingTime()));
        if (::poll(&p, 1, qMin(left, 50)) > 0 && (p.revents & POLLIN)) {
            char buf[4096];
            // One read can take up to 4096 bytes, so out can end up longer than minBytes.
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n > 0)
                out.append(buf, n);
        }
    }
    return out;
}

int Pty::lineBaud() const
{
    termios t {};
    if (tcgetattr(m_slaveKeepOpen, &t) != 0)
        return -1;
    // Only the listed rates map to numbers; any other rate gives 0, and a failed tcgetattr gives
    // -1.
    switch (cfgetospeed(&t)) {
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    default: return 0;
    }
}

void Pty::closeMaster()
{
    if (m_master >= 0) {
        ::close(m_master);
        m_master = -1;
    }
}

RunResult Run(const QString &program, const QStringList &args, int timeoutMs, const QByteArray &stdinData)
{
    RunResult r;
    QProcess p;
    p.start(program, args);
    // If the program fails to start, exitCode stays -1 and err holds Qt's error text.
    if (!p.waitForStarted(10000)) {
        r.err = p.errorString().toUtf8();
        return r;
    }
    if (!stdinData.isEmpty())
        p.write(stdinData);
    // Closing stdin lets programs that read to the end of their input finish.
    p.closeWriteChannel();
    // On timeout the process is killed, which makes it an abnormal exit.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(2000);
    }
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    // A crash or kill reports -1 instead of whatever exit code Qt holds.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

} // namespace TestUtil
