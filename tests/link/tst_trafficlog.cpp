/*
 * Checks CTrafficLog in three ways. FormatLine turns one chunk of traffic into a single
 * timestamped line, the rotating log splits and prunes its files by size and by day, and the
 * single-file log appends across reopenings and reports failures. FormatLine takes the time as an
 * argument, so its rows use one fixed time and compare exact text. The file tests write through
 * Write and then read the folder or the file back.
 */
#include "link/TrafficLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestTrafficLog : public QObject
{
    Q_OBJECT

private slots:
    void lines_data()
    {
        QTest::addColumn<int>("dir");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("line");
        // Every line starts with the time to the millisecond and a blank; the 7 ms in the test
        // time comes out as .007.
        const QString t = QStringLiteral("2026-12-13 04:05:31.007 ");
        // TX, RX and -- mark sent, received and note lines.
        QTest::newRow("processor text") << int(CTrafficLog::Direction::Sent) << QByteArray("<win_sync>")
                                        << t + QStringLiteral("TX <win_sync>");
        QTest::newRow("reply") << int(CTrafficLog::Direction::Received) << QByteArray("<com,1>")
                               << t + QStringLiteral("RX <com,1>");
        // A chunk that is not plain text is shown as hex bytes after [hex].
        QTest::newRow("screen bytes")
            << int(CTrafficLog::Direction::Sent) << QByteArray("\xd5\x01\x00\x3c", 4)
            << t + QStringLiteral("TX [hex] d5 01 00 3c");
        // A line end turns the whole chunk into hex, so one log line never spans two.
        QTest::newRow("text with a line end is bytes")
            << int(CTrafficLog::Direction::Received) << QByteArray("OK\r\n")
            << t + QStringLiteral("RX [hex] 4f 4b 0d 0a");
        QTest::newRow("note") << int(CTrafficLog::Direction::Note) << QByteArray("link: connected")
                              << t + QStringLiteral("-- link: connected");
        // kMaxChunkShown caps how many bytes a line shows; a chunk of exactly that size is shown
        // whole, with no note.
        const int cap = CTrafficLog::kMaxChunkShown;
        QTest::newRow("chunk at the cap is whole")
            << int(CTrafficLog::Direction::Received) << QByteArray(cap, '>')
            << t + QStringLiteral("RX ") + QString(cap, QLatin1Char('>'));
        // With cap + 1000 bytes, the first cap bytes are kept and the note counts the 1000 that
        // were dropped.
        QTest::newRow("long chunk cut with the count left out")
            << int(CTrafficLog::Direction::Received) << QByteArray(cap + 1000, '>')
            << t + QStringLiteral("RX ") + QString(cap, QLatin1Char('>')) +
                   QStringLiteral(" ... (1000 bytes left out)");
        // The cap counts bytes, not hex characters: cap bytes are shown as hex and the remaining 7
        // are counted as left out.
        QTest::newRow("long binary chunk cut")
            << int(CTrafficLog::Direction::Received) << QByteArray(cap + 7, '\x01')
            << t + QStringLiteral("RX [hex] ") + QString::fromLatin1(QByteArray(cap, '\x01').toHex(' ')) +
                   QStringLiteral(" ... (7 bytes left out)");
        // Control characters in a note are escaped as \n and \x1b, so a note cannot start a fake
        // log line or send terminal codes.
        QTest::newRow("note cannot forge a line")
            << int(CTrafficLog::Direction::Note) << QByteArray("bad reply\n2026-12-13 RX \x1b[2J")
            << t + QStringLiteral("-- bad reply\\n2026-12-13 RX \\x1b[2J");
    }
    void lines()
    {
        QFETCH(int, dir);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, line);
        // The rows' prefix t is this time formatted, which keeps the expected text exact.
        const QDateTime when(QDate(2026, 12, 13), QTime(4, 5, 31, 7));
        QCOMPARE(CTrafficLog::FormatLine(static_cast<CTrafficLog::Direction>(dir), bytes, when), line);
    }

    // Files roll over at the size limit and across days; the oldest go so the limit holds.
    void rotates()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Log"));
        // 2048 is the per-file size checked below, and 3 is the file count that must still hold
        // after the day changes.
        std::unique_ptr<CTrafficLog> log(CTrafficLog::Rotating(folder, 2048, 3));
        const QByteArray chunk(100, 'x');
        const QDateTime day1(QDate(2026, 12, 12), QTime(23, 0));
        // Each line is a 24-character time, "TX ", 100 bytes and a newline, 128 in all; 16 lines
        // fill 2048 bytes exactly, so 40 lines split into 16, 16 and 8.
        for (int i = 0; i < 40; ++i) // 40 lines of 128 bytes: three files of the first day
            QVERIFY(log->Write(CTrafficLog::Direction::Sent, chunk, day1));
        QStringList names =
            QDir(folder).entryList({QStringLiteral("traffic-*.log")}, QDir::Files, QDir::Name);
        QCOMPARE(names.size(), 3);
        // Only the day's first file has a name known in advance; the other parts are matched by
        // the pattern alone.
        QVERIFY(names.contains(QStringLiteral("traffic-20261212.log")));
        for (const QString &n : names)
            QVERIFY(QFileInfo(QDir(folder).filePath(n)).size() <= 2048);

        const QDateTime day2(QDate(2026, 12, 13), QTime(0, 1));
        // A write on a new day starts that day's file, and with three files kept, one of the
        // earlier day's files has to go.
        QVERIFY(log->Write(CTrafficLog::Direction::Received, chunk, day2));
        names = QDir(folder).entryList({QStringLiteral("traffic-*.log")}, QDir::Files, QDir::Name);
        QCOMPARE(names.size(), 3);
        // The oldest part of the first day made room for the new day.
        QVERIFY(!names.contains(QStringLiteral("traffic-20261212.log")));
        QVERIFY(names.contains(QStringLiteral("traffic-20261213.log")));
        // CurrentFile follows the newest day's file.
        QCOMPARE(log->CurrentFile(), QDir(folder).filePath(QStringLiteral("traffic-20261213.log")));
    }

    void singleFileAppends()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("send.log"));
        {
            std::unique_ptr<CTrafficLog> log(CTrafficLog::SingleFile(path));
            QVERIFY(log->Write(CTrafficLog::Direction::Sent, "<a>"));
        }
        std::unique_ptr<CTrafficLog> log(CTrafficLog::SingleFile(path));
        QVERIFY(log->Write(CTrafficLog::Direction::Received, "<b>"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Two lines, each ending in a newline, split into three pieces with the last one empty;
        // this shows that the second open appended instead of truncating.
        const QList<QByteArray> lines = f.readAll().split('\n');
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].endsWith(" TX <a>"));
        QVERIFY(lines[1].endsWith(" RX <b>"));
    }

    void unwritableFolderIsReported()
    {
        // Nothing can be created under /proc, so the write must fail.
        std::unique_ptr<CTrafficLog> log(
            CTrafficLog::SingleFile(QStringLiteral("/proc/no-such/traffic.log")));
        // Write returns false on failure, and Error() then holds a non-empty reason.
        QVERIFY(!log->Write(CTrafficLog::Direction::Sent, "<a>"));
        QVERIFY(!log->Error().isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestTrafficLog)
#include "tst_trafficlog.moc"
