/*
 * Drives TemplateEngine's expanders with tables of templates and expected packets, and tests
 * CProtocolMgr and CProtocolSender built on top of it. Screen templates are split on semicolons
 * into commands and on commas into tokens. Each command becomes one binary packet, which the tests
 * compare as compact hex. Matrix templates are plain text with bracketed placeholders.
 * CProtocolMgr is a shared singleton that holds the current templates and a mix counter, so init
 * clears it before every test. CProtocolSender takes a link-control callback and an output-port
 * map, filters and maps each operation, and hands echo text and packets to a sink that Recorder
 * captures in order.
 */
#include "protocols/ProtocolMgr.h"
#include "protocols/ProtocolSender.h"
#include "protocols/TemplateEngine.h"

#include <QtTest>

using namespace TemplateEngine;

// MixValues has to be registered as a metatype before it can be a QTest data column, as in
// mixTemplate_data.
Q_DECLARE_METATYPE(TemplateEngine::MixValues)

namespace {

// Packets as compact hex ("aa0104af"), so table rows stay readable.
QStringList hexList(const QList<QByteArray> &packets)
{
    QStringList out;
    for (const QByteArray &p : packets)
        out << QString::fromLatin1(p.toHex());
    return out;
}

// Gathers every mix input into one MixValues, so each table row fits on a line. The defaults are
// an HDMI1 source, no NEV numbering and counter value 0.
MixValues mix(int first, int last, int x1, int y1, int x2, int y2, int rows, int cols,
              const QString &source = QStringLiteral("HDMI1"), bool nev = false, int index = 0)
{
    MixValues v;
    v.first = first;
    v.last = last;
    v.x1 = x1;
    v.y1 = y1;
    v.x2 = x2;
    v.y2 = y2;
    v.rows = rows;
    v.cols = cols;
    v.source = source;
    v.nev = nev;
    v.index = index;
    return v;
}

// What a sender hands to the link, in order.
struct Recorder
{
    struct Event
    {
        bool echo;
        // The echo text is stored as Latin-1 so that echoes and packets can be compared in one
        // list of byte arrays.
        QByteArray bytes; // queued packet, or the echo text as Latin-1
        // The echo callback carries no baud rate, so echo events always record 0.
        quint32 baud;
    };
    QList<Event> events;

    CProtocolSender::Sink sink()
    {
        CProtocolSender::Sink s;
        // The lambdas capture this, so the Recorder has to outlive every sender built from the
        // sink.
        s.queue = [this](const QByteArray &b, quint32 baud) { events.append({false, b, baud}); };
        s.echo = [this](const QString &t) { events.append({true, t.toLatin1(), 0}); };
        return s;
    }
    // Only the queued packets, as raw Latin-1 text, which suits matrix commands that are already
    // ASCII.
    QStringList queued() const
    {
        QStringList out;
        for (const Event &e : events)
            if (!e.echo)
                out << QString::fromLatin1(e.bytes);
        return out;
    }
};

} // namespace

