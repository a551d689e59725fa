#include "sim/SimHarness.h"

#include <QTemporaryDir>
#include <QtTest>

#include <chrono>

// The record's times are when a piece's first byte arrived, also for a matrix text that has no
// terminator and is only cut off when the line goes quiet, so the gaps between recorded items
// are the gaps on the line.
class TstWallsimStamps : public QObject
{
    Q_OBJECT

    static qint64 nowUs()
    {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

private slots:
    void textIsStampedAtItsFirstByte_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("rest"); // sent in a read of its own, 15 ms later
        QTest::newRow("text without terminator") << QByteArray("SW1") << QByteArray();
        QTest::newRow("text in two reads") << QByteArray("SW") << QByteArray("1");
        QTest::newRow("terminated text") << QByteArray("1V2.") << QByteArray();
    }
    void textIsStampedAtItsFirstByte()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, rest);
        QTemporaryDir dir;
        const QString record = dir.filePath(QStringLiteral("r.jsonl"));
        SimProcess sim({QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--record"), record});
        SimClient c;
        QVERIFY(c.connectTo(sim.port()));
        c.exchange(QByteArray()); // the simulator is up and idle

        // A processor command and the matrix text arrive together: they arrived at one time,
        // however long the text then waits for the line to go quiet.
        const qint64 sent = nowUs();
        c.socket().write(QByteArrayLiteral("<readcard>") + text);
        QVERIFY(c.socket().waitForBytesWritten(1000));
        if (!rest.isEmpty()) {
            QTest::qWait(15);
            c.socket().write(rest);
            QVERIFY(c.socket().waitForBytesWritten(1000));
        }
        QList<QJsonObject> lines;
        QTRY_VERIFY_WITH_TIMEOUT((lines = ReadRecord(record)).size() >= 3 &&
                                     lines.last().value(QStringLiteral("device")).toString() == "matrix",
                                 5000);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[1].value(QStringLiteral("text")).toString(), QStringLiteral("<readcard>"));
        QCOMPARE(lines[2].value(QStringLiteral("text")).toString(), QString::fromLatin1(text + rest));
        const qint64 command = lines[1].value(QStringLiteral("t_us")).toInteger();
        const qint64 matrix = lines[2].value(QStringLiteral("t_us")).toInteger();
        QVERIFY(command >= sent);
        // Stamped when the idle timer ends it, the text would come 60 ms or more after.
        QVERIFY2(matrix - command < 30000,
                 qPrintable(QStringLiteral("command at %1 us, text at %2 us")
                                .arg(QString::number(command - sent), QString::number(matrix - sent))));
    }
};

QTEST_GUILESS_MAIN(TstWallsimStamps)
#include "tst_wallsimstamps.moc"
