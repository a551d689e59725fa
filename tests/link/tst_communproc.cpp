/*
 * Tests CCommunProc, the queued link that sends text and byte items over a serial port or TCP, by
 * watching the far end of the line: a pseudo-terminal for serial, a loopback TCP server for
 * network. Arrivals records each '>' with a time, so tests can check order, the gap between
 * commands by device mode and delay setting, pauses, per-item baud switches, and that replies are
 * read while a gap runs. Other cases cover the console text parsers, refusal of empty input,
 * dropping items while no line is usable, reply framing, a single error on unplug with no busy
 * loop, and order with producers on several threads. init sets the command delay to 150 ms before
 * each test; tests that need another value set it themselves.
 */
#include "common/TestUtil.h"
#include "config/LocalConfig.h"
#include "link/CommunProc.h"
#include "link/ConsoleText.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <functional>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

namespace {

// Monotonic milliseconds for deadlines and local timing, unaffected by changes to the wall clock.
qint64 nowMs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// CPU time used by the whole process, used to detect a busy loop while the link should be idle.
qint64 cpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Bytes and the arrival time of every ">" seen at the far end of a link.
struct Arrivals
{
    QByteArray bytes;
    // One entry per '>', the end of each command; every '>' in the same chunk gets the same time.
    QList<qint64> closeAtMs;
};

// Reads the far end until `commands` replies-worth of ">" came or the time is up.
using ReadSome = std::function<QByteArray(int timeoutMs)>;
// Reads until `commands` '>' marks have arrived or the deadline passes, then returns whatever
// came, so a short result shows up in the caller's byte comparison. Times are taken after read
// returns, so they include this process's own delay.
Arrivals collect(const ReadSome &read, int commands, int timeoutMs)
{
    Arrivals a;
    const qint64 end = nowMs() + timeoutMs;
    while (a.closeAtMs.size() < commands && nowMs() < end) {
        // The timeout is at least 1 ms: a zero would return at once, and a negative value means
        // wait forever to both poll and waitForReadyRead.
        const QByteArray chunk = read(static_cast<int>(qMax<qint64>(1, end - nowMs())));
        const qint64 t = nowMs();
        for (char c : chunk) {
            if (c == '>')
                a.closeAtMs.append(t);
        }
        a.bytes += chunk;
    }
    return a;
}

// The reader captures the pty by reference, so the pty must outlive it. A poll timeout or error
// yields an empty chunk rather than blocking.
ReadSome ptyReader(TestUtil::Pty &pty)
{
    return [&pty](int timeoutMs) {
        pollfd p {pty.masterFd(), POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            return QByteArray();
        char buf[4096];
        const ssize_t n = ::read(pty.masterFd(), buf, sizeof buf);
        return n > 0 ? QByteArray(buf, static_cast<int>(n)) : QByteArray();
    };
}

// Waits only when nothing is buffered yet; after a timeout readAll returns an empty chunk.
ReadSome socketReader(QTcpSocket *s)
{
    return [s](int timeoutMs) {
        if (s->bytesAvailable() == 0)
            s->waitForReadyRead(timeoutMs);
        return s->readAll();
    };
}

// The device side of a TCP link: a loopback server with the one accepted connection.
struct TcpPeer
{
    QTcpServer server;
    QTcpSocket *socket = nullptr;

    // Listens on a free loopback port. The spy exists before ConnectTcp so the connect signal
    // cannot be missed, and the result is true if the signal arrives during the wait or had
    // already been counted.
    bool connect(CCommunProc &link)
    {
        if (!server.listen(QHostAddress::LocalHost))
            return false;
        QSignalSpy up(&link, &CCommunProc::SigTcpConnect);
        link.ConnectTcp(QStringLiteral("127.0.0.1"), server.serverPort());
        if (!server.waitForNewConnection(5000))
            return false;
        socket = server.nextPendingConnection();
        return up.wait(5000) || up.count() == 1;
    }
};

// A device end whose arrival times come from the kernel (SO_TIMESTAMPNS), so how late this
// test process gets to read does not bend the measured gaps.
class StampedTcpPeer
{
public:
    // Binds to port 0 so the kernel picks a free port, then reads it back with getsockname; if any
    // step fails, m_port stays 0 and connecting fails.
    StampedTcpPeer()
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
    // The accepted connection is closed only if accept succeeded.
    ~StampedTcpPeer()
    {
        if (m_conn >= 0)
            ::close(m_conn);
        ::close(m_listen);
    }
    quint16 port() const { return m_port; }
    bool connect(CCommunProc &link)
    {
        QSignalSpy up(&link, &CCommunProc::SigTcpConnect);
        link.ConnectTcp(QStringLiteral("127.0.0.1"), m_port);
        // Accepts first, then requires the link's connect signal, either already counted or
        // arriving within 5 s.
        return accept(5000) && (up.count() == 1 || up.wait(5000));
    }
    bool accept(int timeoutMs)
    {
        pollfd p {m_listen, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            return false;
        m_conn = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        return m_conn >= 0;
    }
    // Like collect(), with kernel receive times.
    Arrivals collect(int commands, int timeoutMs)
    {
        // Same loop as collect(), but with recvmsg and a control buffer so the kernel's
        // SCM_TIMESTAMPNS stamp comes along with the data. A poll timeout just retries until the
        // deadline; a closed or failed connection (n <= 0) ends the loop.
        Arrivals a;
        const qint64 end = nowMs() + timeoutMs;
        while (a.closeAtMs.size() < commands && nowMs() < end) {
            pollfd p {m_conn, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(qMax<qint64>(1, end - nowMs()))) <= 0)
                continue;
            char buf[4096];
            char control[256];
            iovec iov {buf, sizeof buf};
            msghdr msg {};
            msg.msg_iov = &iov;
            msg.msg_iovlen = 1;
            msg.msg_control = control;
            msg.msg_controllen = sizeof control;
            const ssize_t n = ::recvmsg(m_conn, &msg, 0);
            if (n <= 0)
                break;
            // The kernel turns receive stamps on lazily; until then, this end's clock.
            timespec now {};
            clock_gettime(CLOCK_REALTIME, &now);
            // The fallback uses CLOCK_REALTIME because SO_TIMESTAMPNS stamps are on that clock, so
            // stamped and fallback times compare; these times are only compared with each other,
            // never with nowMs().
            qint64 t = qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
            for (cmsghdr *c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
                if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
                    timespec ts {};
                    memcpy(&ts, CMSG_DATA(c), sizeof ts);
                    t = qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
                }
            }
            // Every '>' in one received block shares that block's stamp.
            for (ssize_t i = 0; i < n; ++i) {
                if (buf[i] == '>')
                    a.closeAtMs.append(t);
            }
            a.bytes.append(buf, static_cast<int>(n));
        }
        return a;
    }

private:
    int m_listen = -1;
    int m_conn = -1;
    quint16 m_port = 0;
};

} // namespace

