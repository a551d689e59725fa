// The simulator against the core's own command formatters and reply parsers, over TCP.

#include "sim/SimHarness.h"

#include "link/ProcessorProtocol.h"
#include "screens/ScreenFrames.h"

#include <QTemporaryDir>
#include <QtTest>

namespace PP = ProcessorProtocol;

namespace {

// Builds the processor's window command for window n, showing input pid with type ctype at x,y
// with size w,h. It emits the open form by default and the move form when move is true.
QByteArray win(int n, const QString &pid, int ctype, int x, int y, int w, int h, bool move = false)
{
    // The aggregate fills WindowArgs in the same order as this helper's parameters, so the
    // argument order of every call to win() must match it.
    const PP::WindowArgs a {n, pid, ctype, x, y, w, h};
    return (move ? PP::Mov(a) : PP::New(a)).text.toLatin1();
}

// "number:pid:x,y,w,h" for every window the processor reports, bottom layer first.
QStringList windowsOf(SimClient &c)
{
    // With no windows open the exchange yields no replies, and the result is an empty list, which
    // the tests compare against QStringList().
    QStringList out;
    for (const QString &r : c.exchange(PP::WinSync().toLatin1())) {
        const auto w = PP::ParseWinSync(r);
        // Returns at the first reply that fails to parse, with a single entry holding its raw
        // text, so a failing QCOMPARE prints what the processor actually sent.
        if (!w)
            return {QStringLiteral("unparsable ") + r};
        out << QStringLiteral("%1:%2:%3,%4,%5,%6")
                   .arg(w->window)
                   .arg(w->pid)
                   .arg(w->x)
                   .arg(w->y)
                   .arg(w->width)
                   .arg(w->height);
    }
    return out;
}

// Returns 2 * bytes hex digits. Byte i is i * 7 narrowed to char, so the block is not all one
// value; for example byte 2 is 14, which gives "0e".
QByteArray edidHex(int bytes)
{
    // A QByteArray is zero-filled to the requested size here, and the loop then overwrites every
    // byte.
    QByteArray b(bytes, '\0');
    for (int i = 0; i < bytes; ++i)
        b[i] = static_cast<char>(i * 7);
    return b.toHex();
}

} // namespace

// Each private slot is a Qt Test function, and each *_data slot supplies the rows for the slot of
// the same name. Every test starts its own simulator, so no wall state carries from one test or
// row to the next.
class TstWallsim : public QObject
{
    Q_OBJECT

private slots:
    void linkUp_data();
    void linkUp();
    void windows_data();
    void windows();
    void saveLoad();
    void loopCyclesOnItsOwnClock();
    void edid_data();
    void edid();
    void maintenance();
    void factoryReset();
    void matrixAnswers();
    void oneStreamThreeDevices_data();
    void oneStreamThreeDevices();
    void recordHoldsCommandsWithTimes();
    void badUsage_data();
    void badUsage();
    void throughWallctlSend();
};

// The defaults row passes no config file and expects the built-in two cards on a 4x4 wall. The
// other row writes three cards with their own ids and a 3-column, 2-row wall.
void TstWallsim::linkUp_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("cards"); // "cardId:type:port1:signal1:port2:signal2"
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    // Columns go in the order cols, rows, so "4 << 4" and "3 << 2" are columns first.
    QTest::newRow("defaults") << QByteArray() << QStringList {"1:131:1:1:2:0", "2:0:3:1:4:1"} << 4 << 4;
    QTest::newRow("config file") << QByteArray(
                                        "[wall]\nrows=2\ncols=3\n"
                                        "[card1]\nid=A\ntype=1\nport1=7\nsignal1=0\nport2=8\nsignal2=1\n"
                                        "[card2]\nid=B\ntype=132\nport1=9\nsignal1=1\nport2=10\nsignal2=1\n"
                                        "[card3]\nid=C\ntype=5\nport1=11\nsignal1=0\nport2=12\nsignal2=0\n")
                                 << QStringList {"A:1:7:0:8:1", "B:132:9:1:10:1", "C:5:11:0:12:0"} << 3 << 2;
}

