/*
 * Runs walldoc's man subcommand for wallconsole, wallctl and wallsim into a temporary directory
 * and checks the roff page it writes. The page's .SH headings must be the nine standard sections
 * in this order, with OPTIONS or COMMANDS as the program's listing section. The main sections must
 * have body text, and no build or source path may appear. A second test reads wallctl --help and
 * requires each command line, hyphens escaped, to appear whole in the page's COMMANDS section.
 */
#include "common/TestUtil.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The page walldoc writes for a program, as the build installs it.
QString manPage(const QString &program, const QTemporaryDir &dir)
{
    // The page is written as program.1 inside the caller's directory, which must outlive the read
    // below.
    const QString out = dir.filePath(program + QStringLiteral(".1"));
    // walldoc gets: man, the program's path, section 1, the output path and summary, with up to
    // 60000 ms to finish.
    const TestUtil::RunResult r = TestUtil::Run(TestUtil::Program(QStringLiteral("walldoc")),
                                                {QStringLiteral("man"), TestUtil::Program(program),
                                                 QStringLiteral("1"), out, QStringLiteral("summary")},
                                                60000);
    // An empty string stands for any failure, whether the run or the file open failed, so callers
    // need only check isEmpty.
    if (r.exitCode != 0)
        return QString();
    QFile f(out);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QStringList sections(const QString &page)
{
    QStringList out;
    // MultilineOption lets ^ and $ match at each line, so every heading is found and captured(1)
    // is its text after ".SH ".
    static const QRegularExpression sh(QStringLiteral("^\\.SH (.+)$"), QRegularExpression::MultilineOption);
    for (auto it = sh.globalMatch(page); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

QString section(const QString &page, const QString &name)
{
    // The trailing newline makes the whole heading match, so looking up "FILES" cannot land on a
    // longer heading that starts with it.
    const int start = page.indexOf(QStringLiteral(".SH ") + name + QLatin1Char('\n'));
    if (start < 0)
        return QString();
    // The slice runs from this heading up to the next one; for the last section, end is -1 and
    // mid(start, -1) takes the rest of the page.
    const int end = page.indexOf(QStringLiteral("\n.SH "), start + 1);
    return page.mid(start, end < 0 ? -1 : end - start);
}
} // namespace

// The man pages the package installs: the standard sections, every wallctl command, and nothing
// of the machine that built them.
class TestManPages : public QObject
{
    Q_OBJECT
private slots:
    void standardSections_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("listing");
        QTest::newRow("wallconsole") << "wallconsole"
                                     << "OPTIONS";
        QTest::newRow("wallctl") << "wallctl"
                                 << "COMMANDS";
        QTest::newRow("wallsim") << "wallsim"
                                 << "OPTIONS";
    }
    void standardSections()
    {
        QFETCH(QString, program);
        QFETCH(QString, listing);
        QTemporaryDir dir;
        const QString page = manPage(program, dir);
        QVERIFY(!page.isEmpty());
        QCOMPARE(
            sections(page),
            (QStringList {QStringLiteral("NAME"), QStringLiteral("SYNOPSIS"), QStringLiteral("DESCRIPTION"),
                          listing, QStringLiteral("EXIT STATUS"), QStringLiteral("ENVIRONMENT"),
                          QStringLiteral("FILES"), QStringLiteral("EXAMPLES"), QStringLiteral("SEE ALSO")}));
        for (const QString &name :
             {QStringLiteral("SYNOPSIS"), QStringLiteral("DESCRIPTION"), listing, QStringLiteral("EXAMPLES")})
            QVERIFY2(section(page, name).count(QLatin1Char('\n')) >= 2, qPrintable(name));
        // No trace of where it was built.
        for (const char *path : {WALL_BIN_DIR, WALL_SOURCE_DIR, "build/bin"})
            QVERIFY2(!page.contains(QLatin1String(path)), path);
    }

    void everyWallctlCommandWithItsOptions()
    {
        QTemporaryDir dir;
        const QString commands = section(manPage(QStringLiteral("wallctl"), dir), QStringLiteral("COMMANDS"));
        const TestUtil::RunResult help =
            TestUtil::Run(TestUtil::Program(QStringLiteral("wallctl")), {QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        // A command's line starts at the margin with its name; its options follow on the line.
        static const QRegularExpression command(QStringLiteral("^([a-z][a-z_-]+)( .*)?$"),
                                                QRegularExpression::MultilineOption);
        int found = 0;
        for (auto it = command.globalMatch(QString::fromUtf8(help.out)); it.hasNext();) {
            const auto m = it.next();
            // A match at offset 0 is the first line of the help text, which is skipped.
            if (m.capturedStart() == 0)
                continue; // the usage line
            QString line = m.captured(0);
            // The page writes each hyphen as \-, so the help line is rewritten the same way before
            // it is searched for.
            line.replace(QLatin1Char('-'), QStringLiteral("\\-"));
            // The newlines on both sides make the command and its options match a full line of the
            // section, not part of one.
            QVERIFY2(commands.contains(QLatin1Char('\n') + line + QLatin1Char('\n')), qPrintable(line));
            ++found;
        }
        QVERIFY2(found >= 15, qPrintable(QString::number(found)));
    }
};

QTEST_GUILESS_MAIN(TestManPages)
#include "tst_manpages.moc"
