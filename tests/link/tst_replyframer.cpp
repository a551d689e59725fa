#include "link/ReplyFramer.h"

#include <QtTest>

class TestReplyFramer : public QObject
{
    Q_OBJECT
private slots:
    void framing_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QStringList>("replies");
        QTest::addColumn<QByteArray>("accumulator");

        const QByteArray stray = "xy<com,1>zw<readver,V1.0>";
        QTest::newRow("stray letters serial")
            << true << stray << QStringList {"<com,1>", "<readver,V1.0>"} << QByteArray("<readver,V1.0>");
        QTest::newRow("stray letters tcp")
            << false << stray << QStringList {"<com,1>", "<readver,V1.0>"} << QByteArray("<readver,V1.0>");
        QTest::newRow("close does not clear")
            << true << QByteArray("<a>b>") << QStringList {"<a>", "<a>b>"} << QByteArray("<a>b>");
        QTest::newRow("close without open")
            << false << QByteArray("abc>") << QStringList {"abc>"} << QByteArray("abc>");
        QTest::newRow("high and nul bytes ignored")
            << false << QByteArray("<c\x00o\x80m\xff>", 9) << QStringList {"<com>"} << QByteArray("<com>");
        QTest::newRow("EDID OK serial")
            << true << QByteArray("EDID OK") << QStringList {"edid ok"} << QByteArray();
        QTest::newRow("EDID OK tcp is nothing")
            << false << QByteArray("EDID OK") << QStringList {} << QByteArray("EDID OK");
        QTest::newRow("Enabled: sixth letter")
            << true << QByteArray("Enabled") << QStringList {"enable edid"} << QByteArray("d");
        QTest::newRow("Disabled") << true << QByteArray("xxDISABLED") << QStringList {"disable edid"}
                                  << QByteArray();
        QTest::newRow("keyword inside brackets")
            << true << QByteArray("<edid ok>") << QStringList {"edid ok", ">"} << QByteArray(">");
        QTest::newRow("restart on <")
            << true << QByteArray("<abc<de>") << QStringList {"<de>"} << QByteArray("<de>");
    }
    void framing()
    {
        QFETCH(bool, serial);
        QFETCH(QByteArray, stream);
        QFETCH(QStringList, replies);
        QFETCH(QByteArray, accumulator);

        // Whole at once and byte by byte give the same result.
        ReplyFramer whole(serial ? ReplyFramer::Line::Serial : ReplyFramer::Line::Tcp);
        QCOMPARE(whole.feed(stream), replies);
        QCOMPARE(whole.accumulator(), accumulator);

        ReplyFramer split(serial ? ReplyFramer::Line::Serial : ReplyFramer::Line::Tcp);
        QStringList got;
        for (char c : stream)
            split.feed(QByteArray(1, c), got);
        QCOMPARE(got, replies);
    }

    void endlessStreamStaysBounded()
    {
        ReplyFramer f(ReplyFramer::Line::Serial);
        const QByteArray chunk(1 << 20, 'q');
        QStringList out;
        for (int i = 0; i < 20; ++i)
            f.feed(chunk, out);
        QVERIFY(out.isEmpty());
        QVERIFY(f.accumulator().size() <= 2 * ReplyFramer::kMaxKept);
        // A normal reply after the flood is still framed exactly.
        QCOMPARE(f.feed("<com,1>"), QStringList {"<com,1>"});
    }
};

QTEST_APPLESS_MAIN(TestReplyFramer)
#include "tst_replyframer.moc"
