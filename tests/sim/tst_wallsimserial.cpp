// The simulator on its pseudo-terminal, opened the way the console opens a serial port.

#include "sim/SimHarness.h"

#include "link/ProcessorProtocol.h"

#include <QSerialPort>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace PP = ProcessorProtocol;

namespace {

// Wraps a QSerialPort so the test reaches the simulator's pseudo-terminal the way a serial client
// does, at 115200 baud and opened read-write.
struct Port
{
    QSerialPort port;
    bool open(const QString &path)
    {
        port.setPortName(path);
        port.setBaudRate(115200);
        return port.open(QIODevice::ReadWrite);
    }
    // Writes, then reads through the console's serial framer until count replies came.
    QStringList exchange(const QByteArray &bytes, int count, int timeoutMs = 5000)
    {
        // The write result is not checked; a failed write shows up as missing replies.
        port.write(bytes);
        port.waitForBytesWritten(1000);
        ReplyFramer framer(ReplyFramer::Line::Serial);
        QStringList out;
        QDeadlineTimer deadline(timeoutMs);
        while (out.size() < count && !deadline.hasExpired()) {
            // Waits only when nothing is already buffered. The wait is clamped to at least 1 ms so
            // that a deadline close to expiry never passes a zero timeout.
            if (port.bytesAvailable() == 0 &&
                !port.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime()))))
                continue;
            framer.feed(port.readAll(), out);
        }
        return out;
    }
};

} // namespace

class TstWallsimSerial : public QObject
{
    Q_OBJECT

private slots:
    void linkUpAndWindows();
    void matrixKeywords_data();
    void matrixKeywords();
    void closeSerialAfter();
    void throughWallctlSend();
};

// Four bring-up commands produce five replies: com, two ReadCard replies, ReadConfig and a fifth
// that is only counted. Six record entries follow: those four commands plus the new-window and
// win_sync commands.
void TstWallsimSerial::linkUpAndWindows()
{
    QTemporaryDir dir;
    const QString record = dir.filePath(QStringLiteral("r.jsonl"));
    // With --serial the simulator makes a pseudo-terminal, and serial() returns its /dev path.
    SimProcess sim({QStringLiteral("--serial"), QStringLiteral("--record"), record});
    QVERIFY(sim.serial().startsWith(QLatin1String("/dev/")));
    QCOMPARE(sim.port(), quint16(0)); // --serial alone opens no TCP port
    Port p;
    QVERIFY(p.open(sim.serial()));
    const QStringList up =
        p.exchange((PP::Com() + PP::ReadCard() + PP::ReadConfig() + PP::ResGet()).toLatin1(), 5);
    QCOMPARE(up.size(), 5);
    QCOMPARE(PP::Classify(up[0]), PP::ReplyKind::Com);
    QVERIFY(PP::ParseReadCard(up[1]));
    QVERIFY(PP::ParseReadCard(up[2]));
    QVERIFY(PP::ParseReadConfig(up[3]));

    const PP::WindowArgs a {7, QStringLiteral("4"), 0, 100, 200, 640, 360};
    // Only one reply is awaited, and it must parse as a window sync, so the new-window command
    // gives no reply of its own here. The sync must echo window 7 and pid "4" at 100,200 with size
    // 640x360.
    const QStringList sync = p.exchange(PP::New(a).text.toLatin1() + PP::WinSync().toLatin1(), 1);
    QCOMPARE(sync.size(), 1);
    const auto w = PP::ParseWinSync(sync.first());
    QVERIFY(w);
    QCOMPARE((QList<int> {w->window, w->x, w->y, w->width, w->height}), (QList<int> {7, 100, 200, 640, 360}));
    QCOMPARE(w->pid, QStringLiteral("4"));

    // Retried because recording can lag behind the replies. Every entry must be tagged with the
    // serial endpoint.
    QTRY_COMPARE_WITH_TIMEOUT(ReadRecord(record).size(), 6, 3000);
    for (const QJsonObject &o : ReadRecord(record))
        QCOMPARE(o.value(QStringLiteral("endpoint")).toString(), QStringLiteral("serial"));
}

// The lower-case row expects the same keyword as the first row, so command matching ignores case.
void TstWallsimSerial::matrixKeywords_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("keyword");
    QTest::newRow("custom EDID on") << QByteArray("PH00EF0000NT") << QStringLiteral("enable edid");
    QTest::newRow("custom EDID off") << QByteArray("PH00KF0000NT") << QStringLiteral("disable edid");
    QTest::newRow("lower case") << QByteArray("ph00ef0000nt") << QStringLiteral("enable edid");
}

