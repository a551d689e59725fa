/*
 * Runs the built wallconsole as a separate process through QProcess and TestUtil and checks what
 * it leaves in a temporary folder given with --data-dir: crash reports under Dump, logs under Log,
 * screenshots, seeded pictures and the settings file. Crash cases start it with --crash-for-test
 * or send it SIGSEGV with kill, read the report and the log, then start it twice more to check the
 * one-time crash notice. GUI cases wait for the --screenshot file to appear as the sign that the
 * window is up, then kill the process. Option cases run it without a display or with bad arguments
 * and check its output and exit code.
 */
#include "common/TestUtil.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {
// A failed QVERIFY here returns from this helper only, but the running check is still marked
// failed.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file gives an empty array, so the checks that follow fail and print
    // the empty text.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// The console as a process: started from elsewhere, with broken files, and crashing on purpose.
class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void crashReport_data()
    {
        QTest::addColumn<bool>("dumpFolder");
        QTest::newRow("Dump folder present") << true;
        QTest::newRow("Dump folder missing: made at start") << false;
    }
    void crashReport()
    {
        QFETCH(bool, dumpFolder);
        QTemporaryDir data;
        // Only one row makes Dump beforehand; the other row shows that the program creates it.
        if (dumpFolder)
            QVERIFY(QDir(data.path()).mkdir(QStringLiteral("Dump")));
        QProcess console;
        console.start(TestUtil::Program(QStringLiteral("wallconsole")),
                      {QStringLiteral("--data-dir"), data.path(), QStringLiteral("--crash-for-test")});
        // The crash should end the process quickly, and 20 s bounds the wait if it hangs instead.
        QVERIFY(console.waitForFinished(20000));
        // The signal itself ends the process, as the shell and systemd-coredump expect.
        QCOMPARE(console.exitStatus(), QProcess::CrashExit);
        // For a crash exit, the exit code here carries the signal number, so this shows that
        // SIGSEGV ended the process.
        QCOMPARE(console.exitCode(), int(SIGSEGV));
        const QStringList dumps = QDir(data.path() + QStringLiteral("/Dump")).entryList(QDir::Files);
        // Exactly one report: the crash writes a single file, and the folder starts empty or
        // absent.
        QCOMPARE(dumps.size(), 1);
        // The name must be Dump_, eight digits, an underscore, six digits and .dmp, with nothing
        // before or after.
        QVERIFY2(QRegularExpression(QStringLiteral("^Dump_\\d{8}_\\d{6}\\.dmp$")).match(dumps[0]).hasMatch(),
                 qPrintable(dumps[0]));
        // The stderr message and the later notices name the canonical path, so the expected path
        // is built the same way.
        const QString path = QDir(data.path()).canonicalPath() + QStringLiteral("/Dump/") + dumps[0];
        const QByteArray err = console.readAllStandardError();
        QVERIFY2(err.contains("wallconsole: crashed (SIGSEGV); crash report written to " + path.toUtf8()),
                 err.constData());
        const QByteArray report = readFile(path);
        // WALL_VERSION is pasted into the literal, so it must be a string literal defined for the
        // build.
        QVERIFY2(report.startsWith("Crash report\nversion: " WALL_VERSION "\nprogram: wallconsole\n"),
                 report.constData());
        // The build id lets scripts/symbolize.sh find the program with symbols of this build.
        QVERIFY2(
            QRegularExpression(QStringLiteral("\nbuild id: [0-9a-f]{16,64}\nload address: 0x[0-9a-f]+\n"))
                .match(QString::fromLatin1(report))
                .hasMatch(),
            report.constData());
        // A deliberate crash reports fault address zero; killedFromOutside checks that this line
        // is absent when the signal comes from outside.
        QVERIFY2(report.contains("\nsignal: 11 (SIGSEGV)\naddress: 0x0\nbacktrace:\n"), report.constData());
        // The start went into the log before the crash.
        const QStringList logs = QDir(data.path() + QStringLiteral("/Log"))
                                     .entryList({QStringLiteral("console-*.log")}, QDir::Files);
        // One log file means one start so far, and the later starts are read from the same
        // logs[0], so they must append to it.
        QCOMPARE(logs.size(), 1);
        const QByteArray log = readFile(data.path() + QStringLiteral("/Log/") + logs[0]);
        QVERIFY2(log.contains(" info wall.app: wallconsole " WALL_VERSION " started; data folder "),
                 log.constData());

        // The next start says so, once, naming the report; the one after is silent.
        for (int start = 0; start < 2; ++start) {
            QProcess again;
            // Each later start must write a screenshot; once it exists the start has had its
            // chance to print the notice, and the process is then killed because it keeps running.
            again.start(TestUtil::Program(QStringLiteral("wallconsole")),
                        {QStringLiteral("--data-dir"), data.path(), QStringLiteral("--screenshot"),
                         data.path() + QStringLiteral("/shot%1.png").arg(start),
                         QStringLiteral("--screenshot-delay"), QStringLiteral("50")});
            QTRY_VERIFY_WITH_TIMEOUT(
                QFileInfo::exists(data.path() + QStringLiteral("/shot%1.png").arg(start)), 20000);
            again.kill();
            again.waitForFinished();
            const QByteArray againErr = again.readAllStandardError();
            const QByteArray notice = "wallconsole: the last run crashed; its report is " + path.toUtf8();
            // The notice must be present on the first restart and absent on the second.
            QVERIFY2(againErr.contains(notice) == (start == 0), againErr.constData());
        }
        const QByteArray log2 = readFile(data.path() + QStringLiteral("/Log/") + logs[0]);
        // Across both restarts the warning is logged exactly once.
        QCOMPARE(log2.count("warning wall.app: the last run crashed; report " + path.toUtf8()), 1);
    }

    // A signal sent from outside is no fault of the program: the report names the sender and
    // claims no faulting address.
    void killedFromOutside()
    {
        QTemporaryDir data;
        QProcess console;
        console.start(TestUtil::Program(QStringLiteral("wallconsole")),
                      {QStringLiteral("--data-dir"), data.path(), QStringLiteral("--screenshot"),
                       data.path() + QStringLiteral("/up.png"), QStringLiteral("--screenshot-delay"),
                       QStringLiteral("50")});
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(data.path() + QStringLiteral("/up.png")), 20000);
        // This process sends the signal itself, so the report must name this process's pid and the
        // current uid.
        QCOMPARE(::kill(pid_t(console.processId()), SIGSEGV), 0);
        QVERIFY(console.waitForFinished(20000));
        QCOMPARE(console.exitStatus(), QProcess::CrashExit);
        const QStringList dumps = QDir(data.path() + QStringLiteral("/Dump")).entryList(QDir::Files);
        QCOMPARE(dumps.size(), 1);
        const QByteArray report = readFile(data.path() + QStringLiteral("/Dump/") + dumps[0]);
        QVERIFY2(
            report.contains(QStringLiteral("\nsignal: 11 (SIGSEGV)\nsent by: process %1 of user %2 (kill)")
                                .arg(QCoreApplication::applicationPid())
                                .arg(getuid())
                                .toUtf8()),
            report.constData());
        // An outside signal claims no fault address, so the zero address must not appear.
        QVERIFY2(!report.contains("address: 0x0"), report.constData());
    }

    void symbolizeNamesTheCrashingFunction()
    {
        QTemporaryDir data;
        QProcess console;
        console.start(TestUtil::Program(QStringLiteral("wallconsole")),
                      {QStringLiteral("--data-dir"), data.path(), QStringLiteral("--crash-for-test")});
        QVERIFY(console.waitForFinished(20000));
        const QStringList dumps = QDir(data.path() + QStringLiteral("/Dump")).entryList(QDir::Files);
        QCOMPARE(dumps.size(), 1);
        // symbolize.sh gets the report and the build folder, and 60 s allows for symbol lookup.
        const TestUtil::RunResult r = TestUtil::Run(
            QStringLiteral(WALL_SOURCE_DIR "/scripts/symbolize.sh"),
            {data.path() + QStringLiteral("/Dump/") + dumps[0], QStringLiteral(WALL_BIN_DIR)}, 60000);
        QCOMPARE(r.exitCode, 0);
        // The names must resolve to the crashing function and its caller in ConsoleApp, which
        // shows the build id and load address led to the right binary.
        QVERIFY2(r.out.contains("CrashHandler::CrashForTest() at "), r.out.constData());
        QVERIFY2(r.out.contains("ConsoleApp::Run("), r.out.constData());
    }

    // --help and --version come before the GUI application, so they work without a display.
    void helpAndVersionNeedNoDisplay_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("--help") << "--help" << QByteArray("Usage: ");
        QTest::newRow("--version") << "--version" << QByteArray("wallconsole " WALL_VERSION "\n");
    }
    void helpAndVersionNeedNoDisplay()
    {
        QFETCH(QString, option);
        QFETCH(QByteArray, start);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Every variable a GUI platform could use is removed, so any attempt to open a window
        // would fail before output.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(name));
        p.setProcessEnvironment(env);
        p.start(TestUtil::Program(QStringLiteral("wallconsole")), {option});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        const QByteArray out = p.readAllStandardOutput();
        QVERIFY2(out.startsWith(start), out.constData());
        // No output line may be wider than 80 characters.
        for (const QByteArray &line : out.split('\n'))
            QVERIFY2(line.size() <= 80, line.constData());
    }

    void startsAndShowsLogin_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("styled");
        QTest::newRow("fresh data folder") << "none" << true;
        QTest::newRow("garbled settings file") << "ini" << true;
        // Only the unreadable sheet leaves the login button without the skin's style; damaged
        // settings or pictures must not.
        QTest::newRow("unreadable style sheet") << "css" << false;
        QTest::newRow("garbled pictures") << "pics" << true;
    }
    void startsAndShowsLogin()
    {
        QFETCH(QString, damage);
        QFETCH(bool, styled);
        QTemporaryDir data;
        QTemporaryDir elsewhere;
        // The exact bytes are compared afterwards, which shows the program never rewrites a
        // damaged settings file.
        const QByteArray junkIni("\x00\xff[Login\n=Dev=\x01\x02\n[[[\nDev=abc\n\xe4\xb8", 26);
        if (damage == QLatin1String("ini")) {
            writeFile(data.path() + QStringLiteral("/LocalConfig.ini"), junkIni);
        } else if (damage == QLatin1String("css")) {
            // A folder stands where default.css should be, so the sheet exists by name but cannot
            // be read.
            QVERIFY(QDir().mkpath(data.path() + QStringLiteral("/styleSheet/default.css")));
        } else if (damage == QLatin1String("pics")) {
            // Each listed picture is replaced with a few bytes that are not a whole image; the
            // login must still start styled.
            for (const char *name :
                 {"logo.png", "LoginLock.png", "LoginDevice.png", "bkmain.png", "CheckOff.png"})
                writeFile(data.path() + QStringLiteral("/pics/") + QLatin1String(name),
                          QByteArray("\x89PNG\r\n", 6));
        }

        QProcess console;
        // The working directory is another empty folder, so the relative screenshot path lands
        // there and any stray relative writes can be caught.
        console.setWorkingDirectory(elsewhere.path());
        // The console's stderr goes straight to the runner's output, so its messages are visible
        // when a row fails.
        console.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        console.start(TestUtil::Program(QStringLiteral("wallconsole")),
                      {QStringLiteral("--data-dir"), data.path(), QStringLiteral("--screenshot"),
                       QStringLiteral("shot.png"), QStringLiteral("--screenshot-delay"),
                       QStringLiteral("100")});
        QVERIFY(console.waitForStarted());
        const QString shot = elsewhere.path() + QStringLiteral("/shot.png");
        // The check is for a non-empty file rather than mere existence, so a file that was just
        // created is not taken as finished.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(shot).size() > 0, 20000);
        // It keeps running after the picture.
        QTest::qWait(200);
        // Still running 200 ms after the screenshot, so the screenshot does not end the program.
        QCOMPARE(console.state(), QProcess::Running);
        console.kill();
        console.waitForFinished();

        QImage img;
        // The load is retried in case the file is not yet complete when first read.
        QTRY_VERIFY(img.load(shot));
        // The login window is 460×340, and the pixel positions below assume that size.
        QCOMPARE(img.size(), QSize(460, 340));
        // The login's own painting: top band, accent line, body.
        QCOMPARE(img.pixelColor(3, 50), QColor(0x41, 0x54, 0x67));
        QCOMPARE(img.pixelColor(3, 100), QColor(0x26, 0xA2, 0xC8));
        // Rows 100 and 101 both hold the accent colour, so the line is at least two pixels thick
        // there.
        QCOMPARE(img.pixelColor(3, 101), QColor(0x26, 0xA2, 0xC8));
        QCOMPARE(img.pixelColor(3, 330), QColor(0xCA, 0xCF, 0xD3));
        // The skin of the data folder styles the login button in the accent colour.
        QCOMPARE(img.pixelColor(60, 262) == QColor(0x26, 0xA2, 0xC8), styled);

        // Seeded from the built-in skin, but nothing written that no setter asked for.
        QVERIFY(QFileInfo::exists(data.path() + QStringLiteral("/pics/bkwndcommon.png")));
        // A damaged settings file stays exactly as it was; otherwise none is created, since only
        // setters write it.
        if (damage == QLatin1String("ini"))
            QCOMPARE(readFile(data.path() + QStringLiteral("/LocalConfig.ini")), junkIni);
        else
            QVERIFY(!QFileInfo::exists(data.path() + QStringLiteral("/LocalConfig.ini")));
        // Nothing may appear in the working directory: every relative file goes to the data
        // folder.
        QVERIFY(!QFileInfo::exists(elsewhere.path() + QStringLiteral("/LocalConfig.ini")));
        QVERIFY(!QFileInfo::exists(elsewhere.path() + QStringLiteral("/styleSheet")));

        // One start, each line once: time with its offset, level, category, text; no debug.
        const QStringList logs = QDir(data.path() + QStringLiteral("/Log"))
                                     .entryList({QStringLiteral("console-*.log")}, QDir::Files);
        // A single start must give a single log file.
        QCOMPARE(logs.size(), 1);
        const QStringList lines = QString::fromUtf8(readFile(data.path() + QStringLiteral("/Log/") + logs[0]))
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // An empty log would pass the per-line loop trivially, so at least one line is required.
        QVERIFY(!lines.isEmpty());
        // The timestamp plus its space is 30 characters, 10 for the date, 1 space, 12 for the time
        // with milliseconds, 6 for the offset and 1 more space, so mid(30) leaves the level,
        // category and text.
        const QRegularExpression shape(
            QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d\\d:\\d\\d "
                           "(info|warning|critical) [\\w.]+: "));
        QSet<QString> seen;
        for (const QString &line : lines) {
            QVERIFY2(shape.match(line).hasMatch(), qPrintable(line));
            const QString text = line.mid(30);
            // Counts of back-to-back repeats are about different lines each.
            if (text.startsWith(QStringLiteral("info wall.app: (the message above came")))
                continue;
            // A repeated level, category and text fails the check, so each line may appear once
            // per start.
            QVERIFY2(!seen.contains(text), qPrintable(line));
            seen.insert(text);
        }
    }

    void badOptionsAreRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown option") << QStringList {QStringLiteral("--no-such-option")};
        QTest::newRow("delay not a number")
            << QStringList {QStringLiteral("--screenshot-delay"), QStringLiteral("soon")};
    }
    void badOptionsAreRefused()
    {
        QFETCH(QStringList, args);
        QTemporaryDir data;
        const TestUtil::RunResult r =
            TestUtil::Run(TestUtil::Program(QStringLiteral("wallconsole")),
                          QStringList {QStringLiteral("--data-dir"), data.path()} + args, 20000);
        // Refused options give exit code 2 and a pointer to --help on stderr.
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains("Try 'wallconsole --help' for more information."), r.err.constData());
        // The refusal happens before any settings file is written into the data folder.
        QVERIFY(!QFileInfo::exists(data.path() + QStringLiteral("/LocalConfig.ini")));
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
