/*
 * Checks that SerialLine::Parse turns the parity, stop-bit and flow-control texts into a
 * SerialLine, and that wallctl applies the same checks to its command-line options and its stored
 * settings. Parse returns an empty string on success, after which Describe() gives the short line.
 * On failure it returns the error text and must leave the target as it was. The command-line cases
 * run the real wallctl binary on a fresh temporary data directory, so each row starts from empty
 * settings.
 */
#include "common/TestUtil.h"

#include "link/SerialLine.h"

#include <QTemporaryDir>
#include <QtTest>

// Parity, stop bits and flow control: how the settings and the command line give them.
class TestSerialLine : public QObject
{
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QStringList>("texts"); // parity, stop bits, flow
        QTest::addColumn<QString>("line");      // Describe(), or the error
        // Empty texts fall back to the defaults, so they describe the same line as the stored
        // "none", "1", "none".
        QTest::newRow("defaults") << QStringList {"", "", ""} << "8N1, no flow control";
        QTest::newRow("as stored") << QStringList {"none", "1", "none"} << "8N1, no flow control";
        QTest::newRow("even, 2, hardware")
            << QStringList {"Even", "2", "hardware"} << "8E2, hardware flow control";
        // Case and surrounding blanks do not matter, so " odd " is accepted, and "XONXOFF" counts
        // as software flow control.
        QTest::newRow("odd, 1.5, software")
            << QStringList {" odd ", "1.5", "XONXOFF"} << "8O1.5, software flow control";
        QTest::newRow("mark") << QStringList {"mark", "1", "none"} << "8M1, no flow control";
        // The single letter "s" is enough for space parity, and "rtscts" is accepted as hardware
        // flow control.
        QTest::newRow("space") << QStringList {"s", "1", "rtscts"} << "8S1, hardware flow control";
        QTest::newRow("bad parity") << QStringList {"evn", "1", "none"}
                                    << "parity \"evn\" is not none, even, odd, mark or space";
        QTest::newRow("bad stop bits")
            << QStringList {"none", "3", "none"} << "stop bits \"3\" is not 1, 1.5 or 2";
        QTest::newRow("bad flow") << QStringList {"none", "1", "rts"}
                                  << "flow control \"rts\" is not none, hardware or software";
    }
    void parse()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, line);
        SerialLine parsed;
        parsed.parity = QSerialPort::OddParity; // a refused text leaves the target as it was
        // The texts go in as parity, stop bits, flow, the same order as in the data column.
        const QString error = SerialLine::Parse(texts[0], texts[1], texts[2], &parsed);
        if (error.isEmpty()) {
            QCOMPARE(parsed.Describe(), line);
        } else {
            QCOMPARE(error, line);
            // The target's parity was set to odd before the call, so any write to it before
            // refusing would show up here.
            QCOMPARE(parsed.parity, QSerialPort::OddParity);
        }
    }

    void wallctlTakesAndChecksTheLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("settingsLine"); // written to the settings first ("" none)
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Every row expects exit code 2: a refused line is a usage error, whether it came from an
        // option or from the settings file.
        QTest::newRow("bad option value")
            << QStringList {"send", "--serial", "/dev/null", "--parity", "x", "a"} << "" << 2
            << "parity \"x\" is not";
        // --flow is refused with --tcp even though "hardware" is a valid value.
        QTest::newRow("line options need serial")
            << QStringList {"send", "--tcp", "127.0.0.1:1", "--flow", "hardware", "a"} << "" << 2
            << "only apply to --serial";
        QTest::newRow("bad settings value")
            << QStringList {"send", "--serial", "/dev/null", "a"} << "Sercial/StopBits=7" << 2
            << "settings file: stop bits \"7\" is not 1, 1.5 or 2";
        // A valid --stop-bits option does not hide a bad stored flow-control value; the stored
        // value is still checked and named.
        QTest::newRow("a bad setting is refused with options too")
            << QStringList {"probe", "--serial", "/dev/null", "--stop-bits", "2"} << "Sercial/FlowControl=on"
            << 2 << "settings file: flow control \"on\"";
    }
    void wallctlTakesAndChecksTheLine()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, settingsLine);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString wallctl = TestUtil::Program(QStringLiteral("wallctl"));
        if (!settingsLine.isEmpty()) {
            // As a hand edit would leave it: config set itself refuses these values.
            const QStringList kv = settingsLine.split(QLatin1Char('='));
            QCOMPARE(
                TestUtil::Run(wallctl, {"--data-dir", dir.path(), "config", "set", "--force", kv[0], kv[1]})
                    .exitCode,
                0);
        }
        const TestUtil::RunResult r = TestUtil::Run(wallctl, QStringList {"--data-dir", dir.path()} + args);
        QCOMPARE(r.exitCode, exitCode);
        // Only a substring of stderr is compared, so the message may carry more text; the whole
        // stderr is printed if the check fails.
        QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
    }

    void settingsListTheLineWithItsDefaults()
    {
        QTemporaryDir dir;
        const TestUtil::RunResult r =
            TestUtil::Run(TestUtil::Program(QStringLiteral("wallctl")), {"--data-dir", dir.path(), "config"});
        QCOMPARE(r.exitCode, 0);
        // The data dir is fresh and has no stored values, so these lines show that the listing
        // fills in the defaults.
        for (const char *line : {"Sercial/Parity=none", "Sercial/StopBits=1", "Sercial/FlowControl=none"})
            QVERIFY2(r.out.contains(line), r.out.constData());
    }
};

QTEST_GUILESS_MAIN(TestSerialLine)
#include "tst_serialline.moc"
