/*
 * Tests AppLog, which writes this process's Qt log messages into a dated file in a folder. The
 * checks cover the line format and its offset timestamp, repeats collapsed into a count line, a
 * message returning among others written at most once per repeat window, a log that cannot be
 * written reported on stderr at most once a minute, a pending count written at Uninstall, and
 * rotation by size with old days removed. Time-dependent tests pass a CManualClock through
 * Options.clock, and cleanup uninstalls after each test, so a failed check does not leave AppLog
 * writing into a removed folder.
 */
#include "base/AppLog.h"
#include "base/Clock.h"
#include "base/LogCategories.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

namespace {
QStringList logLines(const QString &folder)
{
    // Today's file is the prefix, a dash, the date as yyyyMMdd and ".log", e.g.
    // console-20260310.log; a missing file gives an empty list.
    QFile f(folder + QStringLiteral("/console-") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
            QStringLiteral(".log"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
// The text after "LEVEL CATEGORY: ".
QString body(const QString &line)
{
    // The stamp "2026-01-05 08:00:01.020+00:00" is 29 characters, and a space follows it, so the
    // body starts at character 30.
    return line.mid(30);
}
} // namespace

// The application log written into a temporary folder by this process's own messages.
class TestAppLog : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { AppLog::Uninstall(); }

    void linesCarryTimeLevelAndCategory()
    {
        QTemporaryDir dir;
        QVERIFY(AppLog::Install({dir.path(), QStringLiteral("console"), false}));
        qCInfo(lcLink) << "tcp connected to"
                       << "127.0.0.1:23";
        qCWarning(lcFile).noquote() << "cannot write Yuan/1-Yuan-1.xml: Permission denied";
        // Debug output of a category and plain qDebug are both off by default, so only the info
        // and warning lines reach the file.
        qCDebug(lcProtocol) << "not shown: debug output of wall.protocol is off by default";
        qDebug() << "not shown either: plain debug output is off by default";
        QCOMPARE(AppLog::CurrentFile(),
                 QDir(dir.path())
                     .absoluteFilePath(QStringLiteral("console-%1.log")
                                           .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")))));
        AppLog::Uninstall();
        const QStringList lines = logLines(dir.path());
        // Two lines: the info line and the warning line, in the order they were sent.
        QCOMPARE(lines.size(), 2);
        const QRegularExpression stamp(
            QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d\\d:\\d\\d "));
        QVERIFY2(stamp.match(lines[0]).hasMatch(), qPrintable(lines[0]));
        QCOMPARE(body(lines[0]), QStringLiteral("info wall.link: tcp connected to 127.0.0.1:23"));
        QCOMPARE(body(lines[1]),
                 QStringLiteral("warning wall.file: cannot write Yuan/1-Yuan-1.xml: Permission denied"));
    }

    void timestampsCarryTheirOffset_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("stamp");
        // The Berlin rows check that the offset follows summer time: +01:00 in January and +02:00
        // in July.
        const QTimeZone berlin("Europe/Berlin");
        QTest::newRow("utc") << QDateTime(QDate(2026, 1, 5), QTime(8, 0, 1, 20), Qt::UTC)
                             << "2026-01-05 08:00:01.020+00:00";
        QTest::newRow("winter in Berlin")
            << QDateTime(QDate(2026, 1, 5), QTime(9, 0), berlin) << "2026-01-05 09:00:00.000+01:00";
        QTest::newRow("summer in Berlin")
            << QDateTime(QDate(2026, 7, 5), QTime(9, 0), berlin) << "2026-07-05 09:00:00.000+02:00";
        // -(3 * 3600 + 1800) is -12600 seconds, which prints as -03:30.
        QTest::newRow("west of UTC, half hour")
            << QDateTime(QDate(2026, 7, 5), QTime(9, 0), QTimeZone(-(3 * 3600 + 1800)))
            << "2026-07-05 09:00:00.000-03:30";
    }
    void timestampsCarryTheirOffset()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, stamp);
        QCOMPARE(AppLog::Timestamp(when), stamp);
    }

    void repeatsCollapseIntoACount_data()
    {
        QTest::addColumn<int>("times");
        QTest::addColumn<QStringList>("expected");
        const QString error = QStringLiteral("warning wall.link: tcp error: Connection refused");
        const QString next = QStringLiteral("info wall.link: tcp connected");
        QTest::newRow("once") << 1 << QStringList {error, next};
        // A repeat is not written again; when a different message comes, one info line under
        // wall.app gives the count, singular for 1 and plural otherwise, e.g. 40 sends give "39
        // more times".
        QTest::newRow("twice") << 2
                               << QStringList {error,
                                               QStringLiteral("info wall.app: (the message above came "
                                                              "1 more time)"),
                                               next};
        QTest::newRow("forty times") << 40
                                     << QStringList {error,
                                                     QStringLiteral("info wall.app: (the message above "
                                                                    "came 39 more times)"),
                                                     next};
    }
    void repeatsCollapseIntoACount()
    {
        QFETCH(int, times);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        QVERIFY(AppLog::Install({dir.path(), QStringLiteral("console"), false}));
        for (int i = 0; i < times; ++i)
            qCWarning(lcLink).noquote() << "tcp error: Connection refused";
        qCInfo(lcLink).noquote() << "tcp connected";
        AppLog::Uninstall();
        QStringList bodies;
        for (const QString &l : logLines(dir.path()))
            bodies << body(l);
        QCOMPARE(bodies, expected);
    }

    void aMessageBackAmongOthersIsWrittenOnceAMinute()
    {
        QTemporaryDir dir;
        CManualClock clock(QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC));
        AppLog::Options o {dir.path(), QStringLiteral("console"), false};
        o.clock = &clock;
        QVERIFY(AppLog::Install(o));
        const QString file = AppLog::CurrentFile();
        // a and b alternate one second apart, so neither repeats back to back; the second and
        // third a are held back, and so are the second and third b, since each one was already
        // written within the window.
        for (int i = 0; i < 3; ++i) {
            qCWarning(lcFile).noquote() << "Could not create pixmap from pics/a.png";
            qCWarning(lcFile).noquote() << "Could not create pixmap from pics/b.png";
            clock.Advance(1000);
        }
        // Moving on by a whole window puts the last a outside it, so a is written again with the
        // two held-back sends counted.
        clock.Advance(AppLog::kRepeatWindowSecs * 1000);
        qCWarning(lcFile).noquote() << "Could not create pixmap from pics/a.png";
        AppLog::Uninstall();
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QStringList bodies;
        for (const QString &l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            bodies << body(l);
        QCOMPARE(bodies,
                 (QStringList {
                     QStringLiteral("warning wall.file: Could not create pixmap from pics/a.png"),
                     QStringLiteral("warning wall.file: Could not create pixmap from pics/b.png"),
                     QStringLiteral("warning wall.file: Could not create pixmap from pics/a.png (also "
                                    "came 2 more times in the 60 s before)"),
                 }));
        // The file's date comes from the injected clock, not from the system date.
        QVERIFY(file.endsWith(QStringLiteral("console-20260310.log")));
    }

    // A log file that cannot be opened (here a folder stands where the file goes, which holds
    // even for root) is said on stderr once a minute, however many lines come.
    void aFailingLogIsReportedOnceAMinute_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("stepMs");
        QTest::addColumn<int>("reports");
        // 500 lines at one instant give 1 report; 130 lines a second apart span 129 s and give 3,
        // at 0, 60 and 120 s; 4 lines a minute apart give 4.
        QTest::newRow("a burst") << 500 << 0 << 1;
        QTest::newRow("a line a second for two minutes") << 130 << 1000 << 3;
        QTest::newRow("a line every minute") << 4 << 60000 << 4;
    }
    void aFailingLogIsReportedOnceAMinute()
    {
        QFETCH(int, lines);
        QFETCH(int, stepMs);
        QFETCH(int, reports);
        QTemporaryDir dir;
        CManualClock clock(QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC));
        // A folder where the log file should go makes the open fail.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("console-20260310.log")));
        const QString errPath = dir.filePath(QStringLiteral("stderr.txt"));
        // stderr is flushed and pointed at a file with dup2, then restored the same way, so
        // earlier buffered output does not land in the capture and the reports do not land on the
        // terminal.
        fflush(stderr);
        const int saved = dup(STDERR_FILENO);
        FILE *err = fopen(qPrintable(errPath), "w");
        QVERIFY(err);
        dup2(fileno(err), STDERR_FILENO);
        AppLog::Options o {dir.path(), QStringLiteral("console"), false};
        o.clock = &clock;
        const bool installed = AppLog::Install(o);
        for (int i = 0; i < lines; ++i) {
            qCInfo(lcApp).noquote() << QStringLiteral("line %1").arg(i);
            clock.Advance(stepMs);
        }
        AppLog::Uninstall();
        fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
        fclose(err);
        // Install reports the failure, and the lines sent afterwards are still reported on stderr.
        QVERIFY(!installed);
        QFile f(errPath);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QCOMPARE(text.count(QStringLiteral("log: cannot write")), reports);
        // Each report is one line of its own.
        QCOMPARE(text.count(QLatin1Char('\n')), reports);
    }