class TestCommunProc : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // The settings file is written by the setters; keep it out of the build tree.
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir::setCurrent(m_dir.path()));
        CLocalConfig::Instance()->LoadConfig();
    }

    void init() { CLocalConfig::Instance()->SetCmdDelay(150); }

    // Instance() first called from a worker thread must still give one object, living in the
    // application's thread, not the worker's.
    void instanceIsOneObjectOfTheApplicationThread()
    {
        CCommunProc *fromWorker = nullptr;
        QThread *t = QThread::create([&fromWorker] { fromWorker = CCommunProc::Instance(); });
        t->start();
        QVERIFY(t->wait(5000));
        delete t;
        QVERIFY(fromWorker);
        QCOMPARE(CCommunProc::Instance(), fromWorker);
        QCOMPARE(fromWorker->thread(), QCoreApplication::instance()->thread());
    }

    void orderIsKept_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<int>("mode");
        QTest::newRow("serial processor") << true << int(CCommunProc::ModeProcessor);
        QTest::newRow("serial control") << true << int(CCommunProc::ModeControlSystem);
        QTest::newRow("tcp processor") << false << int(CCommunProc::ModeProcessor);
        QTest::newRow("tcp control") << false << int(CCommunProc::ModeControlSystem);
    }
    void orderIsKept()
    {
        QFETCH(bool, serial);
        QFETCH(int, mode);
        // A 2 ms delay keeps 150 items quick in the control-system rows.
        CLocalConfig::Instance()->SetCmdDelay(2);
        CCommunProc link;
        link.SetDeviceMode(mode);
        TestUtil::Pty pty;
        // The TCP peer is built for every row but only connected in the TCP rows.
        TcpPeer peer;
        ReadSome read;
        if (serial) {
            QVERIFY(link.OpenSerial(pty.slavePath(), 115200));
            read = ptyReader(pty);
        } else {
            QVERIFY(peer.connect(link));
            read = socketReader(peer.socket);
        }
        QByteArray expected;
        // Even i go as byte items, odd i as text commands; expected is their concatenation in call
        // order.
        for (int i = 0; i < 150; ++i) {
            const QString cmd = QStringLiteral("<shut,%1>").arg(i);
            // Text and byte items share the one queue.
            if (i % 2)
                QVERIFY(link.SendCmd(cmd));
            else
                QVERIFY(link.SendBytes(cmd.toLatin1()));
            expected += cmd.toLatin1();
        }
        const Arrivals a = collect(read, 150, 10000);
        // An exact byte comparison catches reordering, loss and duplicates across the shared
        // queue.
        QCOMPARE(a.bytes, expected);
    }

    void pacing_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("cmdDelay");
        QTest::addColumn<int>("pauseMs");
        QTest::addColumn<int>("expectedGapMs");

        // Rows, with -1 meaning no pause: control mode waits the delay between commands (120);
        // with a pause it is gap, pause, gap, 100 + 300 + 100 = 500; processor mode has no delay
        // gap, so only the pause (300) or nothing (0).
        QTest::newRow("control: the gap") << int(CCommunProc::ModeControlSystem) << 120 << -1 << 120;
        QTest::newRow("control: gap, pause, gap") << int(CCommunProc::ModeControlSystem) << 100 << 300 << 500;
        QTest::newRow("processor: exactly the pause") << int(CCommunProc::ModeProcessor) << 100 << 300 << 300;
        QTest::newRow("processor: back to back") << int(CCommunProc::ModeProcessor) << 100 << -1 << 0;
    }
    void pacing()
    {
        QFETCH(int, mode);
        QFETCH(int, cmdDelay);
        QFETCH(int, pauseMs);
        QFETCH(int, expectedGapMs);
        CLocalConfig::Instance()->SetCmdDelay(cmdDelay);
        StampedTcpPeer peer;
        CCommunProc link;
        link.SetDeviceMode(mode);
        QVERIFY(peer.connect(link));

        QVERIFY(link.SendCmd(QStringLiteral("<a>")));
        if (pauseMs >= 0)
            link.SendPause(pauseMs);
        QVERIFY(link.SendCmd(QStringLiteral("<b>")));
        const Arrivals a = peer.collect(2, 5000);
        QCOMPARE(a.bytes, QByteArray("<a><b>"));
        // The gap is measured between the kernel stamps of the two commands' closing '>'.
        const qint64 gap = a.closeAtMs[1] - a.closeAtMs[0];
        // Never early (1 ms for rounding the two stamps); late only by scheduling.
        QVERIFY2(gap >= expectedGapMs - 1, qPrintable(QStringLiteral("gap %1 ms").arg(gap)));
        // Up to 150 ms of lateness is allowed for scheduling.
        QVERIFY2(gap <= expectedGapMs + 150, qPrintable(QStringLiteral("gap %1 ms").arg(gap)));
    }

    void gapSettingAppliesWhenTheOwnerHandsItOver()
    {
        CLocalConfig::Instance()->SetCmdDelay(250);
        StampedTcpPeer peer;
        CCommunProc link;
        link.SetDeviceMode(CCommunProc::ModeControlSystem);
        QVERIFY(peer.connect(link));
        link.SendCmd(QStringLiteral("<a>"));
        const Arrivals first = peer.collect(1, 3000);
        QCOMPARE(first.bytes, QByteArray("<a>"));
        // Changed while the gap after "<a>" runs: the store alone changes nothing on the link
        // (no producer reads it); once the owner hands the link the new value, that gap stays
        // and the next ones change.
        CLocalConfig::Instance()->SetCmdDelay(30);
        // The link still holds 250 after the store changed; only RefreshGap takes the new value.
        QCOMPARE(link.Gap(), 250);
        link.RefreshGap();
        QCOMPARE(link.Gap(), 30);
        link.SendCmd(QStringLiteral("<b>"));
        link.SendCmd(QStringLiteral("<c>"));
        const Arrivals a = peer.collect(2, 5000);
        QCOMPARE(a.bytes, QByteArray("<b><c>"));
        // "<b>" still waits out the old 250 ms gap after "<a>" (249 allows stamp rounding).
        QVERIFY(a.closeAtMs[0] - first.closeAtMs[0] >= 249);
        QVERIFY(a.closeAtMs[1] - a.closeAtMs[0] >= 29);
        // Between "<b>" and "<c>" the new 30 ms gap applies, well below the old 250.
        QVERIFY(a.closeAtMs[1] - a.closeAtMs[0] < 200);
    }

    void repliesAreReadDuringAGap()
    {
        // A reply must not wait for the command gap or the next command.
        TestUtil::Pty pty;
        CCommunProc link;
        link.SetDeviceMode(CCommunProc::ModeControlSystem);
        // A 1500 ms gap holds "<b>" long enough to see a reply arrive in between.
        link.SetGapOverride(1500);
        QSignalSpy replies(&link, &CCommunProc::SigRecvRsp);
        QVERIFY(link.OpenSerial(pty.slavePath(), 115200));
        link.SendCmd(QStringLiteral("<a>"));
        link.SendCmd(QStringLiteral("<b>"));
        // Only "<a>" is read; "<b>" is still held by the gap.
        QCOMPARE(collect(ptyReader(pty), 1, 3000).bytes, QByteArray("<a>"));
        const qint64 sent = nowMs();
        QVERIFY(pty.write("<com,1>"));
        QVERIFY(replies.wait(1000));
        // The reply must come well before the 1500 ms gap ends.
        QVERIFY(nowMs() - sent < 1000);
        QCOMPARE(replies.first().first().toString(), QStringLiteral("<com,1>"));
        // A zero-timeout read checks the line without waiting.
        QVERIFY(pty.read(0).isEmpty()); // "<b>" still waits for its gap
    }

    void itemRateSwitchesAndReturns_data()
    {
        // An item baud of 0 means the port's current rate.
        QTest::addColumn<uint>("itemBaud");
        QTest::addColumn<bool>("switches");
        QTest::newRow("9600 on a 115200 port") << 9600u << true;
        QTest::newRow("same rate") << 115200u << false;
        QTest::newRow("current rate (0)") << 0u << false;
    }
    void itemRateSwitchesAndReturns()
    {
        QFETCH(uint, itemBaud);
        QFETCH(bool, switches);
        TestUtil::Pty pty;
        CCommunProc link;
        link.SetDeviceMode(CCommunProc::ModeProcessor);
        QVERIFY(link.OpenSerial(pty.slavePath(), 115200));
        QCOMPARE(pty.lineBaud(), 115200);

        // A six-byte frame is sent at the item's own rate, followed by a text item at the port's
        // rate.
        const QByteArray frame("\xd5\x11\x11\x01\x01\xaa", 6);
        QVERIFY(link.SendBytes(frame, itemBaud));
        QVERIFY(link.SendBytes(QByteArray("<after>")));
        // Reads up to the frame's size, so in the switching row "<after>" cannot hide in this
        // chunk.
        QByteArray got = pty.read(3000, frame.size());
        const qint64 arrived = nowMs();
        QVERIFY(got.startsWith(frame));
        if (!switches) {
            QCOMPARE(pty.lineBaud(), 115200);
            // Without a switch "<after>" follows at once; this reads the rest of frame plus its 7
            // bytes.
            got += pty.read(3000, frame.size() + 7 - got.size());
            QCOMPARE(got, frame + "<after>");
            return;
        }
        // With a switch only the frame has arrived and the line is at 9600 while the rate is held.
        QCOMPARE(got, frame);
        QCOMPARE(pty.lineBaud(), 9600);
        // The next item waits for the rate to come back.
        QTRY_COMPARE_WITH_TIMEOUT(pty.lineBaud(), 115200, 3000);
        const qint64 held = nowMs() - arrived;
        // The rate stays switched for at least about 190 ms after the frame arrives before the
        // port returns to 115200 and "<after>" goes out.
        QVERIFY2(held >= 190, qPrintable(QStringLiteral("rate held %1 ms").arg(held)));
        QCOMPARE(pty.read(3000, 7), QByteArray("<after>"));
    }

    void textModes_data()
    {
        QTest::addColumn<bool>("hex");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("echo");

        QTest::addColumn<QString>("error"); // the piece the refusal names, empty when sent

        // The echo is lowercase two-digit pairs, each followed by a space; "007" in decimal reads
        // as 7, and a line of blanks alone is refused with an error naming "Nothing".
        QTest::newRow("hex pairs") << true << "0a 00 ff" << QByteArray("\x0a\x00\xff", 3) << "0a 00 ff "
                                   << "";
        QTest::newRow("hex upper, extra blanks")
            << true << "  AB  c " << QByteArray("\xab\x0c", 2) << "ab 0c "
            << "";
        // One bad piece refuses the whole line, naming the first bad piece.
        QTest::newRow("hex 3-char piece") << true << "01 123 02" << QByteArray() << ""
                                          << "123";
        QTest::newRow("hex with 0x") << true << "0x0b 01" << QByteArray() << ""
                                     << "0x0b";
        QTest::newRow("hex bad second digit") << true << "1z" << QByteArray() << ""
                                              << "1z";
        QTest::newRow("hex bad first digit") << true << "01 z1 q" << QByteArray() << ""
                                             << "z1";
        QTest::newRow("hex bad single") << true << "q" << QByteArray() << ""
                                        << "q";
        QTest::newRow("hex only blanks") << true << "   " << QByteArray() << ""
                                         << "Nothing";
        QTest::newRow("dec extra blanks skipped") << false << "1  2" << QByteArray("\x01\x02", 2) << "01 02 "
                                                  << "";
        QTest::newRow("dec 255 and 0") << false << "255 0 007" << QByteArray("\xff\x00\x07", 3) << "ff 00 07 "
                                       << "";
        QTest::newRow("dec above a byte") << false << "1 256" << QByteArray() << ""
                                          << "256";
        QTest::newRow("dec 300") << false << "300" << QByteArray() << ""
                                 << "300";
        QTest::newRow("dec negative") << false << "-1 256" << QByteArray() << ""
                                      << "-1";
        QTest::newRow("dec junk") << false << "12a 7" << QByteArray() << ""
                                  << "12a";
        QTest::newRow("dec typical") << false << "128 89 216 11 2 99"
                                     << QByteArray("\x80\x59\xd8\x0b\x02\x63", 6) << "80 59 d8 0b 02 63 "
                                     << "";
    }
    void textModes()
    {
        QFETCH(bool, hex);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, echo);
        QFETCH(QString, error);

        // The parser's own result is checked first; the same text through the link must give
        // identical refusal text.
        const ConsoleText::Parsed parsed =
            hex ? ConsoleText::ParseHex(text) : ConsoleText::ParseDecimal(text);
        QCOMPARE(parsed.bytes, bytes);
        QCOMPARE(parsed.ok(), error.isEmpty());
        if (!error.isEmpty())
            QVERIFY2(parsed.error.contains(error), qPrintable(parsed.error));

        TestUtil::Pty pty;
        CCommunProc link;
        link.SetDeviceMode(CCommunProc::ModeProcessor);
        QVERIFY(link.OpenSerial(pty.slavePath(), 115200));
        QSignalSpy echoes(&link, &CCommunProc::SigOutputCmd);
        QString refused;
        // `refused` receives the refusal text, empty when the line was queued.
        const bool queued = hex ? link.SendHexText(text, &refused) : link.SendDecimalText(text, &refused);
        QCOMPARE(queued, !bytes.isEmpty());
        QCOMPARE(refused, parsed.error);
        // The echo is out before the call returns, i.e. before the item is queued.
        QCOMPARE(echoes.count(), bytes.isEmpty() ? 0 : 1);
        if (bytes.isEmpty()) {
            // Nothing of a refused line reaches the wire: the next item is the first to arrive.
            QVERIFY(link.SendCmd(QStringLiteral("<m>")));
            QCOMPARE(pty.read(3000, 3), QByteArray("<m>"));
            return;
        }
        QCOMPARE(echoes.first().first().toString(), echo);
        // Reads exactly the parsed bytes; anything extra would show up in later reads, not here.
        QCOMPARE(pty.read(3000, bytes.size()), bytes);
    }

    void refusedInput()
    {
        // A link with no port: empty text and empty byte items are refused at the call and nothing
        // is queued; opening a nonexistent device fails with an error string and leaves the port
        // closed.
        CCommunProc link;
        QVERIFY(!link.SendCmd(QString()));
        QVERIFY(!link.SendBytes("x", 0));
        QVERIFY(!link.SendBytes(QByteArray()));
        QVERIFY(!link.SendRaw(QByteArray()));
        QCOMPARE(link.QueuedItems(), size_t(0));
        QVERIFY(!link.OpenSerial(QStringLiteral("/dev/no-such-port"), 9600));
        QVERIFY(!link.SerialErrorString().isEmpty());
        QVERIFY(!link.IsSerialOpen());
    }

    void rawBytesEchoed()
    {
        CCommunProc link;
        link.SetDeviceMode(CCommunProc::ModeProcessor);
        QSignalSpy echoes(&link, &CCommunProc::SigOutputCmd);
        // Raw bytes are echoed as lowercase hex pairs each followed by a space, even with no port
        // open.
        QVERIFY(link.SendRaw(QByteArray("\xd5\x01\x00", 3)));
        QCOMPARE(echoes.count(), 1);
        QCOMPARE(echoes.first().first().toString(), QStringLiteral("d5 01 00 "));
    }

    void droppedAtOnceWhileUnusable_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::newRow("serial closed") << true;
        QTest::newRow("tcp unconnected") << false;
    }
    void droppedAtOnceWhileUnusable()
    {
        QFETCH(bool, serial);
        // The pty is built for both rows but only opened, then closed, in the serial row.
        TestUtil::Pty pty;
        CCommunProc link;
        link.SetDeviceMode(CCommunProc::ModeControlSystem);
        link.SetGapOverride(400);
        if (serial) {
            QVERIFY(link.OpenSerial(pty.slavePath(), 115200));
            link.CloseSerial();
        }
        QSignalSpy errors(&link, &CCommunProc::SigComErr);
        QSignalSpy dropped(&link, &CCommunProc::SigItemsDropped);
        QSignalSpy resumed(&link, &CCommunProc::SigSendResumed);
        const qint64 start = nowMs();
        // The pause counts as an item too, so four items are expected to complete: one pause and
        // three commands.
        link.SendPause(400);
        for (int i = 0; i < 3; ++i)
            link.SendCmd(QStringLiteral("<lost,%1>").arg(i));
        // Consumed at once (no pause, no gap), counted, and reported as one run.
        QTRY_COMPARE_WITH_TIMEOUT(link.CompletedItems(), quint64(4), 3000);
        // Finishing in under 400 ms shows neither the pause nor the 400 ms gap was waited out.
        QVERIFY2(nowMs() - start < 400, qPrintable(QString::number(nowMs() - start)));
        QTRY_COMPARE_WITH_TIMEOUT(dropped.count(), 1, 2000);
        // The three dropped commands are reported once, as a single run of 3, with no error and no
        // resume signal.
        QCOMPARE(dropped.first().first().toInt(), 3);
        QCOMPARE(link.DroppedItems(), quint64(3));
        QCOMPARE(errors.count(), 0);
        QCOMPARE(resumed.count(), 0);

        TcpPeer peer;
        ReadSome read;
        if (serial) {
            QVERIFY(link.OpenSerial(pty.slavePath(), 115200));
            read = ptyReader(pty);
        } else {
            QVERIFY(peer.connect(link));
            read = socketReader(peer.socket);
        }
        // The first item sent after a usable line returns must arrive alone and trigger exactly
        // one resume signal; the dropped count stays 3.
        link.SendCmd(QStringLiteral("<z>"));
        // Nothing of the dropped run arrives late: only the new command.
        QCOMPARE(collect(read, 1, 3000).bytes, QByteArray("<z>"));
        QTRY_COMPARE_WITH_TIMEOUT(resumed.count(), 1, 2000);
        QCOMPARE(link.DroppedItems(), quint64(3));
    }

    void repliesFramed_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QStringList>("replies");
        // Junk ("xy", "zw") surrounds the framed replies and is never reported. The bare text
        // "EDID OK" counts as a reply only on serial, where it is reported lowercased; the TCP row
        // expects it left out.
        const QByteArray mixed = "xy<com,1>zw<readver,V1.0>EDID OK<end>";
        QTest::newRow("serial") << true << mixed
                                << QStringList {"<com,1>", "<readver,V1.0>", "edid ok", "<end>"};
        QTest::newRow("tcp: no key words")
            << false << mixed << QStringList {"<com,1>", "<readver,V1.0>", "<end>"};
    }
    void repliesFramed()
    {
        QFETCH(bool, serial);
        QFETCH(QByteArray, stream);
        QFETCH(QStringList, replies);
        TestUtil::Pty pty;
        TcpPeer peer;
        CCommunProc link;
        QSignalSpy got(&link, &CCommunProc::SigRecvRsp);
        if (serial) {
            QVERIFY(link.OpenSerial(pty.slavePath(), 115200));
            QVERIFY(pty.write(stream));
        } else {
            QVERIFY(peer.connect(link));
            peer.socket->write(stream);
            QVERIFY(peer.socket->waitForBytesWritten(3000));
        }
        // Waits until the expected number of replies arrived; their texts are then compared in
        // order.
        QTRY_COMPARE_WITH_TIMEOUT(got.count(), replies.size(), 3000);
        QStringList texts;
        for (const QList<QVariant> &args : got)
            texts << args.first().toString();
        QCOMPARE(texts, replies);
    }

    void unplugGivesOneErrorAndNoSpin()
    {
        // Held in a unique_ptr so the master side can be closed and the pty replaced later in the
        // test.
        auto pty = std::make_unique<TestUtil::Pty>();
        CCommunProc link;
        QSignalSpy errors(&link, &CCommunProc::SigComErr);
        QSignalSpy replies(&link, &CCommunProc::SigRecvRsp);
        QVERIFY(link.OpenSerial(pty->slavePath(), 115200));
        // Closing the master end plays the part of unplugging the device.
        pty->closeMaster();
        QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, 3000);
        QVERIFY(errors.first().first().toInt() != 0);
        QTRY_VERIFY_WITH_TIMEOUT(!link.IsSerialOpen(), 2000);

        // Over 500 ms of idle time the process may use under 150 ms of CPU and must not report a
        // second error, which would show it looping on the dead port.
        const qint64 cpuBefore = cpuMs();
        QTest::qWait(500);
        QCOMPARE(errors.count(), 1);
        const qint64 cpuUsed = cpuMs() - cpuBefore;
        QVERIFY2(cpuUsed < 150, qPrintable(QStringLiteral("%1 ms of CPU while idle").arg(cpuUsed)));

        // Commands to the vanished port are dropped quietly.
        link.SendCmd(QStringLiteral("<x>"));
        // A command for the vanished port still completes (counted, not sent).
        QTRY_COMPARE_WITH_TIMEOUT(link.CompletedItems(), quint64(1), 3000);

        // Reading works on a new line; the failure was on the old port, so the first reply
        // on the new one is no "recovery".
        pty = std::make_unique<TestUtil::Pty>();
        QVERIFY(link.OpenSerial(pty->slavePath(), 115200));
        QVERIFY(pty->write("<com,1>"));
        QTRY_COMPARE_WITH_TIMEOUT(replies.count(), 1, 3000);
        // A short wait so a late extra error, if any, would be counted.
        QTest::qWait(100);
        QCOMPARE(errors.count(), 1);
    }

    void producersOnManyThreadsKeepTheirOrder()
    {
        CCommunProc link;
        link.SetDeviceMode(CCommunProc::ModeProcessor);
        TcpPeer peer;
        QVERIFY(peer.connect(link));
        // 4 threads of 500 commands each, 2000 in all.
        constexpr int kThreads = 4;
        constexpr int kEach = 500;
        QList<QThread *> threads;
        for (int t = 0; t < kThreads; ++t) {
            // Each thread sends "<p,t,i>" with i rising, so only the order within one thread is
            // fixed; threads may interleave freely.
            threads << QThread::create([&link, t] {
                for (int i = 0; i < kEach; ++i)
                    link.SendCmd(QStringLiteral("<p,%1,%2>").arg(t).arg(i));
            });
        }
        for (QThread *t : threads)
            t->start();
        // Collected while the threads are still producing; the threads are joined afterwards.
        const Arrivals a = collect(socketReader(peer.socket), kThreads * kEach, 20000);
        for (QThread *t : threads) {
            QVERIFY(t->wait(5000));
            delete t;
        }
        QCOMPARE(a.closeAtMs.size(), kThreads * kEach);
        QList<int> next(kThreads, 0);
        const QList<QByteArray> commands = a.bytes.split('>');
        for (const QByteArray &c : commands) {
            if (c.isEmpty())
                continue;
            // Splitting on '>' leaves pieces like "<p,t,i"; dropping '<' gives the fields "p", t
            // and i.
            const QList<QByteArray> f = c.mid(1).split(',');
            QCOMPARE(f.size(), 3);
            const int t = f[1].toInt();
            // Each thread's next index must be exactly the one after its last seen.
            QCOMPARE(f[2].toInt(), next[t]);
            ++next[t];
        }
        // Every thread's count must reach 500, so no command was lost.
        QCOMPARE(next, QList<int>(kThreads, kEach));
    }
};

// No widgets are used, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestCommunProc)
#include "tst_communproc.moc"
