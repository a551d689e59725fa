// wallctl screen and wallctl clock as an installer runs them, each case in a fresh data folder.
#include "common/TestUtil.h"

#include <QtTest>

// Each case runs the wallctl program as a separate process against its own data folder. It checks
// the exit code, standard output and standard error.
class TstWallctlScreen : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The case's data folder, a fresh subfolder of m_dir, passed as --data-dir on every run.
    QString m_data;

    // Runs wallctl with --data-dir placed before the given arguments, so no call reads or writes
    // settings outside the case's folder.
    TestUtil::RunResult wallctl(const QStringList &args)
    {
        return TestUtil::Run(TestUtil::Program(QStringLiteral("wallctl")),
                             QStringList {QStringLiteral("--data-dir"), m_data} + args);
    }

private slots:
    void init()
    {
        // The counter lasts across cases, so each init gets a new folder name (data1, data2, and
        // so on) inside the one temporary directory. No case sees another's settings.
        static int n = 0;
        m_data = m_dir.filePath(QStringLiteral("data%1").arg(++n));
        // The active screen protocol, and a wall of 2 rows and 3 columns.
        for (const QStringList &set : {QStringList {"Mix_Protocol/Name", "TEMB"},
                                       QStringList {"Mix_Main/Row", "2"}, QStringList {"Mix_Main/Col", "3"}})
            QCOMPARE(wallctl(QStringList {QStringLiteral("config"), QStringLiteral("set")} + set).exitCode,
                     0);
    }

    void printsFrames_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("out");
        // Row 2 and column 3 are packed into one byte, 0x23, with the row in the high nibble.
        QTest::newRow("TEMB id config")
            << QStringList {"screen", "id", "config", "--id1", "1", "--id2", "2", "--row", "2", "--col", "3"}
            << "d5 01 02 fe 23 fd\n";
        // No wall size is given on the command line: the 02 and 03 come from the wall that init
        // stored.
        QTest::newRow("RU query carries the wall size")
            << QStringList {"screen", "--protocol", "RU", "id", "query"}
            << "f5 b5 00 00 00 00 04 02 03 00 00 00 00 00 b3\n";
        // Row 2, column 1 on the stored 3-column wall gives position (2 - 1) * 3 + 1 = 4, followed
        // by 03 columns and 02 rows.
        QTest::newRow("NEV uses the wall's columns")
            << QStringList {"screen", "--protocol", "NEV", "id",    "config", "--id1",
                            "1",      "--row",      "2",   "--col", "1"}
            << "eb fd 20 13 00 00 01 04 03 02 da\n";
        // --area is X1,Y1,X2,Y2 with the column in the high nibble, so 1,1,3,2 gives 11 then 32.
        // The value 228 is sent as 0xE4.
        QTest::newRow("frame, columns and rows from 1")
            << QStringList {"screen", "frame", "--area", "1,1,3,2", "228", "1"} << "d5 11 32 e4 01 aa\n";
        // The setting is chosen by its name, and the area 2,2,2,2 gives 22 22.
        QTest::newRow("named advanced setting")
            << QStringList {"screen", "advanced", "fan-off", "--area", "2,2,2,2"} << "d5 22 22 76 02 aa\n";
        QTest::newRow("colour step") << QStringList {"screen", "picture", "colour-minus", "--colour",
                                                     "gray",   "--area",  "1,1,1,1"}
                                     << "d5 11 11 94 00 aa\n";
        QTest::newRow("subtitle setting")
            << QStringList {"screen", "subtitle-setting", "size-big", "--area", "1,1,2,2"}
            << "d5 11 22 62 02 aa\n";
        // Two characters give two frames. In the first, A and B appear as 41 00 and 42 00, each
        // character taking two bytes.
        QTest::newRow("subtitle AB") << QStringList {"screen", "subtitle", "AB"}
                                     << "37 00 41 00 42 00 00 00 00 00 00 00 00 00 83\n"
                                        "37 ff 83 00 00 00 00 00 00 00 00 00 04 00 86\n";
        // An empty subtitle still produces one frame.
        QTest::newRow("empty subtitle")
            << QStringList {"screen", "subtitle", ""} << "37 ff 00 00 00 00 00 00 00 00 00 00 00 00 ff\n";
        // The pauses between frames are printed as lines of their own, in order: 500 ms, then 6000
        // ms.
        QTest::newRow("upgrade with its pauses")
            << QStringList {"screen", "upgrade", "--area", "1,1,1,1", "--yes"}
            << "d5 11 11 c0 00 aa\npause 500 ms\nd5 11 11 c0 01 aa\npause 6000 ms\nd5 11 11 c0 02 aa\n";
        // sync prints the same bytes as TEMB's close command.
        QTest::newRow("sync") << QStringList {"screen", "sync"} << "d5 55 55 55 ff 55\n";
    }

    void printsFrames()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, out);
        const TestUtil::RunResult r = wallctl(args);
        // The program's stderr is shown if the run fails.
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QCOMPARE(QString::fromUtf8(r.out), out);
    }

    void refuses_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("unsupported protocol")
            << QStringList {"screen", "--protocol", "ACME", "id", "build"} << 1
            << "ID setting for this manufacturer screen is not currently supported";
        QTest::newRow("ZP length") << QStringList {"screen", "--protocol", "ZP", "id",    "config", "--id1",
                                                   "12345",  "--row",      "1",  "--col", "1"}
                                   << 2 << "地址码错误，地址码为6位数字";
        QTest::newRow("VOQ serial too wide")
            << QStringList {"screen", "--protocol", "VOQ", "id",    "config", "--id1",
                            "65536",  "--row",      "1",   "--col", "1"}
            << 2 << "0..65535";
        // 61 characters is one over the limit of 60.
        QTest::newRow("subtitle of 61 characters")
            << QStringList {"screen", "subtitle", QString(61, QLatin1Char('x'))} << 1 << "at most 60";
        // A line break is refused, and the message names it by its code point.
        QTest::newRow("subtitle of two lines") << QStringList {"screen", "subtitle", "A\nB"} << 1 << "U+000A";
        // The emoji is one surrogate pair in UTF-16, which is two QString units. So the count is
        // 59 + 2 = 61 characters, one over 60.
        QTest::newRow("subtitle of 59 x and an emoji")
            << QStringList {"screen", "subtitle",
                            QString(59, QLatin1Char('x')) + QString::fromUtf8("\xF0\x9F\x98\x80")}
            << 1 << "61 characters";
        // The upgrade is only sent with --yes; without it, nothing is printed.
        QTest::newRow("upgrade without --yes")
            << QStringList {"screen", "upgrade", "--area", "1,1,1,1"} << 2 << "--yes";
        // Area values stop at 15. The message names the field and quotes the value.
        QTest::newRow("area past 15")
            << QStringList {"screen", "frame", "--area", "1,1,16,1", "49", "1"} << 2 << "X2 \"16\"";
        // The wall has 2 rows and 3 columns: a position past its edge is refused, naming it.
        QTest::newRow("NEV id column past the wall")
            << QStringList {"screen", "--protocol", "NEV", "id",    "config", "--id1",
                            "1",      "--row",      "1",   "--col", "4"}
            << 2 << "ScreenCol: \"4\" is not a number in the range 1..3";
        // Row 3 is one past the stored 2-row wall.
        QTest::newRow("TEMB id row past the wall")
            << QStringList {"screen", "id", "config", "--id1", "1", "--id2", "2", "--row", "3", "--col", "1"}
            << 2 << "ScreenRow: \"3\" is not a number in the range 1..2";
        // Areas are bounded by the stored wall too: column 4 and row 3 are each one past its edge.
        QTest::newRow("area column past the wall")
            << QStringList {"screen", "frame", "--area", "1,1,4,1", "49", "1"} << 2 << "X2 \"4\"";
        QTest::newRow("area row past the wall")
            << QStringList {"screen", "advanced", "fan-off", "--area", "1,3,1,3"} << 2 << "Y1 \"3\"";
        // Area rows and columns count from 1.
        QTest::newRow("area row 0") << QStringList {"screen", "frame", "--area", "1,1,1,0", "49", "1"} << 2
                                    << "Y2 \"0\"";
        // The start of an area may not lie past its end, and the message gives both numbers.
        QTest::newRow("area columns reversed")
            << QStringList {"screen", "frame", "--area", "3,1,2,1", "49", "1"} << 2 << "X1 3 is past X2 2";
        QTest::newRow("area rows reversed")
            << QStringList {"screen", "picture", "save", "--area", "1,2,1,1"} << 2 << "Y1 2 is past Y2 1";
        // An area needs all four values, and the message quotes the text as given.
        QTest::newRow("area of three values")
            << QStringList {"screen", "frame", "--area", "1,1,2", "49", "1"} << 2 << "\"1,1,2\"";
        // Picture commands are refused for VOQ with exit code 1.
        QTest::newRow("picture on another protocol")
            << QStringList {"screen", "--protocol", "VOQ", "picture", "save", "--area", "1,1,1,1"} << 1
            << "Image adjustment";
        // An unknown setting name gets a message that includes fan-auto among the names.
        QTest::newRow("unknown setting")
            << QStringList {"screen", "advanced", "turbo", "--area", "1,1,1,1"} << 2 << "fan-auto";
    }

    void refuses()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        const TestUtil::RunResult r = wallctl(args);
        QCOMPARE(r.exitCode, code);
        // A refused command prints nothing to standard output.
        QVERIFY(r.out.isEmpty());
        QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
    }

    void helpListsTheNames()
    {
        const TestUtil::RunResult r = wallctl({QStringLiteral("screen"), QStringLiteral("--help")});
        QCOMPARE(r.exitCode, 0);
        // Names from several setting groups must all appear in the help text.
        for (const char *name : {"lvds-8bit", "brightness-plus", "mode-rolling", "gray"})
            QVERIFY2(r.out.contains(name), name);
    }

    void clockLists()
    {
        // ClockTime3 is enabled with an open time but no close time is set, and the listing shows
        // it going off at 18:00:00.
        QCOMPARE(wallctl({"config", "set", "ClockTime3/Start", "1"}).exitCode, 0);
        QCOMPARE(wallctl({"config", "set", "ClockTime3/OpenTime", "07:30:00"}).exitCode, 0);
        QCOMPARE(wallctl({"config", "set", "ClockTime6/Start", "1"}).exitCode, 0);
        // A hand-edited time that does not parse; config set refuses it without --force.
        QCOMPARE(wallctl({"config", "set", "ClockTime6/OpenTime", "7:3"}).exitCode, 2);
        // --force stores the unparsable time anyway, so the listing has to cope with it.
        QCOMPARE(wallctl({"config", "set", "--force", "ClockTime6/OpenTime", "7:3"}).exitCode, 0);
        // Over the week, ClockTime3 turns on and off while ClockTime6 only turns off. Its bad open
        // time is reported on a line of its own after the events.
        const TestUtil::RunResult r =
            wallctl({"clock", "--from", "2026-12-14T00:00:00", "--until", "2026-12-20T23:59:59"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(QString::fromUtf8(r.out),
                 QStringLiteral("2026-12-16 07:30:00 on\n"
                                "2026-12-16 18:00:00 off\n"
                                "2026-12-19 18:00:00 off\n"
                                "ClockTime6 (Saturday) on time \"7:3\" is invalid: it "
                                "never fires\n"));
        // A --from value that is not a date and time is refused with exit code 2.
        QCOMPARE(wallctl({"clock", "--from", "yesterday"}).exitCode, 2);
    }

    // What the timer fires and what the listing prints are one list: a time at the day's last
    // second, at midnight, and two a second apart are all there.
    void clockListsEveryTime_data()
    {
        QTest::addColumn<QStringList>("settings"); // key=value
        QTest::addColumn<QString>("expected");
        QTest::newRow("off at 23:59:59") << QStringList {"ClockTime3/Start=1", "ClockTime3/OpenTime=08:00:00",
                                                         "ClockTime3/CloseTime=23:59:59"}
                                         << "2026-12-16 08:00:00 on\n2026-12-16 23:59:59 off\n";
        QTest::newRow("on at 00:00:00") << QStringList {"ClockTime4/Start=1", "ClockTime4/OpenTime=00:00:00",
                                                        "ClockTime4/CloseTime=12:00:00"}
                                        << "2026-12-17 00:00:00 on\n2026-12-17 12:00:00 off\n";
        QTest::newRow("a second apart") << QStringList {"ClockTime5/Start=1", "ClockTime5/OpenTime=08:00:00",
                                                        "ClockTime5/CloseTime=08:00:01"}
                                        << "2026-12-18 08:00:00 on\n2026-12-18 08:00:01 off\n";
    }
    void clockListsEveryTime()
    {
        QFETCH(QStringList, settings);
        QFETCH(QString, expected);
        // Each setting is split at its first '=' into key and value, and each config set must
        // succeed.
        for (const QString &kv : std::as_const(settings))
            QCOMPARE(wallctl({"config", "set", kv.section(QLatin1Char('='), 0, 0),
                              kv.section(QLatin1Char('='), 1)})
                         .exitCode,
                     0);
        // Each row enables a different ClockTime entry, so its events fall on a different day of
        // the same week.
        const TestUtil::RunResult r =
            wallctl({"clock", "--from", "2026-12-14T00:00:00", "--until", "2026-12-20T23:59:59"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(QString::fromUtf8(r.out), expected);
    }
};

// The test needs no GUI, since every case talks to wallctl through process runs.
QTEST_GUILESS_MAIN(TstWallctlScreen)
#include "tst_wallctlscreen.moc"
