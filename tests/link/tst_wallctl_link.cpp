/*
 * Runs the wallctl binary's link commands (send, probe and frame) against peers that this test
 * plays itself: a loopback TCP server and a pseudo-terminal. Commands that need a live peer are
 * started with start() and left running while this test's event loop answers, then polled with
 * QTRY until the process ends. Commands that need no peer go through TestUtil::Run instead. All
 * runs share the temporary data directory m_dir, which lives for the whole test case. Each test
 * checks the exit code, the output and, where a log is asked for, the traffic log's lines.
 */
#include "common/TestUtil.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

// wallctl's link commands against real peers: a loopback server and a pseudo-terminal.
class TestWallctlLink : public QObject
{
    Q_OBJECT
private:
    // One data directory serves every run and is checked once in initTestCase.
    QTemporaryDir m_dir;

    // Starts wallctl without waiting, so this test's event loop can play the device.
    void start(QProcess &p, const QStringList &args)
    {
        p.start(TestUtil::Program(QStringLiteral("wallctl")),
                QStringList {QStringLiteral("--data-dir"), m_dir.path()} + args);
        // Waits only for the process to start, for up to 10 s, and not for it to finish.
        QVERIFY(p.waitForStarted(10000));
    }

    // A device that answers "<com>" with "<com,1>" and keeps everything it got.
    struct EchoDevice
    {
        // Listens on a free loopback port; target() turns that port into the HOST:PORT form
        // wallctl takes.
        QTcpServer server;
        // Holds everything received on any socket, with each answered "<com>" rewritten to
        // "[com]".
        QByteArray got;
        // The server is the parent of each accepted socket, so the sockets go away with the
        // device.
        QList<QTcpSocket *> sockets;
        explicit EchoDevice(const QByteArray &answer = "<com,1>")
        {
            server.listen(QHostAddress::LocalHost);
            QObject::connect(&server, &QTcpServer::newConnection, &server, [this, answer] {
                QTcpSocket *s = server.nextPendingConnection();
                sockets << s;
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, answer] {
                    got += s->readAll();
                    // Rewriting the answered "<com>" stops the loop from answering it again.
                    // Because got accumulates, a command split across reads still matches. An
                    // empty answer skips the loop, so a silent device never replies.
                    while (got.contains("<com>") && !answer.isEmpty()) {
                        got.replace("<com>", "[com]");
                        s->write(answer);
                    }
                });
            });
        }
        QString target() const { return QStringLiteral("127.0.0.1:%1").arg(server.serverPort()); }
    };

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void sendOverTcpPrintsTheReply()
    {
        EchoDevice device;
        QProcess p;
        start(p, {"send", "--tcp", device.target(), "--listen", "0.3", "<com>"});
        // Polls for up to 10 s; meanwhile this event loop lets the device accept the connection
        // and reply.
        QTRY_COMPARE_WITH_TIMEOUT(p.state(), QProcess::NotRunning, 10000);
        QCOMPARE(p.exitCode(), 0);
        // Each framed reply is printed as recv: followed by the reply.
        QCOMPARE(p.readAllStandardOutput(), QByteArray("recv:<com,1>\n"));
        // "[com]" shows that the command arrived once and was answered once.
        QCOMPARE(device.got, QByteArray("[com]"));
    }

    void sendShowsUnframedBytesAsHex_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("out");
        // Bytes that never form a <...> reply are printed on one unframed: line as hex.
        QTest::newRow("bytes that never form a reply")
            << QByteArray("\x06OK\r\n") << QByteArray("unframed:06 4f 4b 0d 0a\n");
        QTest::newRow("a reply, nothing left over") << QByteArray("<com,1>") << QByteArray("recv:<com,1>\n");
        // A < without its closing > is not a reply either, so all of those bytes are shown as hex.
        QTest::newRow("a reply cut short")
            << QByteArray("<com,1") << QByteArray("unframed:3c 63 6f 6d 2c 31\n");
    }
    void sendShowsUnframedBytesAsHex()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, out);
        EchoDevice device(answer);
        QProcess p;
        start(p, {"send", "--tcp", device.target(), "--listen", "0.3", "<com>"});
        QTRY_COMPARE_WITH_TIMEOUT(p.state(), QProcess::NotRunning, 10000);
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(p.readAllStandardOutput(), out);
    }

    void sendOverPtyPrintsTheReply()
    {
        TestUtil::Pty pty;
        QVERIFY(pty.isValid());
        QProcess p;
        start(p, {"send", "--serial", pty.slavePath(), "--baud", "115200", "--listen", "0.5", "<com>"});
        // Reads until 5 bytes or 5 s have passed, so the reply is written only after wallctl has
        // sent its command.
        QCOMPARE(pty.read(5000, 5), QByteArray("<com>"));
        QVERIFY(pty.write("<com,1>"));
        QTRY_COMPARE_WITH_TIMEOUT(p.state(), QProcess::NotRunning, 10000);
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(p.readAllStandardOutput(), QByteArray("recv:<com,1>\n"));
    }

    void sendEchoesByteItemsAndKeepsPauses()
    {
        EchoDevice device;
        QProcess p;
        QElapsedTimer clock;
        clock.start();
        // With --dec, each item is decimal byte values: "1 0 2" is one item of three bytes and
        // "44" is one item of one byte.
        start(p, {"send", "--tcp", device.target(), "--mode", "control", "--gap", "50", "--listen", "0",
                  "--dec", "1 0 2", "pause:200", "44"});
        QTRY_COMPARE_WITH_TIMEOUT(p.state(), QProcess::NotRunning, 10000);
        QCOMPARE(p.exitCode(), 0);
        // gap, pause, gap, then the last gap before listening ends.
        QVERIFY(clock.elapsed() >= 50 + 200 + 50 + 50);
        // Each byte item is echoed as hex on its own line, so 44 shows as 2c.
        QCOMPARE(p.readAllStandardOutput(), QByteArray("01 00 02 \n2c \n"));
        // The device received exactly the raw bytes, with no framing added.
        QCOMPARE(device.got, QByteArray("\x01\x00\x02\x2c", 4));
    }

    // The far end goes away in the middle: the commands after it are reported, and the run
    // ends with 1.
    void lostLinkEndsWithOne_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::newRow("tcp peer closes") << false;
        QTest::newRow("pty closed") << true;
    }
    void lostLinkEndsWithOne()
    {
        QFETCH(bool, serial);
        const QString log = m_dir.filePath(serial ? QStringLiteral("pty.log") : QStringLiteral("tcp.log"));
        // The log is removed first so that the checks below see only this run's lines, since m_dir
        // outlives each test.
        QFile::remove(log);
        QProcess p;
        // Both peers are created in every row, but only the one the row picks is used.
        TestUtil::Pty pty;
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        // The pause gives the test time to drop the peer after the first reply, so <a> and <b>
        // find no link.
        const QStringList items {"<com>", "pause:600", "<a>", "<b>"};
        if (serial)
            start(p,
                  QStringList {"send", "--serial", pty.slavePath(), "--listen", "0.2", "--log", log} + items);
        else
            start(p, QStringList {"send", "--tcp", QStringLiteral("127.0.0.1:%1").arg(server.serverPort()),
                                  "--listen", "0.2", "--log", log} +
                         items);
        if (serial) {
            QCOMPARE(pty.read(5000, 5), QByteArray("<com>"));
            QVERIFY(pty.write("<com,1>"));
            // The short wait lets wallctl read the reply before the master end is closed.
            QTest::qWait(100);
            pty.closeMaster();
        } else {
            QVERIFY(server.waitForNewConnection(5000));
            QTcpSocket *s = server.nextPendingConnection();
            QByteArray got;
            // QTRY evaluates got += s->readAll() again on each try, so got gathers the bytes
            // across reads until it equals "<com>".
            QTRY_COMPARE_WITH_TIMEOUT(got += s->readAll(), QByteArray("<com>"), 5000);
            s->write("<com,1>");
            // The reply is flushed before closing so that wallctl receives it ahead of the
            // disconnect.
            QVERIFY(s->waitForBytesWritten(2000));
            QTest::qWait(100);
            s->close();
        }
        QTRY_COMPARE_WITH_TIMEOUT(p.state(), QProcess::NotRunning, 10000);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(p.exitCode() == 1, qPrintable(err));
        QCOMPARE(p.readAllStandardOutput(), QByteArray("recv:<com,1>\n"));
        // Of the four items, the pause is not a command, so three count: <com> was sent, and <a>
        // and <b> were not.
        QVERIFY2(err.contains(QStringLiteral("2 of 3 commands not sent: not connected")), qPrintable(err));
        if (serial)
            QVERIFY2(err.contains(QStringLiteral("serial line error 5: Input/output error")),
                     qPrintable(err));
        // The traffic of the run, in the log's format.
        QFile f(log);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        // The pattern starts at the milliseconds, so the date and the clock time do not need to
        // match.
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("\\.\\d{3} TX <com>\n"))), qPrintable(text));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\.\\d{3} RX <com,1>\n"))));
        QVERIFY(text.contains(QStringLiteral("-- 2 commands not sent: not connected")));
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");

        // Listening and then closing leaves a port that was free a moment ago, so connecting to it
        // is refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString refused = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
        closed.close();

        // Exit 1 marks a failed run and exit 2 a usage error; the two are told apart below by how
        // many lines stderr has.
        QTest::newRow("refused") << QStringList {"send", "--tcp", refused, "<com>"} << 1 << "cannot connect";
        QTest::newRow("no such port") << QStringList {"send", "--serial", "/dev/no-such-tty", "<com>"} << 1
                                      << "cannot open /dev/no-such-tty";
        QTest::newRow("probe refused") << QStringList {"probe", "--tcp", refused} << 1 << "cannot connect";
        QTest::newRow("no transport") << QStringList {"send", "<com>"} << 2 << "exactly one of";
        QTest::newRow("both transports")
            << QStringList {"send", "--serial", "x", "--tcp", "h:1", "<com>"} << 2 << "exactly one of";
        QTest::newRow("bad host:port")
            << QStringList {"send", "--tcp", "localhost", "<com>"} << 2 << "HOST:PORT";
        QTest::newRow("bad mode") << QStringList {"send", "--tcp", "h:1", "--mode", "x", "<com>"} << 2
                                  << "--mode";
        QTest::newRow("bad pause") << QStringList {"send", "--tcp", "h:1", "pause:x"} << 2 << "pause:MS";
        QTest::newRow("hex gives nothing")
            << QStringList {"send", "--tcp", "h:1", "--hex", "abc"} << 2 << "\"abc\" is not a hex byte";
        QTest::newRow("no items") << QStringList {"send", "--tcp", "h:1"} << 2 << "nothing to send";
        QTest::newRow("frame extra") << QStringList {"frame", "x"} << 2 << "unexpected";
    }
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const TestUtil::RunResult r = TestUtil::Run(TestUtil::Program("wallctl"),
                                                    QStringList {"--data-dir", m_dir.path()} + args, 20000);
        QCOMPARE(r.exitCode, exitCode);
        const QStringList lines = QString::fromUtf8(r.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The message must appear on the first stderr line, whatever follows it.
        QVERIFY2(!lines.isEmpty() && lines.first().contains(message), r.err.constData());
        // A failure is one line; a usage error adds the short usage and where to read more.
        if (exitCode == 1)
            QCOMPARE(lines.size(), 1);
        else
            QCOMPARE(lines.last(), QStringLiteral("Try 'wallctl --help' for more information."));
    }

    void probeSummarises()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QByteArray got;
        // On each readyRead the new bytes are appended to got, and every command now held is
        // answered and replaced with *, so it is answered only once.
        connect(&server, &QTcpServer::newConnection, this, [&] {
            QTcpSocket *s = server.nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, s, [&got, s] {
                got += s->readAll();
                auto answer = [&](const char *cmd, const QByteArray &reply) {
                    if (got.contains(cmd)) {
                        got.replace(cmd, "*");
                        s->write(reply);
                    }
                };
                answer("<com>", "<com,1>");
                // Two replies arrive in one write: the good readcard gives the card summary, and
                // "<readcard,bad>" is printed raw as a recv line.
                answer("<readcard>", "<readcard,1,3,1_1,1,1_2,0><readcard,bad>");
                answer("<readconfig>", "<readconfig,1,4,3,0>");
                answer("<win_sync>", "<win_sync,2,1_1,0,0,1920,1080>");
            });
        });
        QProcess p;
        start(p,
              {"probe", "--tcp", QStringLiteral("127.0.0.1:%1").arg(server.serverPort()), "--listen", "0.3"});
        QTRY_COMPARE_WITH_TIMEOUT(p.state(), QProcess::NotRunning, 10000);
        QCOMPARE(p.exitCode(), 0);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(out.startsWith("recv:<com,1>\n"), qPrintable(out));
        QVERIFY(out.contains("recv:<readcard,bad>\n"));
        // The reply 1,3,1_1,1,1_2,0 reads as one card of type 3 with port 1_1 at signal 1 and port
        // 1_2 at signal 0.
        QVERIFY(out.contains("cards: 1\n  card 1 type 3: port 1_1 signal 1, port 1_2 signal 0\n"));
        QVERIFY(out.contains("wall: 3 rows, 4 columns\n"));
        QVERIFY(out.contains("windows: 1\n  window 2: source 1_1 at 0,0 size 1920x1080\n"));
        // "<res_get>" is asked for even though nobody interprets its answer.
        QCOMPARE(got, QByteArray("***<res_get>*"));
    }

    void probeTimesOut_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("message");
        QTest::newRow("Chinese locale") << "zh_CN.UTF-8" << QStringLiteral("处理器连接超时，请检查配置");
        QTest::newRow("English locale")
            << "en_US.UTF-8" << QStringLiteral("the processor did not answer within 2 s");
    }
    void probeTimesOut()
    {
        QFETCH(QString, lang);
        QFETCH(QString, message);
        // An empty answer makes a device that takes input but never replies.
        EchoDevice silent(QByteArray {});
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // These variables take precedence over LANG for messages, so they are removed to let LANG
        // alone pick the language.
        for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("LANG"), lang);
        p.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        start(p, {"probe", "--tcp", silent.target()});
        QTRY_COMPARE_WITH_TIMEOUT(p.state(), QProcess::NotRunning, 10000);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        // At least 2 s must pass before the timeout is reported, the wait the English message
        // names.
        QVERIFY2(clock.elapsed() >= 2000,
                 qPrintable(QStringLiteral("%1 ms: %2").arg(clock.elapsed()).arg(err)));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(err.contains(message), qPrintable(err));
    }

    void frame_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output");
        // The same stream is fed under both rules; text outside <...> is dropped in both cases.
        const QByteArray stream = "xy<com,1>zwEDID OK<a>b>";
        // Under the serial rules, the bare "EDID OK" also counts as a line and is shown in lower
        // case; the socket rules drop it. In "<a>b>", the trailing "b>" is dropped.
        QTest::newRow("serial rules")
            << QStringList {"frame"} << stream << QByteArray("<com,1>\nedid ok\n<a>\n");
        QTest::newRow("socket rules")
            << QStringList {"frame", "--tcp"} << stream << QByteArray("<com,1>\n<a>\n");
        // A reply cannot move the cursor, clear the terminal or start a line of its own.
        QTest::newRow("escape codes shown escaped")
            << QStringList {"frame", "--tcp"} << QByteArray("<com,\x1b[2J\x1b]0;t\x07\x7f>")
            << QByteArray("<com,\\x1b[2J\\x1b]0;t\\x07\\x7f>\n");
        // CR and LF inside a reply are escaped, so the reply stays on one output line.
        QTest::newRow("a line break inside a reply")
            << QStringList {"frame"} << QByteArray("<a\r\n2026 forged>")
            << QByteArray("<a\\r\\n2026 forged>\n");
    }
    void frame()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, output);
        // The stream goes in as the run's input, and frame prints each reply it finds in it.
        const TestUtil::RunResult r = TestUtil::Run(
            TestUtil::Program("wallctl"), QStringList {"--data-dir", m_dir.path()} + args, 20000, input);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, output);
    }
};

QTEST_GUILESS_MAIN(TestWallctlLink)
#include "tst_wallctl_link.moc"