void TstWallsim::linkUp()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, cards);
    QFETCH(int, cols);
    QFETCH(int, rows);
    // The temporary directory is removed when the test returns, so the ini file exists for the
    // whole life of the simulator process.
    QTemporaryDir dir;
    // Port 0 asks the simulator to pick a free port, and sim.port() reports the port it chose. A
    // result of 0 is taken as the simulator not listening.
    QStringList args {QStringLiteral("--tcp"), QStringLiteral("0")};
    // Only non-empty ini data produces --config, so the defaults row exercises the simulator's
    // built-in layout.
    if (!ini.isEmpty()) {
        QFile f(dir.filePath(QStringLiteral("sim.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini);
        f.close();
        args << QStringLiteral("--config") << f.fileName();
    }
    SimProcess sim(args);
    QVERIFY(sim.port() != 0);
    SimClient c;
    QVERIFY(c.connectTo(sim.port()));

    // The console's link-up: "<com>", then cards, configuration, resolution and windows.
    c.socket().write(PP::Com().toLatin1());
    // exchange() appends a "<com>" of its own to find the end of the replies, as the fourth record
    // line in recordHoldsCommandsWithTimes shows. So the bare link test is read by hand up to its
    // closing '>'.
    const QByteArray comReply = c.readUntil([](const QByteArray &b) { return b.endsWith('>'); });
    QCOMPARE(PP::Classify(QString::fromLatin1(comReply)), PP::ReplyKind::Com);

    // All four queries go out in one write, the way the console sends them, and the replies arrive
    // as one list.
    const QStringList replies =
        c.exchange((PP::ReadCard() + PP::ReadConfig() + PP::ResGet() + PP::WinSync()).toLatin1());
    QStringList gotCards;
    std::optional<PP::WallConfig> config;
    // Counts replies that are neither a card nor the configuration; exactly one is expected.
    int other = 0;
    for (const QString &r : replies) {
        switch (PP::Classify(r)) {
        case PP::ReplyKind::ReadCard: {
            const auto card = PP::ParseReadCard(r);
            QVERIFY2(card, qPrintable(r));
            gotCards << QStringLiteral("%1:%2:%3:%4:%5:%6")
                            .arg(card->cardId)
                            .arg(card->inputType)
                            .arg(card->port1)
                            .arg(card->signal1)
                            .arg(card->port2)
                            .arg(card->signal2);
            break;
        }
        case PP::ReplyKind::ReadConfig:
            config = PP::ParseReadConfig(r);
            QVERIFY2(config, qPrintable(r));
            break;
        default: ++other; // the resolution reply; no windows are open yet
        }
    }
    // The comparison depends on order, so cards must come back in slot order, for example
    // "1:131:1:1:2:0" before "2:0:3:1:4:1".
    QCOMPARE(gotCards, cards);
    QVERIFY(config);
    QCOMPARE(config->cols, cols);
    QCOMPARE(config->rows, rows);
    QCOMPARE(other, 1);
}

void TstWallsim::windows_data()
{
    QTest::addColumn<QList<QByteArray>>("commands");
    QTest::addColumn<QStringList>("windows");
    // Window 1 fills the first 1920x1080 area. Window 2 starts where window 1 ends, so both open
    // without either replacing the other.
    const QByteArray w1 = win(1, "1", 131, 0, 0, 1920, 1080);
    const QByteArray w2 = win(2, "3", 0, 1920, 1080, 3840, 2160);
    QTest::newRow("new, bottom first")
        << QList<QByteArray> {w1, w2} << QStringList {"1:1:0,0,1920,1080", "2:3:1920,1080,3840,2160"};
    // Layer moves window 1 above window 2, so the bottom-first list flips.
    QTest::newRow("layer raises to the top") << QList<QByteArray> {w1, w2, PP::Layer(1).toLatin1()}
                                             << QStringList {"2:3:1920,1080,3840,2160", "1:1:0,0,1920,1080"};
    // Move changes window 1's input, type and geometry, including a negative x of -30, but keeps
    // its place at the bottom.
    QTest::newRow("mov keeps the layer")
        << QList<QByteArray> {w1, w2, win(1, "2", 131, -30, 5, 700, 400, true)}
        << QStringList {"1:2:-30,5,700,400", "2:3:1920,1080,3840,2160"};
    QTest::newRow("shut") << QList<QByteArray> {w1, w2, PP::Shut(1).toLatin1()}
                          << QStringList {"2:3:1920,1080,3840,2160"};
    QTest::newRow("clear") << QList<QByteArray> {w1, w2, PP::Clear().toLatin1()} << QStringList();
    // Unlike a move, a new command on a number that is already open puts the window on top. This
    // row and the move row differ only in that order.
    QTest::newRow("new on an open number replaces it on top")
        << QList<QByteArray> {w1, w2, win(1, "4", 0, 10, 10, 100, 100)}
        << QStringList {"2:3:1920,1080,3840,2160", "1:4:10,10,100,100"};
    QTest::newRow("switch changes the source")
        << QList<QByteArray> {w1, PP::Switch("1", "4").text.toLatin1()} << QStringList {"1:4:0,0,1920,1080"};
    // Window numbers run from 1 to 64: 0 and 65 are dropped here, while the last row opens 64
    // windows at once.
    QTest::newRow("window 65 does not exist")
        << QList<QByteArray> {win(65, "1", 131, 0, 0, 10, 10)} << QStringList();
    QTest::newRow("window 0 does not exist")
        << QList<QByteArray> {win(0, "1", 131, 0, 0, 10, 10)} << QStringList();
    QTest::newRow("unknown input") << QList<QByteArray> {win(1, "99", 131, 0, 0, 10, 10)} << QStringList();
    QTest::newRow("zero width") << QList<QByteArray> {win(1, "1", 131, 0, 0, 0, 10)} << QStringList();
    QTest::newRow("mov of a closed window")
        << QList<QByteArray> {win(3, "1", 131, 0, 0, 10, 10, true)} << QStringList();
    // In turn: one field too few, a letter for x, no argument, an extra argument, and a space
    // before a number. None of them opens or closes anything.
    QTest::newRow("malformed fields")
        << QList<QByteArray> {"<new,1,1,131,0,0,1920>", "<new,1,1,131,a,0,10,10>", "<shut>", "<layer,1,2>",
                              "<new,1,1,131, 0,0,10,10>"}
        << QStringList();
    QList<QByteArray> many;
    QStringList all;
    // Row n expects window n at x = n on input 1. For example n = 5 gives "5:1:5,0,10,10", and the
    // list is ordered 1 to 64 because each new window lands on top.
    for (int n = 1; n <= 64; ++n) {
        many << win(n, "1", 131, n, 0, 10, 10);
        all << QStringLiteral("%1:1:%1,0,10,10").arg(n);
    }
    QTest::newRow("64 windows") << many << all;
}

void TstWallsim::windows()
{
    QFETCH(QList<QByteArray>, commands);
    QFETCH(QStringList, windows);
    SimProcess sim({QStringLiteral("--tcp"), QStringLiteral("0")});
    SimClient c;
    QVERIFY(c.connectTo(sim.port()));
    // Window commands are never acknowledged.
    QCOMPARE(c.exchange(commands.join()), QStringList());
    // The list is read only after the silent batch, so it shows the net effect of all the row's
    // commands in order.
    QCOMPARE(windowsOf(c), windows);
}

void TstWallsim::saveLoad()
{
    SimProcess sim({QStringLiteral("--tcp"), QStringLiteral("0")});
    SimClient c;
    QVERIFY(c.connectTo(sim.port()));
    // Slot 1 stores two side-by-side windows. The Clear before window 5 makes slot 16 hold that
    // one window only.
    c.exchange(win(1, "1", 131, 0, 0, 1920, 1080) + win(2, "2", 131, 1920, 0, 1920, 1080) +
               PP::Save(1).toLatin1());
    const QStringList first = windowsOf(c);
    // Saving must not disturb the wall: both windows are still open after Save(1).
    QCOMPARE(first.size(), 2);
    c.exchange(PP::Clear().toLatin1() + win(5, "3", 0, 0, 0, 7680, 4320) + PP::Save(16).toLatin1());
    const QStringList second = windowsOf(c);
    QCOMPARE(second, QStringList {"5:3:0,0,7680,4320"});

    c.exchange(PP::Load(1).toLatin1());
    // Loading replaces the whole wall, so window 5 from slot 16 is gone again after loading slot
    // 1.
    QCOMPARE(windowsOf(c), first);
    c.exchange(PP::Load(16).toLatin1());
    QCOMPARE(windowsOf(c), second);
    // An empty slot and slots out of range leave the wall as it is.
    c.exchange(PP::Load(2).toLatin1() + PP::Load(17).toLatin1() + PP::Save(0).toLatin1());
    QCOMPARE(windowsOf(c), second);
    // A stored layout is a copy: changing the wall afterwards does not change it.
    c.exchange(PP::Load(1).toLatin1() + PP::Shut(1).toLatin1() + PP::Load(1).toLatin1());
    QCOMPARE(windowsOf(c), first);
}

void TstWallsim::loopCyclesOnItsOwnClock()
{
    SimProcess sim({QStringLiteral("--tcp"), QStringLiteral("0")});
    SimClient c;
    QVERIFY(c.connectTo(sim.port()));
    // Each layout is saved and then cleared, so the wall is empty when the loop starts and every
    // change after that comes from the loop.
    c.exchange(win(1, "1", 131, 0, 0, 10, 10) + PP::Save(3).toLatin1() + PP::Clear().toLatin1() +
               win(2, "2", 131, 0, 0, 20, 20) + PP::Save(5).toLatin1() + PP::Clear().toLatin1());
    const QStringList plan3 {"1:1:0,0,10,10"};
    const QStringList plan5 {"2:2:0,0,20,20"};
    // The timer starts before the Loop command, so the elapsed time covers the first interval.
    QElapsedTimer t;
    t.start();
    // The timing checks below rely on an interval of about one second: at least 900 ms before the
    // second layout, and under the 1300 ms wait.
    c.exchange(PP::Loop(1, {3, 5}).toLatin1());
    // The first layout shows at once, the next after one interval, then round again.
    QCOMPARE(windowsOf(c), plan3);
    // QTRY keeps calling windowsOf until the second layout shows or 3 s pass.
    QTRY_COMPARE_WITH_TIMEOUT(windowsOf(c), plan5, 3000);
    // The 900 ms bound leaves 100 ms of slack under one second for timer and scheduling jitter.
    QVERIFY(t.elapsed() >= 900);
    // Returning to slot 3 after slot 5 shows the loop wraps around instead of stopping at the end
    // of the list.
    QTRY_COMPARE_WITH_TIMEOUT(windowsOf(c), plan3, 3000);
    c.exchange(PP::LoopStop().toLatin1());
    // The stop may land on either layout, so the test records whichever one is showing instead of
    // naming one.
    const QStringList stopped = windowsOf(c);
    QTest::qWait(1300); // longer than one interval: a running loop would have changed the wall
    QCOMPARE(windowsOf(c), stopped);
}

void TstWallsim::edid_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QStringList>("replies");
    const QString ok = QStringLiteral("<EDID_Trans,OK>");
    const QString refused = QStringLiteral("<EDID_Trans,ERROR>");
    // Blocks of 128 and 256 bytes are accepted, and input "0" addresses every input, as the row
    // name says.
    QTest::newRow("128 bytes") << PP::EdidTrans("1", edidHex(128)).text.toLatin1() << QStringList {ok};
    QTest::newRow("256 bytes, all inputs")
        << PP::EdidTrans("0", edidHex(256)).text.toLatin1() << QStringList {ok};
    QTest::newRow("upper-case hex") << PP::EdidTrans("3", edidHex(128).toUpper()).text.toLatin1()
                                    << QStringList {ok};
    // 127 bytes, 255 hex digits and a non-hex digit are each refused with ERROR. An input the
    // simulator does not know gets no reply at all.
    QTest::newRow("127 bytes") << PP::EdidTrans("1", edidHex(127)).text.toLatin1() << QStringList {refused};
    QTest::newRow("odd digit count") << PP::EdidTrans("1", edidHex(128).chopped(1)).text.toLatin1()
                                     << QStringList {refused};
    QByteArray notHex = edidHex(128);
    // Position 10 is the first hex digit of byte 5, so 'g' leaves the digit count even and only
    // the characters wrong.
    notHex[10] = 'g';
    QTest::newRow("not hex") << PP::EdidTrans("1", notHex).text.toLatin1() << QStringList {refused};
    QTest::newRow("unknown input") << PP::EdidTrans("42", edidHex(128)).text.toLatin1() << QStringList();
    QTest::newRow("reset one") << PP::EdidReset("2").text.toLatin1() << QStringList {"<EDID_Reset,OK>"};
    QTest::newRow("reset all") << PP::EdidReset("0").text.toLatin1() << QStringList {"<EDID_Reset,OK>"};
}

void TstWallsim::edid()
{
    QFETCH(QByteArray, command);
    QFETCH(QStringList, replies);
    SimProcess sim({QStringLiteral("--tcp"), QStringLiteral("0")});
    SimClient c;
    QVERIFY(c.connectTo(sim.port()));
    const QStringList got = c.exchange(command);
    QCOMPARE(got, replies);
    // Every accepted reply must also classify to a kind for which the console has a non-empty
    // toast text, so the simulator's OK wording matches what the console recognizes.
    for (const QString &r : got) {
        if (r.contains(QLatin1String("OK")))
            QVERIFY(!PP::EdidToast(PP::Classify(r)).isEmpty());
    }
}

void TstWallsim::maintenance()
{
    SimProcess sim({QStringLiteral("--tcp"), QStringLiteral("0")});
    SimClient c;
    QVERIFY(c.connectTo(sim.port()));
    // Returns the four network fields. If the reply count is not one, or the reply does not parse,
    // it returns a single diagnostic entry, so a size or value check fails showing the raw text.
    auto network = [&] {
        const QStringList r = c.exchange(PP::NetworkRead().toLatin1());
        if (r.size() != 1)
            return QStringList {QStringLiteral("replies: ") + r.join(QLatin1Char(' '))};
        const auto n = PP::ParseNetworkRead(r.first());
        return n ? QStringList {n->ip, n->mask, n->gateway, n->port} : QStringList {r.first()};
    };
    const QStringList factory = network();
    // Any four fields will do: the factory values are not fixed here, only kept for the comparison
    // after ResetIp.
    QCOMPARE(factory.size(), 4);
    c.exchange(PP::NetworkSet("10.1.2.3", "255.255.0.0", "10.1.0.1", 5000).text.toLatin1());
    // The port comes back as the string "5000", because the parser's fields are compared as text.
    QCOMPARE(network(), (QStringList {"10.1.2.3", "255.255.0.0", "10.1.0.1", "5000"}));
    // Nonsense addresses are ignored.
    c.exchange(PP::NetworkSet("10.1.2", "255.255.0.0", "10.1.0.1", 5000).text.toLatin1() +
               PP::NetworkSet("10.1.2.3", "255.255.0.0", "10.1.0.1", 70000).text.toLatin1());
    // The three-part address "10.1.2" and port 70000, which is above the 65535 TCP limit, both
    // leave the values set just before.
    QCOMPARE(network(), (QStringList {"10.1.2.3", "255.255.0.0", "10.1.0.1", "5000"}));
    // ResetIp brings back the values read at start, not the last accepted NetworkSet.
    c.exchange(PP::ResetIp().toLatin1());
    QCOMPARE(network(), factory);

    // One version reply per board slot, each read by the console's parser, no slot twice.
    const QStringList versions = c.exchange(PP::ReadVer().toLatin1());
    QVERIFY(versions.size() >= 2);
    // A slot seen twice fails the check, so each board slot may answer once.
    QSet<QString> seen;
    for (const QString &v : versions) {
        QCOMPARE(PP::Classify(v), PP::ReplyKind::ReadVer);
        const auto rec = PP::ParseReadVer(v);
        QVERIFY2(rec, qPrintable(v));
        QVERIFY(!seen.contains(rec->slot));
        seen << rec->slot;
    }

    // Commands without replies stay silent.
    QCOMPARE(c.exchange(PP::BaudSet("9600").text.toLatin1() + PP::GapSet(20, 10).toLatin1() +
                        PP::GapOn().toLatin1() + PP::GapOff().toLatin1() + PP::MSet(3, 2).toLatin1() +
                        PP::ResSet(20).toLatin1()),
             QStringList());
    // The silent MSet(3, 2) still took effect: the configuration now reads 3 columns and 2 rows.
    const QStringList config = c.exchange(PP::ReadConfig().toLatin1());
    QCOMPARE(config.size(), 1);
    const auto wall = PP::ParseReadConfig(config.first());
    QVERIFY(wall);
    QCOMPARE(wall->cols, 3);
    QCOMPARE(wall->rows, 2);
    // After the silent ResSet(20), the resolution reply mentions 3840.
    QVERIFY(c.exchange(PP::ResGet().toLatin1()).first().contains(QLatin1String("3840")));
}

void TstWallsim::factoryReset()
{
    SimProcess sim({QStringLiteral("--tcp"), QStringLiteral("0")});
    SimClient c;
    QVERIFY(c.connectTo(sim.port()));
    // The configuration and network replies are captured before any change, so the checks after
    // Reset compare whole reply texts, not parsed fields.
    const QStringList config = c.exchange(PP::ReadConfig().toLatin1());
    const QStringList network = c.exchange(PP::NetworkRead().toLatin1());
    c.exchange(win(1, "1", 131, 0, 0, 10, 10) + PP::Save(1).toLatin1() + PP::MSet(2, 2).toLatin1() +
               PP::NetworkSet("10.0.0.9", "255.0.0.0", "10.0.0.1", 23).text.toLatin1());
    // Reset undoes all three changes made above: the window, the wall size from MSet(2, 2), and
    // the network settings.
    c.exchange(PP::Reset().toLatin1());
    QCOMPARE(windowsOf(c), QStringList());
    QCOMPARE(c.exchange(PP::ReadConfig().toLatin1()), config);
    QCOMPARE(c.exchange(PP::NetworkRead().toLatin1()), network);
    // Stored layouts are gone too.
    c.exchange(PP::Load(1).toLatin1());
    QCOMPARE(windowsOf(c), QStringList());
}

void TstWallsim::matrixAnswers()
{
    SimProcess sim({QStringLiteral("--tcp"), QStringLiteral("0")});
    SimClient c;
    QVERIFY(c.connectTo(sim.port()));
    // The matrix answers bare texts; the console finds their key words on its serial framer.
    auto keywords = [&](const QByteArray &bytes) {
        return ReplyFramer(ReplyFramer::Line::Serial).feed(c.exchangeRaw(bytes));
    };
    QCOMPARE(keywords("PH00EF0000NT"), QStringList {"enable edid"});
    QCOMPARE(keywords("PH00KF0000NT"), QStringList {"disable edid"});
    // This makes 128 bytes: an 8-byte header followed by 0x11 fill.
    QByteArray edid = QByteArray::fromHex("00ffffffffffff00") + QByteArray(120, '\x11');
    edid[126] = 0; // no extension block
    // Byte 127 is set so that all 128 bytes sum to 0 modulo 256. Here the header sums to 1530 and
    // the 118 fill bytes at 8..125 sum to 2006, giving 3536. 3536 % 256 is 208, so byte 127
    // becomes 48. The outer % 256 turns a result of 256 into 0.
    int sum = 0;
    for (int i = 0; i < 127; ++i)
        sum += static_cast<unsigned char>(edid.at(i));
    edid[127] = static_cast<char>((256 - sum % 256) % 256);
    // The command itself gets no answer; the key word comes only after the EDID block that follows
    // it.
    QCOMPARE(keywords("PH00GG0000NT"), QStringList());
    QCOMPARE(keywords(edid), QStringList {"edid ok"});
    // A damaged EDID is refused with a text that carries none of the key words.
    edid[60] = static_cast<char>(edid.at(60) + 1);
    QCOMPARE(keywords("PH00GG0000NT"), QStringList());
    QCOMPARE(keywords(edid), QStringList());
    // Switch commands are not answered.
    QCOMPARE(c.exchangeRaw("01V03.02V04."), QByteArray());
}

void TstWallsim::oneStreamThreeDevices_data()
{
    QTest::addColumn<QList<QByteArray>>("writes"); // written in turn, each write flushed
    QTest::addColumn<QStringList>("pieces");       // "device:hex" as recorded
    // A power frame for address (1, 2) stands in the stream as the screens' binary protocol. The
    // subtitle text yields at least three packets, as the row below indexes them.
    const QByteArray frame = ScreenFrames::PowerFrame(ScreenFrames::Address(1, 2), false);
    const QList<QByteArray> sub = ScreenFrames::SubtitlePackets(QStringLiteral("Hi wall"));
    // One write mixing all three devices is split into four pieces in stream order, with the
    // processor appearing on both sides of the matrix and screen pieces.
    QTest::newRow("processor, matrix, screen frame in one write")
        << QList<QByteArray> {"<com>01V03." + frame + "<readcard>"}
        << QStringList {"processor:" + QByteArray("<com>").toHex(), "matrix:" + QByteArray("01V03.").toHex(),
                        "screens:" + frame.toHex(), "processor:" + QByteArray("<readcard>").toHex()};
    QTest::newRow("subtitle packets back to back")
        << QList<QByteArray> {sub.join()}
        << QStringList {"screens:" + sub[0].toHex(), "screens:" + sub[1].toHex(),
                        "screens:" + sub[2].toHex()};
    // A frame cut after two bytes across writes is joined into a single record.
    QTest::newRow("frame cut across writes")
        << QList<QByteArray> {frame.left(2), frame.mid(2)} << QStringList {"screens:" + frame.toHex()};
    QTest::newRow("matrix text without terminator ends when the line goes quiet")
        << QList<QByteArray> {"1All", frame}
        << QStringList {"matrix:" + QByteArray("1All").toHex(), "screens:" + frame.toHex()};
    QTest::newRow("text starting with 7 is matrix text")
        << QList<QByteArray> {"7V3."} << QStringList {"matrix:" + QByteArray("7V3.").toHex()};
    // Unrecognized binary is kept as a raw piece, and the frame right after it is still found.
    QTest::newRow("unknown binary is recorded raw")
        << QList<QByteArray> {QByteArray::fromHex("c6ff200001bb") + frame}
        << QStringList {"raw:c6ff200001bb", "screens:" + frame.toHex()};
    // "<com" without its '>' cannot be a processor command, so it is recorded raw once the frame
    // begins.
    QTest::newRow("unterminated command then a frame")
        << QList<QByteArray> {"<com" + frame}
        << QStringList {"raw:" + QByteArray("<com").toHex(), "screens:" + frame.toHex()};
}

void TstWallsim::oneStreamThreeDevices()
{
    QFETCH(QList<QByteArray>, writes);
    QFETCH(QStringList, pieces);
    QTemporaryDir dir;
    const QString record = dir.filePath(QStringLiteral("r.jsonl"));
    // --record makes the simulator write one JSON line per piece it identifies to the given file.
    SimProcess sim({QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--record"), record});
    SimClient c;
    QVERIFY(c.connectTo(sim.port()));
    for (const QByteArray &w : writes) {
        c.socket().write(w);
        QVERIFY(c.socket().waitForBytesWritten(2000));
        QTest::qWait(150); // let each write arrive on its own, longer than the line's idle time
    }
    // Rebuilds "device:hex" strings from the record file on each call, so QTRY sees new lines as
    // the simulator writes them.
    auto recorded = [&] {
        QStringList out;
        for (const QJsonObject &o : ReadRecord(record))
            out << o.value(QStringLiteral("device")).toString() + QLatin1Char(':') +
                       o.value(QStringLiteral("hex")).toString();
        return out;
    };
    QTRY_COMPARE_WITH_TIMEOUT(recorded(), pieces, 3000);
}

void TstWallsim::recordHoldsCommandsWithTimes()
{
    QTemporaryDir dir;
    const QString record = dir.filePath(QStringLiteral("r.jsonl"));
    SimProcess sim({QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--record"), record});
    SimClient c;
    QVERIFY(c.connectTo(sim.port()));
    // The exchange's own "<com>" sentinel makes the fourth record line. Frame(0x11, 0x11, 49, 1)
    // is recorded as d511113101aa, where 49 appears as 0x31.
    c.exchange((PP::ReadCard() + PP::WinSync()).toLatin1() + ScreenFrames::Frame(0x11, 0x11, 49, 1));
    const QList<QJsonObject> lines = ReadRecord(record);
    QCOMPARE(lines.size(), 4);
    // The frame line has no "text" key, and a missing key reads as an empty string, which matches
    // QString().
    const QStringList texts {"<readcard>", "<win_sync>", QString(), "<com>"};
    qint64 last = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QJsonObject &o = lines[i];
        QCOMPARE(o.value(QStringLiteral("endpoint")).toString(), QStringLiteral("tcp"));
        QCOMPARE(o.value(QStringLiteral("text")).toString(), texts[i]);
        QVERIFY(!o.value(QStringLiteral("meaning")).toString().isEmpty());
        const qint64 t = o.value(QStringLiteral("t_us")).toInteger();
        // Times must not decrease from line to line.
        QVERIFY(t >= last);
        last = t;
    }
    QCOMPARE(lines[2].value(QStringLiteral("hex")).toString(), QStringLiteral("d511113101aa"));
    QVERIFY(lines[2].value(QStringLiteral("meaning")).toString().contains(QLatin1String("brightness")));
    QVERIFY(!lines[2].contains(QStringLiteral("text")));
    // Monotonic microseconds: the same clock as this process's steady clock.
    const qint64 now = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    // t_us shares the steady clock, so the last entry lies at or before now, and within 10 s of
    // it.
    QVERIFY(last <= now && now - last < 10 * 1000 * 1000);
}

void TstWallsim::badUsage_data()
{
    QTest::addColumn<QStringList>("args");
    // Each row is one invalid command line: port 70000, a host that does not resolve, a
    // non-numeric delay, a drop count of 0, --screenshot without --view, and a stray positional
    // argument.
    QTest::newRow("bad port") << QStringList {"--tcp", "70000"};
    QTest::newRow("bad host") << QStringList {"--tcp", "nohost:0"};
    QTest::newRow("bad delay") << QStringList {"--reply-delay", "soon"};
    QTest::newRow("zero drop count") << QStringList {"--drop-after", "0"};
    QTest::newRow("screenshot without view") << QStringList {"--screenshot", "x.png"};
    QTest::newRow("stray argument") << QStringList {"extra"};
}

void TstWallsim::badUsage()
{
    QFETCH(QStringList, args);
    // Runs the simulator binary directly, with a 10 s limit.
    const TestUtil::RunResult r = TestUtil::Run(TestUtil::Program(QStringLiteral("wallsim")), args, 10000);
    // Exit code 2 marks a usage error, and stderr must be a single line of text prefixed with
    // "wallsim: ".
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.err.startsWith("wallsim: "));
    QCOMPARE(r.err.count('\n'), 1);
}

void TstWallsim::throughWallctlSend()
{
    QTemporaryDir dir;
    const QString record = dir.filePath(QStringLiteral("r.jsonl"));
    SimProcess sim({QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--record"), record});
    QVERIFY(sim.port() != 0);
    // Runs wallctl's send command against the simulator's TCP address, listening 0.5 s for
    // replies. It uses a data directory inside the temporary dir, which is removed at the end.
    const TestUtil::RunResult r = TestUtil::Run(
        TestUtil::Program(QStringLiteral("wallctl")),
        {QStringLiteral("--data-dir"), dir.filePath(QStringLiteral("data")), QStringLiteral("send"),
         QStringLiteral("--tcp"), sim.tcp(), QStringLiteral("--listen"), QStringLiteral("0.5"),
         QStringLiteral("<com>"), QStringLiteral("<readcard>"), QStringLiteral("<win_sync>")},
        20000);
    QCOMPARE(r.exitCode, 0);
    QStringList recv;
    // Only lines starting with "recv:" are replies; the rest of wallctl's output is ignored.
    for (const QByteArray &line : r.out.split('\n')) {
        if (line.startsWith("recv:"))
            recv << QString::fromLatin1(line.mid(5));
    }
    // Three replies: one for the link test and two cards for <readcard>. <win_sync> adds none
    // because no window is open.
    QVERIFY2(recv.size() == 3, r.out.constData());
    QCOMPARE(PP::Classify(recv[0]), PP::ReplyKind::Com);
    QVERIFY(PP::ParseReadCard(recv[1]));
    QVERIFY(PP::ParseReadCard(recv[2]));
    QStringList texts;
    for (const QJsonObject &o : ReadRecord(record)) {
        QVERIFY(o.value(QStringLiteral("t_us")).toInteger() > 0);
        texts << o.value(QStringLiteral("text")).toString();
    }
    // The record holds exactly the three commands in order, with no extra "<com>" like SimClient's
    // exchange adds.
    QCOMPARE(texts, (QStringList {"<com>", "<readcard>", "<win_sync>"}));
}

QTEST_GUILESS_MAIN(TstWallsim)
#include "tst_wallsim.moc"
