/*
 * Runs the wallctl program as a child process, with --data-dir set to one temporary directory that
 * all cases share. It checks the conventions every subcommand follows: -h and --help print usage
 * on standard output, and usage errors exit with status 2 and point to --help on standard error.
 * It also checks that "--" ends the options, that output lines fit 80 columns, and that passwd
 * asks once from a pipe but twice on a terminal.
 */
#include "common/TestUtil.h"

#include "base/TextScrambler.h"

#include <QTemporaryDir>
#include <QtTest>

// wallctl's command-line conventions, the same for every subcommand.
class TestWallctlCli : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Puts the global --data-dir option before the subcommand and its arguments, gives the child
    // 20 seconds and feeds it the optional input on standard input.
    TestUtil::RunResult wallctl(const QStringList &args, const QByteArray &input = QByteArray())
    {
        return TestUtil::Run(TestUtil::Program(QStringLiteral("wallctl")),
                             QStringList {QStringLiteral("--data-dir"), m_dir.path()} + args, 20000, input);
    }
    // Widths are counted in characters after UTF-8 decoding, not in bytes; the empty piece after a
    // trailing newline passes.
    static void checkWidth(const QByteArray &text)
    {
        for (const QByteArray &line : text.split('\n'))
            QVERIFY2(QString::fromUtf8(line).size() <= 80, line.constData());
    }

private slots:
    void everyCommandTakesHelp_data()
    {
        QTest::addColumn<QString>("command");
        // Each listed subcommand gets its own row, so a failing command is named in the report.
        for (const char *c : {"config", "expand", "frame", "passwd", "ports", "probe", "protocol", "scramble",
                              "send", "unscramble"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void everyCommandTakesHelp()
    {
        QFETCH(QString, command);
        for (const QString &option : {QStringLiteral("-h"), QStringLiteral("--help")}) {
            const TestUtil::RunResult r = wallctl({command, option});
            QCOMPARE(r.exitCode, 0);
            QVERIFY2(r.out.contains("usage: wallctl ") || r.out.contains("usage: wallctl"),
                     r.out.constData());
            // The help text must name the command it was asked for, and nothing may go to standard
            // error.
            QVERIFY2(r.out.contains(command.toUtf8()), r.out.constData());
            QVERIFY2(r.err.isEmpty(), r.err.constData());
            checkWidth(r.out);
        }
    }

    // Each row pairs arguments wallctl must reject with the start of the short usage it prints.
    // The usage names the subcommand when one was recognised and stays general when none was.
    void usageErrorsSayHowToGetHelp_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("usage"); // the short usage printed with the error
        QTest::newRow("no command") << QStringList() << QByteArray("usage: wallctl [--data-dir DIR");
        QTest::newRow("unknown command")
            << QStringList {"frobnicate"} << QByteArray("usage: wallctl [--data-dir");
        QTest::newRow("unknown global option")
            << QStringList {"--frob", "ports"} << QByteArray("usage: wallctl");
        QTest::newRow("ports with an argument")
            << QStringList {"ports", "x"} << QByteArray("usage: wallctl ports");
        QTest::newRow("send without target")
            << QStringList {"send", "<com>"} << QByteArray("usage: wallctl send");
        QTest::newRow("probe with junk")
            << QStringList {"probe", "--tcp", "127.0.0.1:1", "junk"} << QByteArray("usage: wallctl probe");
        QTest::newRow("passwd without level")
            << QStringList {"passwd"} << QByteArray("usage: wallctl passwd");
        QTest::newRow("frame with junk")
            << QStringList {"frame", "--serial"} << QByteArray("usage: wallctl frame");
        QTest::newRow("scramble two words")
            << QStringList {"scramble", "a", "b"} << QByteArray("usage: wallctl scramble");
    }
    void usageErrorsSayHowToGetHelp()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, usage);
        const TestUtil::RunResult r = wallctl(args);
        // Status 2 marks a usage error. Standard output stays empty, so the whole message is on
        // standard error.
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.out.isEmpty(), r.out.constData());
        QVERIFY2(r.err.contains(usage), r.err.constData());
        // Trimming drops the final newline, so the hint must be the last line.
        QVERIFY2(r.err.trimmed().endsWith("Try 'wallctl --help' for more information."), r.err.constData());
        checkWidth(r.err);
    }

    void doubleDashEndsTheOptions_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("scrambled");
        // After "--", words that look like options are scrambled as plain text.
        QTest::newRow("--help after --") << QStringList {"scramble", "--", "--help"} << "--help";
        QTest::newRow("-f after --") << QStringList {"scramble", "--", "-f"} << "-f";
        QTest::newRow("plain word") << QStringList {"scramble", "--", "word"} << "word";
    }
    void doubleDashEndsTheOptions()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, scrambled);
        const TestUtil::RunResult r = wallctl(args);
        QCOMPARE(r.exitCode, 0);
        // The expected value comes from the same TextScrambler library in this process, so the
        // command and the library must agree.
        QCOMPARE(QString::fromUtf8(r.out).trimmed(), TextScrambler::Scramble(scrambled));
    }

    void mainHelpFitsEightyColumns()
    {
        // Called without --data-dir, unlike the other cases.
        const TestUtil::RunResult r =
            TestUtil::Run(TestUtil::Program(QStringLiteral("wallctl")), {QStringLiteral("--help")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains("Every command takes -h or --help."));
        checkWidth(r.out);
    }

    void passwdFromAPipeAsksOnce()
    {
        // Standard input is a pipe here: one line, no confirmation.
        const TestUtil::RunResult r =
            wallctl({QStringLiteral("passwd"), QStringLiteral("operator")}, "secret1\n");
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains("operator password changed"), r.out.constData());
    }

    void passwdOnATerminalAsksTwice_data()
    {
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("same twice") << QByteArray("secret2\nsecret2\n") << 0;
        // A mismatch in the second line must fail with status 1.
        QTest::newRow("typo in the second") << QByteArray("secret2\nsecrte2\n") << 1;
    }
    void passwdOnATerminalAsksTwice()
    {
        QFETCH(QByteArray, typed);
        QFETCH(int, exitCode);
        TestUtil::Pty tty;
        QVERIFY(tty.isValid());
        QProcess p;
        // The pseudo-terminal's slave side becomes standard input, so wallctl sees a terminal
        // rather than a pipe.
        p.setStandardInputFile(tty.slavePath());
        p.start(
            TestUtil::Program(QStringLiteral("wallctl")),
            {QStringLiteral("--data-dir"), m_dir.path(), QStringLiteral("passwd"), QStringLiteral("admin")});
        QVERIFY(p.waitForStarted());
        QByteArray prompts;
        // Standard error arrives in pieces, so each poll appends to the prompts already read. The
        // answers are typed only after the first prompt shows.
        QTRY_VERIFY_WITH_TIMEOUT((prompts += p.readAllStandardError()).contains("New admin password"), 10000);
        // Both answers are written in one go.
        QVERIFY(tty.write(typed));
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), exitCode);
        // Whatever was printed after the first prompt is read once the process has ended, so the
        // retype prompt and any error message are included.
        prompts += p.readAllStandardError();
        QVERIFY2(prompts.contains("Retype the new admin password"), prompts.constData());
        if (exitCode != 0)
            QVERIFY2(prompts.contains("the two passwords differ; nothing changed"), prompts.constData());
    }
};

// No widgets are used, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestWallctlCli)
#include "tst_wallctl_cli.moc"