    void aCountStillPendingIsWrittenOnClose()
    {
        QTemporaryDir dir;
        QVERIFY(AppLog::Install({dir.path(), QStringLiteral("console"), false}));
        for (int i = 0; i < 5; ++i)
            qCWarning(lcLink).noquote() << "serial line error 5";
        AppLog::Uninstall();
        const QStringList lines = logLines(dir.path());
        // Five identical warnings give the warning and, at Uninstall, the count line for the other
        // four.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(body(lines[1]), QStringLiteral("info wall.app: (the message above came 4 more times)"));
    }

    void aFullFileMakesRoomAndOldDaysGo()
    {
        QTemporaryDir dir;
        const QString old = dir.path() + QStringLiteral("/console-20200101.log");
        const QString recent =
            dir.path() + QStringLiteral("/console-%1.log")
                             .arg(QDate::currentDate().addDays(-2).toString(QStringLiteral("yyyyMMdd")));
        const QString unrelated = dir.path() + QStringLiteral("/traffic-20200101.log");
        for (const QString &path : {old, recent, unrelated}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // The fourth option caps each file at 4000 bytes.
        AppLog::Options o {dir.path(), QStringLiteral("console"), false, 4000};
        QVERIFY(AppLog::Install(o));
        // Install removes the old day of its own prefix, keeps the file from two days ago and
        // leaves files of another prefix alone.
        QVERIFY(!QFileInfo::exists(old));
        QVERIFY(QFileInfo::exists(recent));
        QVERIFY(QFileInfo::exists(unrelated));
        for (int i = 0; i < 200; ++i)
            qCInfo(lcUi) << "refused input number" << i;
        AppLog::Uninstall();
        // After Uninstall CurrentFile may be empty, so today's path is built by hand in that case.
        const QString current = AppLog::CurrentFile().isEmpty()
                                    ? dir.path() + QStringLiteral("/console-") +
                                          QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                                          QStringLiteral(".log")
                                    : AppLog::CurrentFile();
        QVERIFY(QFileInfo(current).size() <= 4000);
        // The rotated ".1" file is over 3000 bytes and at most 4000, so it was nearly full when
        // the current file took over.
        QVERIFY(QFileInfo(current + QStringLiteral(".1")).size() > 3000);
        QVERIFY(QFileInfo(current + QStringLiteral(".1")).size() <= 4000);
        // The newest message is in the current file.
        QVERIFY(logLines(dir.path()).last().endsWith(QStringLiteral("refused input number 199")));
    }
};

QTEST_GUILESS_MAIN(TestAppLog)
#include "tst_applog.moc"
