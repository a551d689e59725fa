/*
 * Starts the wallsim simulator as a child process and waits for the endpoint lines it prints on
 * its standard output. SimProcess owns that process and kills it when destroyed, so a test can
 * stop a simulator by resetting its pointer and start another on the same port. SimClient is a
 * blocking loopback client: each exchange sends bytes plus a "<com>" sentinel, reads until
 * "<com,1>" comes back, and ReplyFramer splits what came before into replies. ReadRecord loads the
 * simulator's record file.
 */
#pragma once

// Shared by the wallsim tests: starts the simulator as a real process, reads its endpoint
// lines, and talks to it over a loopback socket.

#include "common/TestUtil.h"
#include "link/ReplyFramer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpSocket>

#include <functional>

class SimProcess
{
public:
    explicit SimProcess(const QStringList &args)
    {
        m_p.setProgram(TestUtil::Program(QStringLiteral("wallsim")));
        m_p.setArguments(args);
        m_p.start();
        // If the process does not start within 10 s, the port stays 0 and serial stays empty, and
        // callers test for those values.
        if (!m_p.waitForStarted(10000))
            return;
        const bool wantSerial = args.contains(QStringLiteral("--serial"));
        // A start without "--serial" counts as TCP. For example, {"--serial"} waits only for the
        // serial line, while {} or {"--tcp","0"} waits for the tcp line.
        const bool wantTcp = args.contains(QStringLiteral("--tcp")) || !wantSerial;
        QDeadlineTimer deadline(10000);
        QByteArray out;
        while (!deadline.hasExpired() &&
               ((wantTcp && m_tcpPort == 0) || (wantSerial && m_serial.isEmpty()))) {
            // Waits in 200 ms slices so that a simulator that exits early ends the wait at once
            // instead of after the full 10 s.
            if (!m_p.canReadLine() && !m_p.waitForReadyRead(200)) {
                if (m_p.state() != QProcess::Running)
                    return;
                continue;
            }
            while (m_p.canReadLine()) {
                const QString line = QString::fromLocal8Bit(m_p.readLine()).trimmed();
                if (line.startsWith(QLatin1String("tcp ")))
                    m_tcpPort = static_cast<quint16>(line.section(QLatin1Char(':'), -1).toUInt());
                else if (line.startsWith(QLatin1String("serial ")))
                    m_serial = line.mid(7);
            }
        }
    }
    ~SimProcess()
    {
        // Waiting for the exit means the process has ended before the destructor returns.
        if (m_p.state() != QProcess::NotRunning) {
            m_p.kill();
            m_p.waitForFinished(5000);
        }
    }
    SimProcess(const SimProcess &) = delete;
    SimProcess &operator=(const SimProcess &) = delete;

    bool isRunning() const { return m_p.state() == QProcess::Running; }
    quint16 port() const { return m_tcpPort; }
    QString tcp() const { return QStringLiteral("127.0.0.1:%1").arg(m_tcpPort); }
    QString serial() const { return m_serial; }
    QProcess &process() { return m_p; }

private:
    QProcess m_p;
    quint16 m_tcpPort = 0;
    QString m_serial;
};

class SimClient
{
public:
    bool connectTo(quint16 port)
    {
        m_s.connectToHost(QStringLiteral("127.0.0.1"), port);
        return m_s.waitForConnected(5000);
    }
    QTcpSocket &socket() { return m_s; }

    // Reads until done(received) holds or the time is up; returns everything received.
    QByteArray readUntil(const std::function<bool(const QByteArray &)> &done, int timeoutMs = 5000,
                         int *chunks = nullptr)
    {
        QDeadlineTimer deadline(timeoutMs);
        // done is tested against everything gathered so far, so a terminator split across two
        // reads is still seen.
        while (!done(m_raw) && !deadline.hasExpired()) {
            // The remaining time is clamped to at least 1 ms. If nothing arrives before the
            // deadline, the loop stops with whatever was gathered.
            if (m_s.bytesAvailable() == 0 &&
                !m_s.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime()))))
                break;
            const QByteArray got = m_s.readAll();
            if (!got.isEmpty() && chunks)
                ++*chunks;
            m_raw += got;
        }
        const QByteArray out = m_raw;
        // The buffer is cleared so the next call starts empty.
        m_raw.clear();
        return out;
    }

    // Sends the bytes followed by "<com>" and returns what came back before the "<com,1>"
    // that answers it. The processor answers in order, so this also waits for every reply
    // the bytes caused.
    QByteArray exchangeRaw(const QByteArray &bytes, int *chunks = nullptr)
    {
        m_s.write(bytes + QByteArrayLiteral("<com>"));
        m_s.flush();
        QByteArray got = readUntil([](const QByteArray &b) { return b.endsWith("<com,1>"); }, 5000, chunks);
        // Without the sentinel, the prefix marks the result so a comparison against expected
        // replies fails visibly.
        if (!got.endsWith("<com,1>"))
            return QByteArrayLiteral("(no sentinel) ") + got;
        // Removes the seven bytes of "<com,1>".
        got.chop(7);
        return got;
    }
    QStringList exchange(const QByteArray &bytes)
    {
        // A fresh framer each call means no partial reply carries over between exchanges.
        ReplyFramer framer(ReplyFramer::Line::Tcp);
        return framer.feed(exchangeRaw(bytes));
    }

private:
    QTcpSocket m_s;
    QByteArray m_raw;
};

// The record file, one object per line.
inline QList<QJsonObject> ReadRecord(const QString &path)
{
    QList<QJsonObject> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        // Blank lines are skipped. A line that is not valid JSON adds an empty object.
        if (!line.isEmpty())
            out.append(QJsonDocument::fromJson(line).object());
    }
    return out;
}