void TstWallsimSerial::matrixKeywords()
{
    QFETCH(QByteArray, command);
    QFETCH(QString, keyword);
    // A fresh simulator for each row, so no state leaks between commands.
    SimProcess sim({QStringLiteral("--serial")});
    Port p;
    QVERIFY(p.open(sim.serial()));
    QCOMPARE(p.exchange(command, 1), QStringList {keyword});
}

void TstWallsimSerial::closeSerialAfter()
{
    // With a limit of 2, the simulator hangs up the line after the second command.
    SimProcess sim({QStringLiteral("--serial"), QStringLiteral("--close-serial-after"), QStringLiteral("2")});
    // Opened with raw POSIX calls, non-blocking and as no controlling terminal, so the hang-up can
    // be seen as POLLHUP or as a read failing with EIO.
    const int fd = ::open(sim.serial().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(fd >= 0);
    QVERIFY(::write(fd, "<com>", 5) == 5);
    // One command: the line is still up.
    pollfd pf {fd, POLLIN, 0};
    QDeadlineTimer firstReply(3000);
    QByteArray got;
    while (!got.endsWith('>') && !firstReply.hasExpired()) {
        if (::poll(&pf, 1, 50) > 0 && (pf.revents & POLLIN)) {
            char buf[64];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0)
                got.append(buf, static_cast<int>(n));
        }
    }
    QCOMPARE(got, QByteArray("<com,1>"));
    QVERIFY(::write(fd, "<readconfig>", 12) == 12);
    // After the second command the simulator hangs the line up, as an unplugged adapter does.
    QDeadlineTimer deadline(3000);
    bool hungUp = false;
    while (!hungUp && !deadline.hasExpired()) {
        pf.revents = 0;
        if (::poll(&pf, 1, 50) > 0) {
            if (pf.revents & POLLHUP) {
                hungUp = true;
            } else if (pf.revents & POLLIN) {
                char buf[256];
                const ssize_t n = ::read(fd, buf, sizeof buf);
                if (n > 0)
                    got.append(buf, static_cast<int>(n));
                // On a pseudo-terminal the hang-up can show as EIO on read instead of POLLHUP;
                // either ends the loop. Bytes read before it are kept in got.
                hungUp = n < 0 && errno == EIO;
            }
        }
    }
    ::close(fd);
    QVERIFY(hungUp);
    // The second command was still answered before the line went.
    const QStringList replies = ReplyFramer(ReplyFramer::Line::Serial).feed(got);
    QCOMPARE(replies.size(), 2);
    QCOMPARE(PP::Classify(replies.last()), PP::ReplyKind::ReadConfig);
    QByteArray err;
    // readAllStandardError consumes what it returns, so stderr is accumulated across retries. The
    // simulator keeps running after closing the line.
    QTRY_VERIFY_WITH_TIMEOUT((err += sim.process().readAllStandardError()).contains("serial line closed"),
                             3000);
    QVERIFY(sim.isRunning());
}

// wallctl prints each reply on a line prefixed "recv:". The three commands give three replies: com
// and two ReadCard replies, with none from win_sync. The record must hold exactly the three sent
// texts, in order.
void TstWallsimSerial::throughWallctlSend()
{
    QTemporaryDir dir;
    const QString record = dir.filePath(QStringLiteral("r.jsonl"));
    SimProcess sim({QStringLiteral("--serial"), QStringLiteral("--record"), record});
    const TestUtil::RunResult r = TestUtil::Run(
        TestUtil::Program(QStringLiteral("wallctl")),
        {QStringLiteral("--data-dir"), dir.filePath(QStringLiteral("data")), QStringLiteral("send"),
         QStringLiteral("--serial"), sim.serial(), QStringLiteral("--baud"), QStringLiteral("115200"),
         QStringLiteral("--listen"), QStringLiteral("1"), QStringLiteral("<com>"),
         QStringLiteral("<readcard>"), QStringLiteral("<win_sync>")},
        20000);
    QCOMPARE(r.exitCode, 0);
    QStringList recv;
    for (const QByteArray &line : r.out.split('\n')) {
        if (line.startsWith("recv:"))
            recv << QString::fromLatin1(line.mid(5));
    }
    QVERIFY2(recv.size() == 3, r.out.constData());
    QCOMPARE(PP::Classify(recv[0]), PP::ReplyKind::Com);
    QVERIFY(PP::ParseReadCard(recv[1]));
    QVERIFY(PP::ParseReadCard(recv[2]));
    QStringList texts;
    for (const QJsonObject &o : ReadRecord(record))
        texts << o.value(QStringLiteral("text")).toString();
    QCOMPARE(texts, (QStringList {"<com>", "<readcard>", "<win_sync>"}));
}

QTEST_GUILESS_MAIN(TstWallsimSerial)
#include "tst_wallsimserial.moc"