class TestTemplateEngine : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // CProtocolMgr is a process-wide singleton. Without this reset, templates and the counter
        // left by one test would leak into the next.
        CProtocolMgr::Instance()->ClearAll();
        CProtocolMgr::Instance()->SetMixIndex(0);
    }

    void mixTemplate_data()
    {
        QTest::addColumn<QString>("tmpl");
        QTest::addColumn<MixValues>("values");
        QTest::addColumn<QStringList>("expected");

        // first 1, last 4, corners (1,1) and (2,2), a 2-by-2 wall. This gives 1out=01 and 2out=04,
        // and sum1 over aa 01 04 is 0xaf.
        const MixValues example = mix(1, 4, 1, 1, 2, 2, 2, 2);
        QTest::newRow("worked example")
            << "AA,1out,2out,sum1;BB,rows" << example << QStringList {"aa0104af", "bb02"};
        // sum- is 0xff minus the running sum: ff - af = 50.
        QTest::newRow("sum-") << "AA,1out,2out,sum-" << example << QStringList {"aa010450"};
        // sum-1~n leaves out the first byte: ff - (01 + 04) = fa.
        QTest::newRow("sum-1~n") << "AA,1out,2out,sum-1~n" << example << QStringList {"aa0104fa"};
        // sum2 writes the 16-bit sum high byte first, here 00 af.
        QTest::newRow("sum2") << "AA,1out,2out,sum2" << example << QStringList {"aa010400af"};
        QString big;
        for (int i = 0; i < 18; ++i)
            big += QStringLiteral("FF,");
        // 18 * 0xFF + 0x46 = 0x1234
        QTest::newRow("sum2 high byte")
            << big + "46,sum2" << example << QStringList {QString("ff").repeated(18) + "461234"};
        // The second sum1 adds in the first checksum byte: 01 + 02 + 03 = 06.
        QTest::newRow("checksum sees earlier checksums")
            << "01,02,sum1,sum1" << example << QStringList {"01020306"};
        // Each command's checksum starts from zero. A command holding only sum1 gives 00, and one
        // holding only sum-1~n gives ff.
        QTest::newRow("checksum covers its own command only")
            << "10,20;sum1;sum-1~n" << example << QStringList {"1020", "00", "ff"};
        // NEV numbering sets the top bit. With first 3 and last 4: 1out=83, 1out0=82, 2out=84,
        // 2out0=83.
        QTest::newRow("NEV screen numbers")
            << "1out,1out0,2out,2out0" << mix(3, 4, 1, 1, 2, 2, 2, 2, "HDMI1", true)
            << QStringList {"83828483"};
        // The 0-suffixed forms subtract one: first 1 gives 00 and last 4 gives 03.
        QTest::newRow("counted from 0") << "1out0,2out0" << example << QStringList {"0003"};
        QTest::newRow("coordinates") << "1x,1y,2x,2y,1x-1,1y-1,2x-1,2y-1" << mix(1, 1, 2, 3, 4, 5, 6, 6)
                                     << QStringList {"0203040501020304"};
        // With x1=2 and y1=3, 1xy gives 0x32 and 1yx gives 0x23. With x2=4 and y2=5, 2xy gives
        // 0x54 and 2yx gives 0x45.
        QTest::newRow("packed coordinates")
            << "1xy,1yx,2xy,2yx" << mix(1, 1, 2, 3, 4, 5, 6, 6) << QStringList {"32235445"};
        // The span counts both ends: x 2..4 gives 3 and y 3..6 gives 4.
        QTest::newRow("span") << "mixx,mixy" << mix(1, 1, 2, 3, 4, 6, 6, 6) << QStringList {"0304"};
        QTest::newRow("wall size") << "rows,cols,rows-1,cols-1" << mix(1, 1, 1, 1, 1, 1, 3, 4)
                                   << QStringList {"03040203"};
        QTest::newRow("type HDMI") << "type1,type2" << mix(1, 1, 1, 1, 1, 1, 1, 1, "HDMI2")
                                   << QStringList {"0533"};
        QTest::newRow("type DVI") << "type1,type2" << mix(1, 1, 1, 1, 1, 1, 1, 1, "DVI1")
                                  << QStringList {"0335"};
        QTest::newRow("type VGA") << "type1,type2" << mix(1, 1, 1, 1, 1, 1, 1, 1, "VGA7")
                                  << QStringList {"0231"};
        // The source name holds both DVI and HDMI, and the HDMI codes 05 33 are chosen.
        QTest::newRow("type HDMI wins over DVI")
            << "type1,type2" << mix(1, 1, 1, 1, 1, 1, 1, 1, "DVIHDMI") << QStringList {"0533"};
        // A source that is none of HDMI, DVI or VGA gets the same codes as HDMI.
        QTest::newRow("type none") << "type1,type2" << mix(1, 1, 1, 1, 1, 1, 1, 1, "YPBPR1")
                                   << QStringList {"0533"};
        QTest::newRow("index") << "index" << mix(1, 1, 1, 1, 1, 1, 1, 1, "HDMI1", false, 7)
                               << QStringList {"07"};
        // Only the low byte is kept: 300 is 0x12c, giving 2c, and 299 gives 2b.
        QTest::newRow("low 8 bits of a value")
            << "1out,1out0" << mix(300, 0, 1, 1, 1, 1, 1, 1) << QStringList {"2c2b"};
        // One- and two-character tokens become bytes, so F gives 0f. 0x12 has four characters and
        // adds nothing. G1 gives f1, while 1G and G each give ff.
        QTest::newRow("hex tokens") << "F,aB,0x12,G1,1G,G" << example << QStringList {"0fabf1ffff"};
        // Tokens are not trimmed, so each padded token is neither a keyword nor two characters
        // long. The one command still yields a packet, but an empty one.
        QTest::newRow("no trimming") << " AA,AA , 1out,1out " << example << QStringList {""};
        // "A A" has three characters and adds nothing, "1 " gives ff, and B gives 0b.
        QTest::newRow("blank inside a token") << "A A,1 ,B" << example << QStringList {"ff0b"};
        // Empty tokens vanish, but every command makes a packet, even an empty one; this includes
        // the empty command between ;; and the one after the trailing semicolon.
        QTest::newRow("empty commands and tokens")
            << "AA;;BB,,CC;" << example << QStringList {"aa", "", "bbcc", ""};
        // num belongs to plan templates. In a mix it has three characters and adds nothing.
        QTest::newRow("plan keyword is hex-length junk here") << "num,AA" << example << QStringList {"aa"};
        // An empty template has no commands at all, unlike the trailing-semicolon rows, which give
        // empty packets.
        QTest::newRow("empty template") << "" << example << QStringList {};
    }
    void mixTemplate()
    {
        QFETCH(QString, tmpl);
        QFETCH(MixValues, values);
        QFETCH(QStringList, expected);
        QCOMPARE(hexList(ExpandMix(tmpl, values)), expected);
    }

    void powerTemplate_data()
    {
        QTest::addColumn<QString>("tmpl");
        QTest::addColumn<QStringList>("expected");
        // rows 2, cols 3
        QTest::newRow("keywords") << "D5,rows,cols,rows-1,cols-1,sum1" << QStringList {"d502030102dd"};
        QTest::newRow("sum2") << "AA,sum2" << QStringList {"aa00aa"};
        // Power templates know only the wall-size and sum keywords. sum-, sum-1~n and the other
        // mix or plan keywords add no bytes.
        QTest::newRow("mix-only keywords give nothing")
            << "AA,sum-,sum-1~n,1out,index,type1,num" << QStringList {"aa"};
        // 1x and 2y are keywords only in a mix. Here they are two-character hex text with a bad
        // digit, and each gives ff.
        QTest::newRow("two-character mix keyword is hex text") << "1x,2y" << QStringList {"ffff"};
        QTest::newRow("two commands") << "D5,11,FF,10,01,AA;BB" << QStringList {"d511ff1001aa", "bb"};
    }
    void powerTemplate()
    {
        QFETCH(QString, tmpl);
        QFETCH(QStringList, expected);
        QCOMPARE(hexList(ExpandPower(tmpl, 2, 3)), expected);
    }

    void planTemplate_data()
    {
        QTest::addColumn<QString>("tmpl");
        QTest::addColumn<QStringList>("expected");
        // plan 3: [d5 03] sum-1~n = ff-03 = fc; then sum- over d5+03+fc = 0x1d4 -> ff-d4 = 2b
        QTest::newRow("num and checksums") << "D5,num,sum-1~n,sum-" << QStringList {"d503fc2b"};
        // sum1 over 80 03 is 83. sum2 then covers 80+03+83 = 0x106, giving 01 06.
        QTest::newRow("sum1 sum2") << "80,num,sum1,sum2" << QStringList {"8003830106"};
        QTest::newRow("wall keywords give nothing") << "AA,rows,cols,1out,index" << QStringList {"aa"};
    }
    void planTemplate()
    {
        QFETCH(QString, tmpl);
        QFETCH(QStringList, expected);
        QCOMPARE(hexList(ExpandScreenPlan(tmpl, 3)), expected);
    }

    void matrixTemplate_data()
    {
        QTest::addColumn<QString>("tmpl");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("out");
        QTest::addColumn<QString>("expected");
        // Bare placeholders are padded to two digits (3 becomes 03), while the 1-suffixed forms
        // print the plain number.
        QTest::newRow("two digits") << "[ID]:[IN]V[OUT]." << 0 << 3 << 12 << "00:03V12.";
        QTest::newRow("plain") << "[ID1]/[IN1]/[OUT1]" << 0 << 3 << 12 << "0/3/12";
        QTest::newRow("every occurrence") << "[IN][IN1][IN]" << 0 << 4 << 0 << "04404";
        // Padding only sets a minimum width, so 123 is printed whole.
        QTest::newRow("wider than two") << "[OUT]" << 0 << 0 << 123 << "123";
        QTest::newRow("case-sensitive") << "[in]V[Out]" << 1 << 2 << 3 << "[in]V[Out]";
        QTest::newRow("plan placeholders untouched") << "[NO][NO1]" << 1 << 2 << 3 << "[NO][NO1]";
        QTest::newRow("other text unchanged") << "  *1&2<3> " << 1 << 2 << 3 << "  *1&2<3> ";
    }
    void matrixTemplate()
    {
        QFETCH(QString, tmpl);
        QFETCH(int, id);
        QFETCH(int, in);
        QFETCH(int, out);
        QFETCH(QString, expected);
        QCOMPARE(ExpandMatrix(tmpl, id, in, out), expected);
    }

    void matrixPlanTemplate_data()
    {
        QTest::addColumn<QString>("tmpl");
        QTest::addColumn<QString>("expected");
        // With ID 1 and plan 7, [ID] and [NO] pad to 01 and 07, while [ID1] and [NO1] give 1 and
        // 7.
        QTest::newRow("both forms") << "[ID]S[NO].[ID1]/[NO1]"
                                    << "01S07.1/7";
        QTest::newRow("switch placeholders untouched") << "[IN][OUT]"
                                                       << "[IN][OUT]";
    }
    void matrixPlanTemplate()
    {
        QFETCH(QString, tmpl);
        QFETCH(QString, expected);
        QCOMPARE(ExpandMatrixPlan(tmpl, 1, 7), expected);
    }

    void sourceNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("input");
        QTest::addColumn<int>("processorType");
        QTest::addColumn<int>("type1");
        QTest::addColumn<int>("type2");
        // Columns: trailing input number, processor input type, then the two mix type codes. HDMI,
        // DVI and VGA give 5, 3 and 2.
        QTest::newRow("HDMI2") << "HDMI2" << 2 << 5 << 5 << 0x33;
        QTest::newRow("YPBPR1") << "YPBPR1" << 1 << 0 << 5 << 0x33;
        QTest::newRow("DVI12") << "DVI12" << 12 << 3 << 3 << 0x35;
        QTest::newRow("VGA1") << "VGA1" << 1 << 2 << 2 << 0x31;
        QTest::newRow("USB3") << "USB3" << 3 << 0 << 5 << 0x33;
        // ProcessorInputType matches DVI before HDMI, while TypeCode1 and TypeCode2 let HDMI win,
        // so one name gets different answers.
        QTest::newRow("DVI before HDMI for the processor") << "DVIHDMI4" << 4 << 3 << 5 << 0x33;
        // A name without a trailing number gives input 0, but its type is still recognised.
        QTest::newRow("not a number") << "HDMIx" << 0 << 5 << 5 << 0x33;
        // Matching is case-sensitive: lower-case hdmi2 gives input 0 and processor type 0, and
        // falls back to the default type codes.
        QTest::newRow("lower case") << "hdmi2" << 0 << 0 << 5 << 0x33;
        QTest::newRow("empty") << "" << 0 << 0 << 5 << 0x33;
    }
    void sourceNames()
    {
        QFETCH(QString, name);
        QFETCH(int, input);
        QFETCH(int, processorType);
        QFETCH(int, type1);
        QFETCH(int, type2);
        QCOMPARE(InputNumber(name), input);
        QCOMPARE(ProcessorInputType(name), processorType);
        QCOMPARE(TypeCode1(name), type1);
        QCOMPARE(TypeCode2(name), type2);
    }

    void hexText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("bytes") << "0a 00 ff" << QByteArray::fromHex("0a00ff");
        // Text is split on blanks and empty pieces are dropped, so extra spaces add nothing.
        QTest::newRow("empty pieces skipped") << " 0a  ff " << QByteArray::fromHex("0aff");
        // Pieces longer than two characters add no byte, as in templates.
        QTest::newRow("three characters give nothing") << "abc 1" << QByteArray::fromHex("01");
        // Bad digits give ff, whether the piece has one character or two.
        QTest::newRow("not a digit") << "G zz" << QByteArray::fromHex("ffff");
    }
    void hexText()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(HexTextToBytes(text), expected);
    }

    // Sets a counter of 254. The first expansion, whose template lacks "index", still moves it to
    // 255. The next two print ff and then wrap to 00, leaving 1.
    void mixCounterAdvancesAndWraps()
    {
        CProtocolMgr *mgr = CProtocolMgr::Instance();
        mgr->SetMixScreen(QStringLiteral("AA"));
        mgr->SetMixIndex(254);
        mgr->ExpandMix(1, 1, 1, 1, 1, 1, 1, 1, QStringLiteral("HDMI1")); // no "index": still counts
        mgr->SetMixScreen(QStringLiteral("index"));
        QStringList seen;
        for (int i = 0; i < 2; ++i)
            seen += hexList(mgr->ExpandMix(1, 1, 1, 1, 1, 1, 1, 1, QStringLiteral("HDMI1")));
        QCOMPARE(seen, (QStringList {"ff", "00"}));
        // Power and plan expansions leave it alone.
        mgr->SetOpenScreen(QStringLiteral("AA"));
        // Open and screen-plan expansions leave the counter where it was, so it stays 1.
        mgr->ExpandOpen(1, 1);
        mgr->ExpandScreenPlan(1, true);
        QCOMPARE(mgr->GetMixIndex(), 1);
    }

    void nevOnlyForExactFactory_data()
    {
        QTest::addColumn<QString>("factory");
        QTest::addColumn<QString>("expected");
        // Only the exact string NEV turns on top-bit numbering. Case and a trailing blank both
        // defeat it, so first screen 3 gives 03 there.
        QTest::newRow("NEV") << "NEV"
                             << "83";
        QTest::newRow("nev") << "nev"
                             << "03";
        QTest::newRow("NEV with blank") << "NEV "
                                        << "03";
        QTest::newRow("TEMB") << "TEMB"
                              << "03";
    }
    void nevOnlyForExactFactory()
    {
        QFETCH(QString, factory);
        QFETCH(QString, expected);
        CProtocolMgr *mgr = CProtocolMgr::Instance();
        mgr->SetScreenFactory(factory);
        mgr->SetMixScreen(QStringLiteral("1out"));
        QCOMPARE(hexList(mgr->ExpandMix(3, 3, 1, 1, 1, 1, 1, 1, QString())), QStringList {expected});
    }

    void managerPicksTemplates()
    {
        CProtocolMgr *mgr = CProtocolMgr::Instance();
        mgr->ApplyMatrixFields({{"change", "C[OUT]"},
                                {"change_over", "O[OUT]"},
                                {"save_yuan", "S[NO]"},
                                {"exec_yuan", "E[NO]"}});
        mgr->ApplyScreenFields({{"save_yuan", "01"}, {"exec_yuan", "02"}, {"close_screen", "03"}});
        // The bool picks the template: false uses change and true uses change_over. Output 2 fills
        // [OUT] as 02.
        QCOMPARE(mgr->ExpandMatrixChange(0, 1, 2, false), QStringLiteral("C02"));
        QCOMPARE(mgr->ExpandMatrixChange(0, 1, 2, true), QStringLiteral("O02"));
        // For plans, true selects save_yuan and false selects exec_yuan, for matrix and screen
        // plans alike.
        QCOMPARE(mgr->ExpandMatrixPlan(0, 5, true), QStringLiteral("S05"));
        QCOMPARE(mgr->ExpandMatrixPlan(0, 5, false), QStringLiteral("E05"));
        QCOMPARE(hexList(mgr->ExpandScreenPlan(5, true)), QStringList {"01"});
        QCOMPARE(hexList(mgr->ExpandScreenPlan(5, false)), QStringList {"02"});
        QCOMPARE(hexList(mgr->ExpandClose(1, 1)), QStringList {"03"});
        // Fields a later file does not provide keep their text.
        mgr->ApplyMatrixFields({{"change", "X"}});
        QCOMPARE(mgr->GetChangeOver(), QStringLiteral("O[OUT]"));
    }

    // LinkCtrl/Ctrl: 1 matrix only, 2 screens only, 0 both. A filtered mix keeps the counter.
    void senderLinkCtrl_data()
    {
        QTest::addColumn<int>("ctrl");
        QTest::addColumn<QStringList>("queued");
        QTest::addColumn<int>("indexAfter");
        // The screen packet aa 00 is counter 0, read as Latin-1 so that it compares with queued().
        const QString screen = QString::fromLatin1(QByteArray::fromHex("aa00"));
        // indexAfter shows the counter moves only when the screen mix really expands; the
        // matrix-only mode filters the mix and leaves it at 0.
        QTest::newRow("both") << 0 << QStringList {"01V02.", screen} << 1;
        QTest::newRow("matrix only") << 1 << QStringList {"01V02."} << 0;
        QTest::newRow("screens only") << 2 << QStringList {screen} << 1;
    }
    void senderLinkCtrl()
    {
        QFETCH(int, ctrl);
        CProtocolMgr *mgr = CProtocolMgr::Instance();
        mgr->SetMixScreen(QStringLiteral("AA,index"));
        mgr->SetChangeOver(QStringLiteral("[IN]V[OUT]."));
        Recorder rec;
        // The third argument supplies the link-control value and the fourth maps an output port.
        // Returning -1 leaves the output number as it is.
        CProtocolSender sender(
            rec.sink(), mgr, [ctrl] { return ctrl; }, [](int) { return -1; });
        sender.MatrixChange(0, 1, 2, true);
        sender.ScreenMix(1, 1, 1, 1, 1, 1, 1, 1, QStringLiteral("HDMI1"));
        QFETCH(QStringList, queued);
        QFETCH(int, indexAfter);
        QCOMPARE(rec.queued(), queued);
        QCOMPARE(mgr->GetMixIndex(), indexAfter);
    }

    void senderEchoesBeforeQueueingAndDropsEmptyPackets()
    {
        CProtocolMgr *mgr = CProtocolMgr::Instance();
        mgr->SetOpenScreen(QStringLiteral("AA,0b;;BB;"));
        mgr->SetClearAll(QStringLiteral("ALL[OUT]"));
        mgr->SetClearOne(QString());
        Recorder rec;
        CProtocolSender sender(
            rec.sink(), mgr, [] { return 0; }, [](int) { return -1; });
        // The open template expands to aa0b, an empty packet, bb and another empty packet. The
        // empty ones are dropped without an echo, which leaves two echo and packet pairs.
        sender.ScreenOpen(2, 2, 9600);
        sender.MatrixClearOne(0, 4); // empty template: nothing at all
        sender.MatrixClearAll(0);
        // Each packet comes after its own echo. Screen echoes are lower-case hex, each byte
        // followed by a blank, while matrix echoes are the command text itself.
        QCOMPARE(rec.events.size(), 6);
        const QList<QPair<bool, QByteArray>> expected = {
            {true, "aa 0b "}, {false, QByteArray::fromHex("aa0b")},
            {true, "bb "},    {false, QByteArray::fromHex("bb")},
            {true, "ALL00"},  {false, "ALL00"}};
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(rec.events[i].echo, expected[i].first);
            QCOMPARE(rec.events[i].bytes, expected[i].second);
        }
        // The 9600 given to ScreenOpen reaches the queued packet, while the matrix command queues
        // with baud 0.
        QCOMPARE(rec.events[1].baud, 9600u);
        QCOMPARE(rec.events[5].baud, 0u);
    }

    // The output port map applies to change, all and clear-one; clear-all and plans use none.
    void senderPortMap_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("expected");
        // The map sends output 3 to 9 and output 0 to 7, and leaves every other output unmapped
        // (-1), so output 4 stays 04.
        QTest::newRow("change mapped") << "change3"
                                       << "I05O09";
        QTest::newRow("change unmapped") << "change4"
                                         << "I05O04";
        // Output 0 of "all" means every output, not screen 0: the map never applies to it.
        QTest::newRow("all outputs") << "all0"
                                     << "A05O00";
        QTest::newRow("all to one output") << "all3"
                                           << "A05O09";
        // Clear-one has no input, so [IN] expands to 00, and its output is still mapped 3 to 9.
        QTest::newRow("clear one") << "clear3"
                                   << "C00O09";
        QTest::newRow("clear all") << "clearall"
                                   << "Z00O00";
        // A matrix plan with save false uses exec_yuan: ID 0 and plan 3 give P00N03, and no
        // mapping applies.
        QTest::newRow("plan") << "plan"
                              << "P00N03";
    }
    void senderPortMap()
    {
        QFETCH(QString, operation);
        QFETCH(QString, expected);
        CProtocolMgr *mgr = CProtocolMgr::Instance();
        mgr->ApplyMatrixFields({{"change", "I[IN]O[OUT]"},
                                {"all_config", "A[IN]O[OUT]"},
                                {"clear_one", "C[IN]O[OUT]"},
                                {"clear_all", "Z[IN]O[OUT]"},
                                {"exec_yuan", "P[ID]N[NO]"}});
        Recorder rec;
        CProtocolSender sender(
            rec.sink(), mgr, [] { return 0; },
            [](int output) { return output == 3   ? 9
                                    : output == 0 ? 7
                                                  : -1; });
        if (operation == "change3")
            sender.MatrixChange(0, 5, 3, false);
        else if (operation == "change4")
            sender.MatrixChange(0, 5, 4, false);
        else if (operation == "all0")
            sender.MatrixAllConfig(0, 5, 0);
        else if (operation == "all3")
            sender.MatrixAllConfig(0, 5, 3);
        else if (operation == "clear3")
            sender.MatrixClearOne(0, 3);
        else if (operation == "clearall")
            sender.MatrixClearAll(0);
        else
            sender.MatrixPlan(false, 0, 3);
        QCOMPARE(rec.queued(), QStringList {expected});
    }
};

QTEST_APPLESS_MAIN(TestTemplateEngine)
#include "tst_templateengine.moc"
