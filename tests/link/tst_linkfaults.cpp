// The link's behaviour when the far end fails: every serial failure on a freshly opened port
// is reported with the failing call's own code, a rate switch loses no reply, TCP links carry
// short keep-alive timers, and the traffic of a link is logged byte for byte.
#include "common/TestUtil.h"
#include "config/LocalConfig.h"
#include "link/CommunProc.h"
#include "link/SerialFault.h"
#include "link/TrafficLog.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

class TestLinkFaults : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // A device path that stays the same while the adapter behind it is replaced, as a
    // USB adapter plugged back in keeps its name.
    QString m_link;
    bool pointAt(const TestUtil::Pty &pty)
    {
        QFile::remove(m_link);
        return ::symlink(pty.slavePath().toLocal8Bit().constData(), m_link.toLocal8Bit().constData()) == 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir::setCurrent(m_dir.path()));
        CLocalConfig::Instance()->LoadConfig();
        m_link = m_dir.filePath(QStringLiteral("ttyWALL"));
    }

    void systemCodeComesFromTheMessage_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("code");
        QTest::newRow("EIO") << QString::fromLocal8Bit(std::strerror(EIO)) << EIO;
        QTest::newRow("ENOTTY") << QString::fromLocal8Bit(std::strerror(ENOTTY)) << ENOTTY;
        QTest::newRow("ENXIO") << QString::fromLocal8Bit(std::strerror(ENXIO)) << ENXIO;
        QTest::newRow("not a system text") << QStringLiteral("Unknown error") << 0;
        QTest::newRow("empty") << QString() << 0;
    }
    void systemCodeComesFromTheMessage()
    {
        QFETCH(QString, message);
        QFETCH(int, code);
        QCOMPARE(SerialFault::SystemCode(message), code);
        QCOMPARE(SerialFault::Code(QSerialPort::ReadError, message),
                 code != 0 ? code : SerialFault::kQtCodeBase + int(QSerialPort::ReadError));
    }

    // Screens never answer: a port that was reopened sees no byte before it fails again. Each
    // failure is reported, each with the line's own code (a hung-up line: EIO, never the
    // stale ENOTTY of an earlier ioctl), and no "recovery" is claimed for a port that never
    // failed.
    void everyFailureOfAReopenedPortIsReported()
    {
        CCommunProc link;
        link.SetDeviceMode(CCommunProc::ModeControlSystem);
        QSignalSpy errors(&link, &CCommunProc::SigComErr);
        QList<int> codes;
        for (int round = 1; round <= 3; ++round) {
            auto pty = std::make_unique<TestUtil::Pty>();
            QVERIFY(pointAt(*pty));
            QVERIFY(link.OpenSerial(m_link, 9600));
            if (round == 3) {
                // A device that did answer once: its bytes are no recovery either.
                QVERIFY(pty->write("<com,1>"));
                QTest::qWait(100);
            }
            pty->closeMaster();
            QTRY_COMPARE_WITH_TIMEOUT(errors.count(), round, 3000);
            QTRY_VERIFY_WITH_TIMEOUT(!link.IsSerialOpen(), 2000);
            codes << errors.last().first().toInt();
            // The code is the system's number for the reported text.
            QCOMPARE(codes.last(), SerialFault::SystemCode(link.SerialErrorString()));
        }
        QTest::qWait(200);
        QCOMPARE(errors.count(), 3);
        for (int c : codes)
            QCOMPARE(c, EIO);
    }

    // A screen item at 9600 on the processor's 115200 line: replies that arrive around the
    // switch are all read, none purged.
    void lineErrorOfAHungUpLine()
    {
        TestUtil::Pty pty;
        const int fd = ::open(pty.slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        QCOMPARE(SerialFault::LineError(fd), 0);
        pty.closeMaster();
        QCOMPARE(SerialFault::LineError(fd), EIO);
        const SerialFault::Fault f =
            SerialFault::Describe(QSerialPort::ReadError, QString::fromLocal8Bit(std::strerror(ENOTTY)), fd);
        QCOMPARE(f.code, EIO);
        QCOMPARE(f.message, QString::fromLocal8Bit(std::strerror(EIO)));
        ::close(fd);
        // A line that still answers keeps the port's own words.
        TestUtil::Pty live;
        const int ok = ::open(live.slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        QCOMPARE(SerialFault::Describe(QSerialPort::ResourceError, QStringLiteral("odd"), ok).code,
                 SerialFault::kQtCodeBase + int(QSerialPort::ResourceError));
        ::close(ok);
    }

    void rateSwitchKeepsReplies()
    {
        TestUtil::Pty pty;
        CCommunProc link;
        link.SetDeviceMode(CCommunProc::ModeProcessor);
        QSignalSpy replies(&link, &CCommunProc::SigRecvRsp);
        QVERIFY(link.OpenSerial(pty.slavePath(), 115200));
        constexpr int kSwitches = 3;
        for (int i = 0; i < kSwitches; ++i)
            link.SendBytes(QByteArray("\x55\xaa", 2), 9600);
        // The far end answers every few milliseconds through all the switches (each takes
        // about 400 ms), as a processor busy with its own replies would.
        int written = 0;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < kSwitches * 420) {
            QVERIFY(pty.write(QStringLiteral("<r,%1>").arg(written).toLatin1()));
            ++written;
            pty.read(3); // drain what the console wrote
            QTest::qWait(3);
        }
        QTRY_COMPARE_WITH_TIMEOUT(replies.count(), written, 3000);
        for (int i = 0; i < written; ++i)
            QCOMPARE(replies.at(i).first().toString(), QStringLiteral("<r,%1>").arg(i));
    }

    void tcpCarriesShortKeepAlive()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        CCommunProc link;
        QSignalSpy up(&link, &CCommunProc::SigTcpConnect);
        link.ConnectTcp(QStringLiteral("127.0.0.1"), server.serverPort());
        QVERIFY(up.wait(5000));
        const CCommunProc::KeepAlive k = link.TcpKeepAlive();
        QVERIFY(k.on);
        QCOMPARE(k.idleS, 5);
        QCOMPARE(k.intervalS, 2);
        QCOMPARE(k.probes, 3);
        // Data left unacknowledged is given up in the keep-alive's own time.
        QCOMPARE(k.userTimeoutMs, (5 + 2 * 3) * 1000);
    }

    // A tool that stops listening still gets every reply that had arrived: DrainReplies
    // delivers them before it returns, without the caller's event loop running.
    void drainDeliversArrivedReplies()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        CCommunProc link;
        QSignalSpy up(&link, &CCommunProc::SigTcpConnect);
        QSignalSpy replies(&link, &CCommunProc::SigRecvRsp);
        link.ConnectTcp(QStringLiteral("127.0.0.1"), server.serverPort());
        QVERIFY(server.waitForNewConnection(5000));
        QTcpSocket *device = server.nextPendingConnection();
        QVERIFY(up.count() == 1 || up.wait(5000));
        QByteArray burst;
        for (int i = 0; i < 100; ++i)
            burst += QStringLiteral("<r,%1>").arg(i).toLatin1();
        device->write(burst);
        QVERIFY(device->waitForBytesWritten(3000));
        QThread::msleep(300); // the replies arrive while this thread runs no events
        QCOMPARE(replies.count(), 0);
        link.DrainReplies();
        QCOMPARE(replies.count(), 100);
        QCOMPARE(replies.last().first().toString(), QStringLiteral("<r,99>"));
    }

    void trafficIsLoggedBothWays()
    {
        const QString path = m_dir.filePath(QStringLiteral("traffic.log"));
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        CCommunProc link;
        link.SetDeviceMode(CCommunProc::ModeProcessor);
        link.SetTrafficLog(std::shared_ptr<CTrafficLog>(CTrafficLog::SingleFile(path)));
        link.SetTrafficEcho(true);
        QSignalSpy echoed(&link, &CCommunProc::SigTraffic);
        QSignalSpy up(&link, &CCommunProc::SigTcpConnect);
        QSignalSpy replies(&link, &CCommunProc::SigRecvRsp);
        link.ConnectTcp(QStringLiteral("127.0.0.1"), server.serverPort());
        QVERIFY(server.waitForNewConnection(5000));
        QTcpSocket *device = server.nextPendingConnection();
        QVERIFY(up.count() == 1 || up.wait(5000));
        link.SendCmd(QStringLiteral("<com>"));
        link.SendBytes(QByteArray("\xd5\x01\x00", 3));
        QByteArray got;
        QTRY_COMPARE_WITH_TIMEOUT((got += device->readAll()).size(), 8, 3000);
        device->write("<com,1>");
        QTRY_COMPARE_WITH_TIMEOUT(replies.count(), 1, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(echoed.count() >= 3, 3000);

        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QRegularExpression stamp(
            QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} "));
        QStringList bodies;
        for (const QString &l : lines) {
            QVERIFY2(stamp.match(l).hasMatch(), qPrintable(l));
            bodies << l.mid(24);
        }
        QVERIFY(bodies.contains(QStringLiteral("TX <com>")));
        QVERIFY(bodies.contains(QStringLiteral("TX [hex] d5 01 00")));
        QVERIFY(bodies.contains(QStringLiteral("RX <com,1>")));
        QVERIFY(bodies.first().startsWith(QStringLiteral("-- tcp connected")));
    }
};

QTEST_GUILESS_MAIN(TestLinkFaults)
#include "tst_linkfaults.moc"
