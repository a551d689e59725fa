#include "base/CrashHandler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A report file named for when, with that modification time, as the handler would leave it.
void writeReport(const QDir &dir, const QDateTime &when)
{
    const QString name = when.toString(QStringLiteral("'Dump_'yyyyMMdd_HHmmss'.dmp'"));
    QFile f(dir.filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Crash report\n");
    QVERIFY(f.flush());
    QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
}
QStringList reports(const QDir &dir)
{
    return dir.entryList({QStringLiteral("Dump_*.dmp")}, QDir::Files, QDir::Name);
}
} // namespace

// Crash reports on real files: how long they are kept and which one the next start mentions.
class TestCrashReports : public QObject
{
    Q_OBJECT
    const QDateTime m_now {QDate(2026, 3, 10), QTime(12, 0)};

private slots:
    void pruneKeepsAMonthAndTheNewestTwenty_data()
    {
        QTest::addColumn<QList<int>>("ageDays"); // one report per entry
        QTest::addColumn<int>("kept");
        QTest::addColumn<int>("oldestKeptAge");
        QTest::newRow("a few recent") << QList<int> {0, 1, 29} << 3 << 29;
        QTest::newRow("older than 30 days go") << QList<int> {0, 29, 31, 90} << 2 << 29;
        QList<int> many;
        for (int i = 0; i < 25; ++i)
            many << i;
        QTest::newRow("beyond the newest 20 go") << many << 20 << 19;
        QTest::newRow("only old ones") << QList<int> {40, 41} << 0 << -1;
    }
    void pruneKeepsAMonthAndTheNewestTwenty()
    {
        QFETCH(QList<int>, ageDays);
        QFETCH(int, kept);
        QFETCH(int, oldestKeptAge);
        QTemporaryDir tmp;
        const QDir dir(tmp.path());
        for (int age : ageDays)
            writeReport(dir, m_now.addDays(-age).addSecs(-age)); // distinct names
        // Other files of the folder are not reports and stay.
        QFile other(dir.filePath(QStringLiteral("notes.txt")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        QVERIFY(other.setFileTime(m_now.addDays(-400), QFileDevice::FileModificationTime));
        other.close();

        const QStringList removed = CrashHandler::PruneReports(dir.path(), m_now);
        const QStringList left = reports(dir);
        QCOMPARE(left.size(), kept);
        QCOMPARE(removed.size(), ageDays.size() - kept);
        QVERIFY(QFileInfo::exists(other.fileName()));
        if (oldestKeptAge >= 0) {
            const int age = -oldestKeptAge;
            QCOMPARE(left.first(), m_now.addDays(age).addSecs(age).toString(
                                       QStringLiteral("'Dump_'yyyyMMdd_HHmmss'.dmp'")));
        }
    }

    void theNewestUnannouncedReportIsToldOnce()
    {
        QTemporaryDir tmp;
        const QDir dir(tmp.path());
        QCOMPARE(CrashHandler::TakeUnannounced(dir.path()).count, 0);
        writeReport(dir, m_now.addSecs(-100));
        writeReport(dir, m_now.addSecs(-50));
        CrashHandler::NewReports first = CrashHandler::TakeUnannounced(dir.path());
        QCOMPARE(first.count, 2);
        QCOMPARE(first.newest, dir.absoluteFilePath(reports(dir).last()));
        // The next start has nothing new to say.
        QCOMPARE(CrashHandler::TakeUnannounced(dir.path()).count, 0);
        // A new crash is told, and only that one.
        writeReport(dir, m_now);
        CrashHandler::NewReports second = CrashHandler::TakeUnannounced(dir.path());
        QCOMPARE(second.count, 1);
        QVERIFY(second.newest.endsWith(m_now.toString(QStringLiteral("'Dump_'yyyyMMdd_HHmmss'.dmp'"))));
    }

    void buildIdIsKnown()
    {
        // The tests are linked like the programs, with a build id note.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{16,64}$"))
                    .match(CrashHandler::BuildId())
                    .hasMatch());
    }
};

QTEST_GUILESS_MAIN(TestCrashReports)
#include "tst_crashreports.moc"
