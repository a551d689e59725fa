/*
 * Runs the wallctl command-line tool against a temporary data folder and checks how it parses
 * typed bytes and screen numbers. Each case builds an argument list, runs the tool and inspects
 * its exit code and output. The send cases put a local QTcpServer behind --tcp, so they can also
 * see whether anything was connected or written.
 */
#include "common/TestUtil.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

// wallctl reads typed bytes and screen numbers as strictly as the console: a line with a bad
// piece is refused whole, naming the piece, before anything is connected or sent.
class TestWallctlTyped : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Prepends --data-dir with the test's temporary folder so wallctl reads and writes nothing
    // outside it; the caller supplies the command and its arguments.
    TestUtil::RunResult wallctl(const QStringList &args)
    {
        return TestUtil::Run(TestUtil::Program(QStringLiteral("wallctl")),
                             QStringList {QStringLiteral("--data-dir"), m_dir.path()} + args);
    }

private slots:
    // Each row gives the byte arguments that follow the link options and the piece, in double
    // quotes, that the refusal must name. Good pieces come before the bad one (0a 0b, 1, 7), so
    // the rows show that the whole line is refused and not just the rest after the fault.
    void sendRefusesBadPieces_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("named");
        QTest::newRow("hex: bad digit") << QStringList {"--hex", "0a 0b", "1z 00"} << "\"1z\"";
        QTest::newRow("hex: 0x prefix") << QStringList {"--hex", "0x0b"} << "\"0x0b\"";
        QTest::newRow("hex: three digits") << QStringList {"--hex", "01 123"} << "\"123\"";
        QTest::newRow("dec: above a byte") << QStringList {"--dec", "1 256"} << "\"256\"";
        QTest::newRow("dec: junk") << QStringList {"--dec", "12a"} << "\"12a\"";
        QTest::newRow("dec: negative") << QStringList {"--dec", "7", "-1"} << "\"-1\"";
    }
    void sendRefusesBadPieces()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, named);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const TestUtil::RunResult r =
            wallctl(QStringList {"send", "--mode", "control", "--listen", "0", "--tcp",
                                 QStringLiteral("127.0.0.1:%1").arg(server.serverPort())} +
                    items);
        QVERIFY(r.exitCode != 0);
        QVERIFY2(QString::fromUtf8(r.err).contains(named), r.err.constData());
        // Refused before the link was opened: nobody connected, nothing was sent.
        QVERIFY(!server.waitForNewConnection(100));
    }

    void sendGoodBytes()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QByteArray got;
        connect(&server, &QTcpServer::newConnection, this, [&] {
            QTcpSocket *s = server.nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, this, [&got, s] { got += s->readAll(); });
        });
        // Started with QProcess instead of the wallctl helper, so the test's event loop keeps
        // running to accept the connection and collect bytes while the tool sends.
        QProcess p;
        p.start(TestUtil::Program(QStringLiteral("wallctl")),
                {"--data-dir", m_dir.path(), "send", "--mode", "control", "--listen", "0.2", "--tcp",
                 QStringLiteral("127.0.0.1:%1").arg(server.serverPort()), "--dec", "1  255", "007"});
        // Decimal pieces may be split over arguments, separated by several spaces and carry
        // leading zeros: "1  255" and "007" give 0x01 0xff 0x07. QTRY_COMPARE_WITH_TIMEOUT spins
        // the event loop until the three bytes arrive or ten seconds pass.
        QTRY_COMPARE_WITH_TIMEOUT(got, QByteArray("\x01\xff\x07", 3), 10000);
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 0);
    }

    void expandRefusesNevScreensAbove127()
    {
        // mid(1) drops the first entry of tail and the screen number under test takes its place,
        // so both runs pass the same eight remaining arguments.
        const QStringList tail {"1", "1", "1", "1", "1", "1", "12", "12", "HDMI1"};
        TestUtil::RunResult r = wallctl(
            QStringList {"expand", "--factory", "NEV", "--template", "AA,1out", "mix", "128"} + tail.mid(1));
        // 128 is refused whole: exit code 1, the number named on stderr and nothing written to
        // stdout.
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(QString::fromUtf8(r.err).contains(QLatin1String("128")), r.err.constData());
        QVERIFY(r.out.isEmpty());
        r = wallctl(QStringList {"expand", "--factory", "NEV", "--template", "AA,1out", "mix", "127"} +
                    tail.mid(1));
        // 127 is accepted; with the AA,1out template the output is aa then ff, which is 127 plus
        // the 128 that NEV adds to output numbers.
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray("aa ff\n"));
    }
};

QTEST_GUILESS_MAIN(TestWallctlTyped)
#include "tst_wallctltyped.moc"
