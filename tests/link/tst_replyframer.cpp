/*
 * Checks that ReplyFramer cuts a byte stream into replies. Each table row gives the line type, the
 * input bytes, the replies expected, and what should stay in the accumulator. Every stream is fed
 * once whole and once a byte at a time, and both must yield the same replies. On a serial line the
 * framer also turns bare keywords between replies into fixed lower-case replies; on TCP those
 * bytes yield nothing. A final test feeds 20 MiB without a finished reply and checks that the
 * accumulator stays bounded and framing recovers.
 */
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

        // Letters outside brackets are dropped, both before the first reply and between replies.
        const QByteArray stray = "xy<com,1>zw<readver,V1.0>";
        QTest::newRow("stray letters serial")
            << true << stray << QStringList {"<com,1>", "<readver,V1.0>"} << QByteArray();
        QTest::newRow("stray letters tcp")
            << false << stray << QStringList {"<com,1>", "<readver,V1.0>"} << QByteArray();
        // Each reply is delivered once: a later ">" does not repeat it.
        QTest::newRow("reply delivered once")
            << true << QByteArray("<com,1>\r\n>") << QStringList {"<com,1>"} << QByteArray("\r\n");
        QTest::newRow("close after a reply")
            << false << QByteArray("<a>b>") << QStringList {"<a>"} << QByteArray();
        // A ">" with no "<" before it closes nothing and is not kept.
        QTest::newRow("close without open") << false << QByteArray("abc>") << QStringList {} << QByteArray();
        QTest::newRow("bare closes") << true << QByteArray(">>>>") << QStringList {} << QByteArray();
        QTest::newRow("open reply kept")
            << false << QByteArray("<com,1>>>><rea") << QStringList {"<com,1>"} << QByteArray("<rea");
        // The length 9 is given so the NUL does not end the literal. The NUL, 0x80 and 0xff bytes
        // are left out, which leaves "<com>".
        QTest::newRow("high and nul bytes ignored")
            << false << QByteArray("<c\x00o\x80m\xff>", 9) << QStringList {"<com>"} << QByteArray();
        QTest::newRow("EDID OK serial")
            << true << QByteArray("EDID OK") << QStringList {"edid ok"} << QByteArray();
        QTest::newRow("EDID OK tcp is nothing")
            << false << QByteArray("EDID OK") << QStringList {} << QByteArray();
        // "Enable" matches once its sixth letter arrives, so the trailing 'd' is left over in the
        // accumulator.
        QTest::newRow("Enabled: sixth letter")
            << true << QByteArray("Enabled") << QStringList {"enable edid"} << QByteArray("d");
        // Upper-case keywords match too, and the leading "xx" is discarded.
        QTest::newRow("Disabled") << true << QByteArray("xxDISABLED") << QStringList {"disable edid"}
                                  << QByteArray();
        // Key words count only between replies; a reply that holds one is delivered intact.
        QTest::newRow("keyword inside brackets")
            << true << QByteArray("<edid ok>") << QStringList {"<edid ok>"} << QByteArray();
        QTest::newRow("version text with enable")
            << true << QByteArray("<readver,1,FW enabled v2>") << QStringList {"<readver,1,FW enabled v2>"}
            << QByteArray();
        QTest::newRow("keyword after a reply")
            << true << QByteArray("<com,1>EDID OK") << QStringList {"<com,1>", "edid ok"} << QByteArray();
        // A second '<' drops the unfinished "<abc" and framing starts again from there.
        QTest::newRow("restart on <")
            << true << QByteArray("<abc<de>") << QStringList {"<de>"} << QByteArray();
    }
    void framing()
    {
        QFETCH(bool, serial);
        QFETCH(QByteArray, stream);
        QFETCH(QStringList, replies);
        QFETCH(QByteArray, accumulator);

        // Whole at once and byte by byte give the same result.
        ReplyFramer whole(serial ? ReplyFramer::Line::Serial : ReplyFramer::Line::Tcp);
        // The one-argument feed returns the replies. The two-argument form used below appends them
        // to the given list instead.
        QCOMPARE(whole.feed(stream), replies);
        QCOMPARE(whole.accumulator(), accumulator);

        ReplyFramer split(serial ? ReplyFramer::Line::Serial : ReplyFramer::Line::Tcp);
        QStringList got;
        for (char c : stream)
            split.feed(QByteArray(1, c), got);
        QCOMPARE(got, replies);
    }

    void endlessStreamStaysBounded_data()
    {
        QTest::addColumn<QByteArray>("chunk");
        // Each chunk is 1 MiB, fed 20 times. One chunk holds only letters, one only bare ">", and
        // one is a single reply that never closes.
        QTest::newRow("letters") << QByteArray(1 << 20, 'q');
        QTest::newRow("bare closes") << QByteArray(1 << 20, '>');
        QTest::newRow("one open reply") << QByteArray("<") + QByteArray((1 << 20) - 1, 'q');
    }
    void endlessStreamStaysBounded()
    {
        QFETCH(QByteArray, chunk);
        ReplyFramer f(ReplyFramer::Line::Serial);
        QStringList out;
        for (int i = 0; i < 20; ++i)
            f.feed(chunk, out);
        QVERIFY(out.isEmpty());
        // After 20 MiB the accumulator holds no more than kMaxReply bytes, whichever kind of junk
        // came in.
        QVERIFY(f.accumulator().size() <= ReplyFramer::kMaxReply);
        // The overlong reply ends at its ">" without being delivered; the next one is framed exactly.
        QCOMPARE(f.feed(">q<com,1>"), QStringList {"<com,1>"});
    }
};

QTEST_APPLESS_MAIN(TestReplyFramer)
#include "tst_replyframer.moc"
