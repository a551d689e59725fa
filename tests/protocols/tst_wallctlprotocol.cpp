/*
 * Runs the wallctl command-line program as a separate process and checks its output and exit
 * codes. Each test gets a new data folder below one temporary folder. The expand command prints
 * one line per packet, as blank-separated lower-case hex for screens or the raw text for matrices.
 * Usage errors exit with 2 and print to stderr, while refused protocol operations exit with 1. The
 * sample protocols such as TEMB are checked by rebuilding the D5 frame layout from the expanded
 * bytes.
 */
#include "common/TestUtil.h"

#include <QtTest>

// wallctl's protocol and expand commands, run as a user runs them, each in a fresh data folder
// (seeded with the sample protocols).
class TestWallctlProtocol : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Data folder for the current test, set fresh by init and passed to every run.
    QString m_data;

    TestUtil::RunResult wallctl(const QStringList &args)
    {
        // Every run is given --data-dir, so wallctl reads and writes only the folder set by the
        // current init.
        return TestUtil::Run(TestUtil::Program(QStringLiteral("wallctl")),
                             QStringList {QStringLiteral("--data-dir"), m_data} + args);
    }

private slots:
    void init()
    {
        // QTest calls init before every data row as well, and the static count gives each one a
        // new folder (data1, data2, ...). The folder is not created here, so wallctl must make it.
        static int n = 0;
        m_data = m_dir.filePath(QStringLiteral("data%1").arg(++n));
    }

    void expand_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("out");
        const QStringList example {"1", "4", "1", "1", "2", "2", "2", "2", "HDMI1"};
        // aa 01 04 and sum1 = af form the first line. rows gives bb 02 on the second.
        QTest::newRow("worked example")
            << (QStringList {"expand", "--template", "AA,1out,2out,sum1;BB,rows", "mix"} + example)
            << "aa 01 04 af\nbb 02\n";
        // The counter starts at 254 and moves once per repeat: fe, ff, 00. The two empty commands
        // make empty packets that are not printed.
        QTest::newRow("counter advances per expansion and wraps")
            << (QStringList {"expand", "--index", "254", "--repeat", "3", "--template", "index;;"} << "mix"
                                                                                                   << example)
            << "fe\nff\n00\n";
        // NEV sets the top bit: first screen 1 gives 81, and 2out0 is 4 - 1 = 3, giving 83.
        QTest::newRow("NEV factory")
            << (QStringList {"expand", "--factory", "NEV", "--template", "1out,2out0", "mix"} + example)
            << "81 83\n";
        // Link control 1 means matrix only, so the mix is filtered out and nothing is printed.
        QTest::newRow("screens filtered out")
            << (QStringList {"expand", "--link-ctrl", "1", "--template", "AA", "mix"} + example) << "";
        // rows 3 and cols 4: d5 + 03 + 04 = dc.
        QTest::newRow("open") << QStringList {"expand", "--template", "D5,rows,cols,sum1", "open", "3",
                                              "4",      "9600"}
                              << "d5 03 04 dc\n";
        QTest::newRow("screen plan") << QStringList {"expand", "--template", "A0,num", "plan", "save", "12"}
                                     << "a0 0c\n";
        // The input is given as the source name HDMI3, whose trailing number 3 fills [IN] as 03.
        QTest::newRow("matrix change, input from a source name")
            << QStringList {"expand", "--template", "[IN]V[OUT].", "matrix-change", "0", "HDMI3", "7", "1"}
            << "03V07.\n";
        QTest::newRow("matrix filtered out")
            << QStringList {"expand", "--link-ctrl", "2", "--template", "X", "matrix-clear-all", "0"} << "";
        QTest::newRow("matrix plan")
            << QStringList {"expand", "--template", "[ID1]R[NO].", "matrix-plan", "recall", "1", "5"}
            << "1R05.\n";
        // With --echo, the printed line is the echo text, whose trailing blank after each byte is
        // kept.
        QTest::newRow("echo lines") << (QStringList {"expand", "--echo", "--template", "AA,1out"} << "mix"
                                                                                                  << example)
                                    << "aa 01 \n";
    }
    void expand()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, out);
        const TestUtil::RunResult r = wallctl(args);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(QString::fromUtf8(r.out), out);
    }

    void expandAppliesPortMap()
    {
        QVERIFY(QDir().mkpath(m_data));
        // The [OutPortMapping] entry 3=12 maps output 3 to 12, so the change below prints V12 in
        // place of V03.
        QFile ini(m_data + "/LocalConfig.ini");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[OutPortMapping]\n3=12\n");
        ini.close();
        const TestUtil::RunResult r =
            wallctl({"expand", "--template", "[IN]V[OUT].", "matrix-change", "0", "2", "3", "0"});
        QCOMPARE(QString::fromUtf8(r.out), QStringLiteral("02V12.\n"));
    }

    void badUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no template") << QStringList {"expand", "mix", "1"};
        QTest::newRow("both sources")
            << QStringList {"expand", "--protocol", "A", "--template", "B", "matrix-clear-all", "0"};
        // mix needs nine operands (first, last, four corners, rows, cols, source), and only two
        // are given here.
        QTest::newRow("missing argument") << QStringList {"expand", "--template", "AA", "mix", "1", "4"};
        QTest::newRow("not a number") << QStringList {"expand", "--template", "AA", "open", "two", "2"};
        QTest::newRow("unknown operation") << QStringList {"expand", "--template", "AA", "blend"};
        QTest::newRow("unknown option") << QStringList {"protocol", "new", "X", "--colour", "red"};
    }
    void badUsage()
    {
        QFETCH(QStringList, args);
        const TestUtil::RunResult r = wallctl(args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY(!r.err.isEmpty());
    }

    void protocolLifecycle()
    {
        TestUtil::RunResult r = wallctl({"protocol", "new", "--matrix", "Mine", "--factory",
                                         QStringLiteral("矩阵厂"), "--change", "  [IN]V[OUT].&  "});
        QCOMPARE(r.exitCode, 0);
        r = wallctl({"protocol", "new", "--matrix", "Mine"});
        // new refuses a name that already exists, with exit 1, which is unlike the usage errors
        // that exit 2.
        QCOMPARE(r.exitCode, 1); // save-as rule: an existing name is refused
        r = wallctl({"protocol", "set", "--matrix", "Mine", "--clear-all", "All$."});
        QCOMPARE(r.exitCode, 0);
        r = wallctl({"protocol", "show", "--matrix", "Mine"});
        QCOMPARE(r.exitCode, 0);
        const QStringList lines = QString::fromUtf8(r.out).split('\n');
        QVERIFY(lines.contains(QStringLiteral("factory=矩阵厂")));
        QVERIFY(lines.contains(QStringLiteral("change=[IN]V[OUT].&")));
        QVERIFY(lines.contains(QStringLiteral("clear_all=All$.")));

        const QString target = m_dir.filePath("export");
        QVERIFY(QDir().mkpath(target));
        r = wallctl({"protocol", "export", "--matrix", "Mine", target});
        QCOMPARE(r.exitCode, 0);
        // The export must be a byte-for-byte copy of the stored Mine.data.
        QFile a(m_data + "/ProtocolMatrix/Mine.data"), b(target + "/Mine.data");
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QCOMPARE(b.readAll(), a.readAll());

        r = wallctl({"protocol", "set", "Missing", "--factory", "x"});
        QCOMPARE(r.exitCode, 1);
        // A name with path parts is refused, with a message, and no file appears outside the
        // protocol folder.
        r = wallctl({"protocol", "new", "../../escape", "--factory", "x"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains("protocol name cannot"));
        QVERIFY(!QFileInfo::exists(m_dir.filePath("escape.data")));
    }

    // The seeded screen protocol speaks the default D5 frame: address bytes are
    // (column + 1) * 16 + (row + 1), the input code that of the source type.
    void seededTembProtocol_data()
    {
        QTest::addColumn<int>("col1");
        QTest::addColumn<int>("row1");
        QTest::addColumn<int>("col2");
        QTest::addColumn<int>("row2");
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("inputCode");
        QTest::newRow("one screen, HDMI") << 0 << 0 << 0 << 0 << "HDMI1" << 5;
        QTest::newRow("rectangle, VGA") << 1 << 0 << 2 << 1 << "VGA3" << 2;
        QTest::newRow("rectangle, DVI") << 0 << 1 << 3 << 2 << "DVI2" << 3;
    }
    void seededTembProtocol()
    {
        QFETCH(int, col1);
        QFETCH(int, row1);
        QFETCH(int, col2);
        QFETCH(int, row2);
        QFETCH(QString, source);
        QFETCH(int, inputCode);
        // The wall is 3 rows by 4 columns. Screen numbers count row by row from 1: for col 1, row
        // 0 the first is 0*4 + 1 + 1 = 2.
        const int cols = 4;
        const int first = row1 * cols + col1 + 1, last = row2 * cols + col2 + 1;
        const TestUtil::RunResult r =
            wallctl({"expand", "--protocol", "TEMB", "mix", QString::number(first), QString::number(last),
                     QString::number(col1 + 1), QString::number(row1 + 1), QString::number(col2 + 1),
                     QString::number(row2 + 1), "3", QString::number(cols), source});
        QCOMPARE(r.exitCode, 0);
        const QStringList packets = QString::fromUtf8(r.out).trimmed().split('\n');
        QVERIFY(!packets.isEmpty());
        // Coordinates count from 1 in the address. For col 1, row 0 the address is 2*16 + 1 =
        // 0x21, and for col 2, row 1 it is 3*16 + 2 = 0x32.
        const int a1 = (col1 + 1) * 16 + (row1 + 1), a2 = (col2 + 1) * 16 + (row2 + 1);
        bool sawInput = false;
        for (const QString &p : packets) {
            const QByteArray bytes = QByteArray::fromHex(p.toLatin1());
            // Each frame is six bytes: D5, first address, last address, function, value, then AA.
            QCOMPARE(bytes.size(), 6);
            QCOMPARE(quint8(bytes[0]), quint8(0xD5));
            QCOMPARE(quint8(bytes[1]), quint8(a1));
            QCOMPARE(quint8(bytes[2]), quint8(a2));
            QCOMPARE(quint8(bytes[5]), quint8(0xAA));
            // Only the frame with function 0x21 carries the input code. The other frames are
            // checked for layout alone, and at least one must carry the input.
            if (quint8(bytes[3]) == 0x21) { // the input-select function of the single-screen frame
                QCOMPARE(int(quint8(bytes[4])), inputCode);
                sawInput = true;
            }
        }
        QVERIFY(sawInput);
    }

    void seededProtocolsAreListedAndSpeakTheirForms()
    {
        TestUtil::RunResult r = wallctl({"protocol", "list"});
        QVERIFY(QString::fromUtf8(r.out).split('\n').contains("TEMB"));
        r = wallctl({"protocol", "show", "TEMB"});
        QVERIFY(r.out.contains("factory=TEMB\n"));
        r = wallctl({"protocol", "list", "--matrix"});
        const QString matrix = QString::fromUtf8(r.out).trimmed();
        QVERIFY(!matrix.isEmpty());
        // The common text matrix form "NNVMM." for a switch.
        r = wallctl(
            {"expand", "--protocol", matrix.split('\n').first(), "matrix-change", "0", "VGA7", "12", "0"});
        QCOMPARE(QString::fromUtf8(r.out), QStringLiteral("07V12.\n"));
        // Power frames go out as D5 frames too.
        r = wallctl({"expand", "--protocol", "TEMB", "open", "2", "2"});
        QVERIFY(r.out.startsWith("d5 "));
        QVERIFY(r.out.endsWith(" aa\n"));
    }
};

QTEST_GUILESS_MAIN(TestWallctlProtocol)
#include "tst_wallctlprotocol.moc"
