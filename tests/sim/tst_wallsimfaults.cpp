// The simulator's fault options, for the reliability tests of the console: each does what it
// says, and the replies still frame to exactly what a well-behaved processor sends.

#include "sim/SimHarness.h"

#include "link/ProcessorProtocol.h"

#include <QElapsedTimer>
#include <QtTest>

namespace PP = ProcessorProtocol;

namespace {

const QByteArray kLinkUp = (PP::ReadCard() + PP::ReadConfig() + PP::ResGet() + PP::WinSync()).toLatin1();
const QByteArray kGarbage("zq\x00\xfe~\x81", 6);

QStringList cleanReplies()
{
    SimProcess sim({QStringLiteral("--tcp"), QStringLiteral("0")});
    SimClient c;
    if (!c.connectTo(sim.port()))
        return {};
    return c.exchange(kLinkUp);
}

} // namespace

class TstWallsimFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void repliesStillFrame_data();
    void repliesStillFrame();
    void dropAfter();
    void muteCom();
    void freezeAfter();

private:
    QStringList m_clean;
};

void TstWallsimFaults::initTestCase()
{
    m_clean = cleanReplies();
    QCOMPARE(m_clean.size(), 4); // two cards, configuration, resolution
}

void TstWallsimFaults::repliesStillFrame_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("minMs");     // the exchange takes at least this long
    QTest::addColumn<int>("minChunks"); // the bytes arrive in at least this many reads
    QTest::addColumn<int>("garbage");   // junk runs seen in the stream
    QTest::newRow("reply delay") << QStringList {"--reply-delay", "300"} << 290 << 1 << 0;
    QTest::newRow("split replies") << QStringList {"--split-replies"} << 0 << 10 << 0;
    QTest::newRow("garbage") << QStringList {"--garbage"} << 0 << 1 << 5;
    QTest::newRow("all together") << QStringList {"--reply-delay", "200", "--split-replies", "--garbage"}
                                  << 190 << 10 << 5;
}

void TstWallsimFaults::repliesStillFrame()
{
    QFETCH(QStringList, options);
    QFETCH(int, minMs);
    QFETCH(int, minChunks);
    QFETCH(int, garbage);
    SimProcess sim(QStringList {QStringLiteral("--tcp"), QStringLiteral("0")} + options);
    SimClient c;
    QVERIFY(c.connectTo(sim.port()));
    QElapsedTimer t;
    t.start();
    int chunks = 0;
    // exchangeRaw stops at the "<com,1>" sentinel; its own junk run is the fifth.
    const QByteArray raw = c.exchangeRaw(kLinkUp, &chunks);
    QVERIFY(t.elapsed() >= minMs);
    QVERIFY2(chunks >= minChunks, qPrintable(QString::number(chunks)));
    QCOMPARE(raw.count(kGarbage), garbage);
    // Junk never reaches a reply on either of the console's framers.
    QCOMPARE(ReplyFramer(ReplyFramer::Line::Tcp).feed(raw), m_clean);
    QCOMPARE(ReplyFramer(ReplyFramer::Line::Serial).feed(raw), m_clean);
}

void TstWallsimFaults::dropAfter()
{
    SimProcess sim(
        {QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--drop-after"), QStringLiteral("3")});
    for (int round = 0; round < 2; ++round) {
        // Every connection counts its own commands.
        SimClient c;
        QVERIFY(c.connectTo(sim.port()));
        QSignalSpy gone(&c.socket(), &QTcpSocket::disconnected);
        c.socket().write("<com><readcard><com><com>");
        const QByteArray raw = c.readUntil(
            [&](const QByteArray &) { return c.socket().state() != QAbstractSocket::ConnectedState; }, 5000);
        QCOMPARE(c.socket().state(), QAbstractSocket::UnconnectedState);
        const QStringList replies = ReplyFramer(ReplyFramer::Line::Tcp).feed(raw + c.socket().readAll());
        // The third command is answered, the fourth is not.
        QCOMPARE(replies.size(), 4);
        QCOMPARE(PP::Classify(replies.first()), PP::ReplyKind::Com);
        QCOMPARE(PP::Classify(replies.last()), PP::ReplyKind::Com);
        QCOMPARE(PP::Classify(replies[1]), PP::ReplyKind::ReadCard);
    }
}

void TstWallsimFaults::muteCom()
{
    SimProcess sim({QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--mute-com")});
    SimClient c;
    QVERIFY(c.connectTo(sim.port()));
    c.socket().write((PP::Com() + PP::ReadConfig()).toLatin1());
    // The configuration reply comes; the link test that went before it stays unanswered.
    const QByteArray raw = c.readUntil([](const QByteArray &b) { return b.endsWith('>'); });
    const QStringList replies = ReplyFramer(ReplyFramer::Line::Tcp).feed(raw);
    QCOMPARE(replies.size(), 1);
    QCOMPARE(PP::Classify(replies.first()), PP::ReplyKind::ReadConfig);
    c.socket().write(PP::Com().toLatin1());
    QVERIFY(c.readUntil([](const QByteArray &b) { return !b.isEmpty(); }, 500).isEmpty());
}

void TstWallsimFaults::freezeAfter()
{
    SimProcess sim({QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--freeze-after"),
                    QStringLiteral("2")});
    SimClient c;
    QVERIFY(c.connectTo(sim.port()));
    c.socket().write((PP::Com() + PP::Com()).toLatin1());
    const QByteArray raw = c.readUntil([](const QByteArray &b) { return b.count('>') >= 2; });
    QCOMPARE(ReplyFramer(ReplyFramer::Line::Tcp).feed(raw).size(), 2);
    // From the third command on: silence, with the connection still open.
    c.socket().write(PP::Com().toLatin1());
    QVERIFY(c.readUntil([](const QByteArray &b) { return !b.isEmpty(); }, 700).isEmpty());
    QCOMPARE(c.socket().state(), QAbstractSocket::ConnectedState);
    // A new connection counts its own commands.
    SimClient fresh;
    QVERIFY(fresh.connectTo(sim.port()));
    QVERIFY(!fresh.exchangeRaw(QByteArray()).startsWith("(no sentinel)"));
}

QTEST_GUILESS_MAIN(TstWallsimFaults)
#include "tst_wallsimfaults.moc"
