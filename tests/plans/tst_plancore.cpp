/*
 * Tests the plan layer: the plan name store in Plans, the XML plan file in PlanFile and the save
 * and recall sequences of CPlanCore. outlets() builds CPlanCore's outlets. Processor commands go
 * into m_sent as text, and protocol packets pass through a CProtocolSender whose sink records
 * matrix text or screen bytes as hex into the same list, so m_sent keeps the queue order. The link
 * control is read live from m_linkCtrl, so each row can pick matrix, screens or both. The last
 * tests use a real CCommunProc link, a wire peer and the simulator process instead.
 */
#include "common/TestUtil.h"
#include "common/WirePeer.h"
#include "config/LocalConfig.h"
#include "link/CommunProc.h"
#include "plans/PlanCore.h"
#include "plans/PlanFile.h"
#include "plans/PlanNames.h"
#include "protocols/ProtocolLink.h"
#include "protocols/ProtocolMgr.h"
#include "protocols/ProtocolSender.h"
#include "protocols/TemplateEngine.h"
#include "base/LocalCodec.h"
#include "sim/SimHarness.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Plan names, plan files and the save and recall sequences, checked at the sink the console's
// link uses and at the simulator.
class TestPlanCore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QStringList m_sent; // processor commands and protocol packets, in queue order
    // The sender's link control callback returns this value for every packet, so a test can change
    // it after the sender exists. As controlSequences shows, 0 sends both parts, 1 the matrix only
    // and 2 the screens only.
    int m_linkCtrl = 0;
    // Built once in initTestCase, after its sink has captured this; outlets() lends the raw
    // pointer to each CPlanCore.
    std::unique_ptr<CProtocolSender> m_sender;

    static CLocalConfig *cfg() { return CLocalConfig::Instance(); }
    static CProtocolMgr *mgr() { return CProtocolMgr::Instance(); }

    void clearNames()
    {
        // Only what is named: every store rewrites the settings file.
        for (int s : Plans::NamedSlots(cfg()->GetPlanNames()))
            cfg()->SetPlanName(s, QString());
        for (int s : Plans::NamedSlots(cfg()->GetProcessorPlanNames()))
            cfg()->SetProcessorPlanName(s, QString());
    }

    // Bundles the ways CPlanCore sends: text commands into m_sent and packets through m_sender.
    // The screen factory is read from the protocol manager at call time, so later useProtocols
    // changes reach it. baseDir is where plan files go.
    CPlanCore::Outlets outlets(const QString &baseDir)
    {
        CPlanCore::Outlets out;
        out.sendCmd = [this](const QString &c) { m_sent << c; };
        out.sender = m_sender.get();
        out.screenFactory = [] { return mgr()->GetScreenFactory(); };
        out.baseDir = baseDir;
        return out;
    }

    // Screen and matrix templates whose bytes show every argument of the operation.
    static void useProtocols(const QString &factory)
    {
        // Templates are cleared first, so a test sees only what is set here. num takes the plan
        // number as a byte and [NO1] as decimal text, so plan 5 gives 5a 05 and Save5.
        mgr()->ClearAll();
        mgr()->SetScreenFactory(factory);
        mgr()->SetMixScreen(QStringLiteral("E1,1out,2out,1x,1y,2x,2y,rows,cols,type1"));
        mgr()->SetScreenSaveYuan(QStringLiteral("5A,num"));
        mgr()->SetScreenExecYuan(QStringLiteral("E5,num"));
        mgr()->SetMatrixSaveYuan(QStringLiteral("Save[NO1]."));
        mgr()->SetMatrixExecYuan(QStringLiteral("Recall[NO1]."));
    }

    // The wall of the plan file example: a 4 by 4 grid with one window over columns 2-3 and
    // rows 1-2 (counted from 1).
    static CPlanCore::Wall exampleWall(const QString &source)
    {
        Grid::GridModel g;
        g.SetGrid(4, 4, QSize(400, 400), 0);
        CPlanCore::Wall wall;
        // CellAt(1, 0) to CellAt(2, 1) become start_x 1, start_y 0 and end_x 2, end_y 1. In the
        // plan file these are outputs 2 (0*4+1+1) and 7 (1*4+2+1), with cells numbered across the
        // rows from 1.
        wall.areas << g.MakeArea(*g.CellAt(1, 0), *g.CellAt(2, 1), source, QString());
        wall.rows = 4;
        wall.cols = 4;
        return wall;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QDir::setCurrent(m_dir.path());
        CLocalConfig::Release();
        cfg()->LoadConfig();
        // Packets starting with S or R, the matrix's Save and Recall lines, are recorded as text.
        // Any other packet is recorded as trimmed hex, so screen frames read as, for example, 5a
        // 05.
        CProtocolSender::Sink sink;
        sink.queue = [this](const QByteArray &b, quint32) {
            m_sent << (b.startsWith('S') || b.startsWith('R') ? QString::fromLatin1(b)
                                                              : TemplateEngine::EchoHex(b).trimmed());
        };
        // The link control callback reads m_linkCtrl on each call instead of copying it once.
        m_sender = std::make_unique<CProtocolSender>(
            sink, mgr(), [this] { return m_linkCtrl; }, [](int o) { return o; });
    }
    void init()
    {
        // Each test starts with no recorded traffic, link control 0 and no plan names in either
        // mode.
        m_sent.clear();
        m_linkCtrl = 0;
        clearNames();
    }

    // ---- names ------------------------------------------------------------------------------

    void lowestFreeSlot_data()
    {
        QTest::addColumn<QList<int>>("named");
        QTest::addColumn<int>("expected"); // 0: none free
        // There are sixteen slots, 1 to 16, and the lowest empty one is proposed. With all sixteen
        // named, LowestFreeSlot has no value, which the test reads as 0.
        QTest::newRow("empty") << QList<int>() << 1;
        QTest::newRow("1 and 2 named") << QList<int> {1, 2} << 3;
        QTest::newRow("gap at 2") << QList<int> {1, 3, 4} << 2;
        QList<int> all;
        for (int s = 1; s <= 16; ++s)
            all << s;
        QTest::newRow("all sixteen") << all << 0;
    }
    void lowestFreeSlot()
    {
        QFETCH(QList<int>, named);
        QFETCH(int, expected);
        QMap<int, QString> names;
        for (int s = 1; s <= 16; ++s)
            names[s] = named.contains(s) ? QStringLiteral("n%1").arg(s) : QString();
        const std::optional<int> slot = Plans::LowestFreeSlot(names);
        QCOMPARE(slot.value_or(0), expected);
        if (expected)
            QCOMPARE(Plans::ProposedName(expected, true), QStringLiteral("Plan%1").arg(expected));
    }

    void proposedNameFollowsLanguage()
    {
        QCOMPARE(Plans::ProposedName(3, true), QStringLiteral("Plan3"));
        QCOMPARE(Plans::ProposedName(3, false), QStringLiteral("预案3"));
    }

    void nameRules_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("expected");
        const auto e = [](Plans::NameError x) { return static_cast<int>(x); };
        // Names are stored as typed: leading blanks and the ampersand are kept, and only a name
        // with nothing but blanks is Blank. Duplicates compare case-sensitively, so morning beside
        // Morning passes.
        QTest::newRow("plain") << 3 << "Lobby" << e(Plans::NameError::None);
        QTest::newRow("leading blanks kept") << 3 << "  Lobby" << e(Plans::NameError::None);
        QTest::newRow("blanks only") << 3 << "   " << e(Plans::NameError::Blank);
        QTest::newRow("empty") << 3 << "" << e(Plans::NameError::Blank);
        QTest::newRow("held by slot 1") << 3 << "Morning" << e(Plans::NameError::Duplicate);
        // A slot cannot be given the name it already holds; this still counts as a duplicate.
        QTest::newRow("held by the slot itself") << 1 << "Morning" << e(Plans::NameError::Duplicate);
        QTest::newRow("case differs") << 3 << "morning" << e(Plans::NameError::None);
        QTest::newRow("too long") << 3 << QString(65, QLatin1Char('x')) << e(Plans::NameError::TooLong);
        QTest::newRow("ampersand kept") << 3 << "R&D" << e(Plans::NameError::None);
        // Line feed, carriage return and the Unicode line and paragraph separators all count as
        // line breaks.
        QTest::newRow("line feed") << 3 << "Morning\nshift" << e(Plans::NameError::LineBreak);
        QTest::newRow("carriage return") << 3 << "Morning\r" << e(Plans::NameError::LineBreak);
        QTest::newRow("line separator") << 3
                                        << QString::fromUtf8("A\xE2\x80\xA8"
                                                             "B")
                                        << e(Plans::NameError::LineBreak);
        QTest::newRow("paragraph separator")
            << 3 << QString::fromUtf8("A\xE2\x80\xA9") << e(Plans::NameError::LineBreak);
        QTest::newRow("slot 0") << 0 << "X" << e(Plans::NameError::BadSlot);
        QTest::newRow("slot 17") << 17 << "X" << e(Plans::NameError::BadSlot);
    }
    void nameRules()
    {
        QFETCH(int, slot);
        QFETCH(QString, name);
        QFETCH(int, expected);
        // Slot 1 is given Morning first so the Duplicate rows have a holder. Because of this, slot
        // 1 still holds Morning when a row for slot 1 fails.
        QCOMPARE(Plans::StoreName(Plans::Processor, 1, QStringLiteral("Morning")), Plans::NameError::None);
        const Plans::NameError got = Plans::StoreName(Plans::Processor, slot, name);
        QCOMPARE(static_cast<int>(got), expected);
        // IsSlot guards the lookup, so slots 0 and 17 read as empty.
        const QString stored = Plans::IsSlot(slot) ? Plans::Names(Plans::Processor).value(slot) : QString();
        if (got == Plans::NameError::None)
            QCOMPARE(stored, name); // as typed, blanks included
        else if (slot != 1)
            QCOMPARE(stored, QString());
        // Settings written: a fresh load reads the same.
        CLocalConfig::Release();
        cfg()->LoadConfig();
        QCOMPARE(Plans::Names(Plans::Processor).value(slot), stored);
    }

    void eachModeHasItsOwnMap()
    {
        // The same name may sit in the same slot once per mode, because each mode has its own map.
        QCOMPARE(Plans::StoreName(Plans::Processor, 1, QStringLiteral("Night")), Plans::NameError::None);
        QCOMPARE(Plans::StoreName(Plans::ControlSystem, 1, QStringLiteral("Night")), Plans::NameError::None);
        QCOMPARE(cfg()->GetPlanNames().value(1), QStringLiteral("Night"));
        QCOMPARE(cfg()->GetProcessorPlanNames().value(1), QStringLiteral("Night"));
        QVERIFY(Plans::ClearName(Plans::ControlSystem, 1));
        QCOMPARE(Plans::NamedSlots(Plans::Names(Plans::ControlSystem)), QList<int>());
        QCOMPARE(Plans::NamedSlots(Plans::Names(Plans::Processor)), QList<int> {1});
        // After a delete the slot is the lowest free one again.
        Plans::StoreName(Plans::Processor, 2, QStringLiteral("Two"));
        Plans::StoreName(Plans::Processor, 3, QStringLiteral("Three"));
        Plans::ClearName(Plans::Processor, 2);
        QCOMPARE(Plans::LowestFreeSlot(Plans::Names(Plans::Processor)).value_or(0), 2);
    }

    void unwritableSettingsAreReported()
    {
        QTemporaryDir other;
        const QString old = QDir::currentPath();
        // The test works in a separate folder, so the settings file in m_dir is left alone.
        QDir::setCurrent(other.path());
        // A folder where the settings file should be: nothing can be written.
        QVERIFY(QDir().mkdir(CLocalConfig::FileName()));
        CLocalConfig::Release();
        cfg()->LoadConfig();
        // The write failure is returned as WriteFailed, and the name is not kept in memory either.
        QCOMPARE(Plans::StoreName(Plans::Processor, 1, QStringLiteral("Lost")),
                 Plans::NameError::WriteFailed);
        QVERIFY(Plans::Names(Plans::Processor).value(1).isEmpty());
        // Back in the test folder, storing works again; the name is then cleared so slot 1 is
        // empty.
        QDir::setCurrent(old);
        CLocalConfig::Release();
        cfg()->LoadConfig();
        QCOMPARE(Plans::StoreName(Plans::Processor, 1, QStringLiteral("Kept")), Plans::NameError::None);
        QVERIFY(Plans::ClearName(Plans::Processor, 1));
    }

    // ---- plan files -------------------------------------------------------------------------

    void planFileOfTheExampleWall()
    {
        const CPlanCore::Wall wall = exampleWall(QStringLiteral("HDMI1"));
        // ItemsOf turns each window area of the wall into one item; the example wall has one.
        const QList<PlanFile::Item> items = CPlanCore::ItemsOf(wall);
        QCOMPARE(items.size(), 1);
        // The document is a single line with the attributes in this order and the grid's size
        // repeated on each item.
        QCOMPARE(PlanFile::BuildDocument(items),
                 QStringLiteral("<?xml version=\"1.0\"?><yuan><item start_outno=\"2\" end_outno=\"7\" "
                                "start_x=\"1\" start_y=\"0\" end_x=\"2\" end_y=\"1\" uri=\"HDMI1\" row=\"4\" "
                                "col=\"4\"/></yuan>"));
    }

    void sourceNamesRoundTrip_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::newRow("plain") << QStringLiteral("HDMI1");
        QTest::newRow("amp quote lt") << QStringLiteral("A&B \"cam\" <1>");
        QTest::newRow("entity-like text") << QStringLiteral("&amp; &lt;");
        QTest::newRow("chinese") << QStringLiteral("大厅摄像头");
        QTest::newRow("tab and line break") << QStringLiteral("cam\t1\nhall");
        // Text that looks like a placeholder must not take the place of the numbers after it.
        QTest::newRow("percent nine") << QStringLiteral("x%9");
        QTest::newRow("percent one and two") << QStringLiteral("%1%2 %99");
    }
    void sourceNamesRoundTrip()
    {
        QFETCH(QString, uri);
        QTemporaryDir base;
        const QList<PlanFile::Item> items = CPlanCore::ItemsOf(exampleWall(uri));
        // Written as plan 3 under base; the file lands in the Yuan folder with the plan number in
        // its name.
        const PlanFile::WriteResult w = PlanFile::Write(base.path(), 3, items);
        QVERIFY2(w.ok(), qPrintable(w.error));
        QCOMPARE(w.path, base.path() + QStringLiteral("/Yuan/TEMB-NEV-Yuan-3.xml"));
        QFile f(w.path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The settings' code page, no line breaks, the uri escaped.
        QCOMPARE(bytes, LocalCodec::fromUnicode(PlanFile::BuildDocument(items)));
        QVERIFY(!bytes.contains('\n'));
        // The quotes in the uri are escaped, so the raw quoted text never appears in the bytes.
        QVERIFY(!bytes.contains("\"cam\""));
        const PlanFile::ReadResult r = PlanFile::Read(base.path(), 3);
        QVERIFY2(r.ok(), qPrintable(r.parsed.error));
        // Reading the file back gives the same items, uri included, for every row.
        QCOMPARE(r.parsed.items, items);
    }

    void oldUnescapedFilesStillRead()
    {
        // As files were written before the uri was escaped.
        const QString doc = QStringLiteral(
            "<?xml version=\"1.0\"?><yuan><item start_outno=\"2\" end_outno=\"7\" start_x=\"1\" "
            "start_y=\"0\" "
            "end_x=\"2\" end_y=\"1\" uri=\"A&B \"cam\" <1>\" row=\"4\" col=\"4\"/><item start_outno=\"16\" "
            "end_outno=\"16\" start_x=\"3\" start_y=\"3\" end_x=\"3\" end_y=\"3\" uri=\"VGA2\" row=\"4\" "
            "col=\"4\"/></yuan>");
        // A bare ampersand, quotes and angle brackets inside the uri do not stop the parse: the
        // full uri comes back and the second item is read too.
        const PlanFile::ParseResult r = PlanFile::ParseDocument(doc);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.items.size(), 2);
        QCOMPARE(r.items[0].uri, QStringLiteral("A&B \"cam\" <1>"));
        QCOMPARE(r.items[0].endX, 2);
        QCOMPARE(r.items[1].uri, QStringLiteral("VGA2"));
        QCOMPARE(r.items[1].startOutNo, 16);
    }

    void damagedFilesAreRefused_data()
    {
        QTest::addColumn<QString>("doc");
        // %1 is the start output and %2 the row count, so each row damages one value of an
        // otherwise valid item.
        const QString item = QStringLiteral(
            "<item start_outno=\"%1\" end_outno=\"7\" start_x=\"1\" start_y=\"0\" end_x=\"2\" end_y=\"1\" "
            "uri=\"H\" row=\"%2\" col=\"4\"/>");
        const auto wrap = [](const QString &s) {
            return QStringLiteral("<?xml version=\"1.0\"?><yuan>%1</yuan>").arg(s);
        };
        QTest::newRow("empty") << QString();
        QTest::newRow("not xml") << QStringLiteral("garbage");
        // Cut after 60 characters, partway through the document.
        QTest::newRow("cut short") << wrap(item.arg(2).arg(4)).left(60);
        QTest::newRow("letters for a number") << wrap(item.arg(QStringLiteral("x")).arg(4));
        QTest::newRow("screen 0") << wrap(item.arg(0).arg(4));
        QTest::newRow("negative") << wrap(item.arg(-2).arg(4));
        QTest::newRow("huge grid") << wrap(item.arg(2).arg(100000));
        // A grid of one row cannot hold a window whose end_y is 1.
        QTest::newRow("window off the wall") << wrap(item.arg(2).arg(1));
        QTest::newRow("missing attribute") << wrap(
            QStringLiteral("<item start_outno=\"2\" end_outno=\"7\" uri=\"H\" row=\"4\" col=\"4\"/>"));
    }
    void damagedFilesAreRefused()
    {
        QFETCH(QString, doc);
        const PlanFile::ParseResult r = PlanFile::ParseDocument(doc);
        // A damaged document gives no items at all, not even the ones read before the fault.
        QVERIFY(!r.ok());
        QVERIFY(r.items.isEmpty());
    }

    // ---- save and recall sequences -----------------------------------------------------------

    void processorSequences()
    {
        // A processor save is the single text command <save,N>; nothing goes through the packet
        // sender.
        CPlanCore core(outlets(m_dir.path()));
        QVERIFY(core.Save(Plans::Processor, 4, exampleWall(QStringLiteral("HDMI1"))).ok());
        QCOMPARE(m_sent, QStringList {QStringLiteral("<save,4>")});
        m_sent.clear();
        // The canvas is cleared after the load goes out and before the window query.
        QVERIFY(
            core.Recall(Plans::Processor, 4, [this] { m_sent << QStringLiteral("(canvas cleared)"); }).ok());
        QCOMPARE(m_sent, (QStringList {QStringLiteral("<load,4>"), QStringLiteral("(canvas cleared)"),
                                       QStringLiteral("<win_sync>")}));
        m_sent.clear();
        // Slots 17 and 0 come back as BadSlot, and nothing is sent for either.
        QCOMPARE(core.Recall(Plans::Processor, 17).outcome, CPlanCore::Outcome::BadSlot);
        QCOMPARE(core.Save(Plans::Processor, 0, {}).outcome, CPlanCore::Outcome::BadSlot);
        QVERIFY(m_sent.isEmpty());
    }

    void controlSequences_data()
    {
        QTest::addColumn<int>("linkCtrl");
        QTest::addColumn<QStringList>("save");
        QTest::addColumn<QStringList>("recall");
        // The matrix line goes before the screen frame in both save and recall. Link control 1
        // drops the frame, and 2 drops the matrix line.
        QTest::newRow("both") << 0 << QStringList {"Save5.", "5a 05"} << QStringList {"Recall5.", "e5 05"};
        QTest::newRow("matrix only") << 1 << QStringList {"Save5."} << QStringList {"Recall5."};
        QTest::newRow("screens only") << 2 << QStringList {"5a 05"} << QStringList {"e5 05"};
    }
    void controlSequences()
    {
        QFETCH(int, linkCtrl);
        QFETCH(QStringList, save);
        QFETCH(QStringList, recall);
        useProtocols(QStringLiteral("TEMB"));
        m_linkCtrl = linkCtrl;
        CPlanCore core(outlets(m_dir.path()));
        QVERIFY(core.Save(Plans::ControlSystem, 5, exampleWall(QStringLiteral("HDMI1"))).ok());
        QCOMPARE(m_sent, save);
        m_sent.clear();
        QVERIFY(core.Recall(Plans::ControlSystem, 5).ok());
        QCOMPARE(m_sent, recall);
        // Under the TEMB factory the screen part is the 5a and e5 frame, and no plan file is
        // written.
        QVERIFY(!QFile::exists(PlanFile::FilePath(m_dir.path(), 5)));
    }

    void nevWritesAndReplaysThePlanFile_data()
    {
        QTest::addColumn<int>("linkCtrl");
        QTest::addColumn<QStringList>("recall");
        // 1out/2out carry 128 for NEV; columns and rows come back counted from 1: 2,1 to 3,2.
        const QString mix = QStringLiteral("e1 82 87 02 01 03 02 04 04 05");
        QTest::newRow("both") << 0 << QStringList {QStringLiteral("Recall6."), mix};
        QTest::newRow("matrix only") << 1 << QStringList {QStringLiteral("Recall6.")};
        QTest::newRow("screens only") << 2 << QStringList {mix};
    }
    void nevWritesAndReplaysThePlanFile()
    {
        QFETCH(int, linkCtrl);
        QFETCH(QStringList, recall);
        useProtocols(QStringLiteral("NEV"));
        m_linkCtrl = linkCtrl;
        QTemporaryDir base;
        CPlanCore core(outlets(base.path()));
        // A uri with quotes and angle brackets shows that the NEV plan file keeps it intact.
        QVERIFY(core.Save(Plans::ControlSystem, 6, exampleWall(QStringLiteral("A&B \"cam\" <1>"))).ok());
        // The matrix stores its part; the screens' part is the file.
        QCOMPARE(m_sent, linkCtrl == 2 ? QStringList() : QStringList {QStringLiteral("Save6.")});
        // The file is written for every link control, whether or not screen packets are sent.
        const PlanFile::ReadResult file = PlanFile::Read(base.path(), 6);
        QVERIFY(file.ok());
        QCOMPARE(file.parsed.items.value(0).uri, QStringLiteral("A&B \"cam\" <1>"));
        m_sent.clear();
        // The recall replays the file as one mix frame per item. When both parts are on, the frame
        // comes after the matrix line.
        const CPlanCore::Result r = core.Recall(Plans::ControlSystem, 6);
        QVERIFY(r.ok());
        QCOMPARE(m_sent, recall);
    }

    void nevFileProblems()
    {
        useProtocols(QStringLiteral("NEV"));
        QTemporaryDir base;
        CPlanCore core(outlets(base.path()));
        // No file: only the matrix recall goes out, and the caller hears why.
        CPlanCore::Result r = core.Recall(Plans::ControlSystem, 7);
        // The missing file is reported as an outcome, and the matrix recall has already gone out.
        QCOMPARE(r.outcome, CPlanCore::Outcome::FileMissing);
        QCOMPARE(m_sent, QStringList {QStringLiteral("Recall7.")});
        // A damaged file replays nothing.
        QVERIFY(QDir(base.path()).mkpath(QStringLiteral("Yuan")));
        QFile f(PlanFile::FilePath(base.path(), 7));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The first item is valid and the second is cut off with letters for a number, so the
        // whole file must be refused.
        f.write("<?xml version=\"1.0\"?><yuan><item start_outno=\"2\" end_outno=\"7\" start_x=\"1\" "
                "start_y=\"0\" "
                "end_x=\"2\" end_y=\"1\" uri=\"H\" row=\"4\" col=\"4\"/><item start_outno=\"zz\"");
        f.close();
        m_sent.clear();
        r = core.Recall(Plans::ControlSystem, 7);
        QCOMPARE(r.outcome, CPlanCore::Outcome::FileUnreadable);
        QVERIFY(r.detail.contains(QStringLiteral("TEMB-NEV-Yuan-7.xml")));
        // Only the matrix recall is sent; the valid first item is not replayed.
        QCOMPARE(m_sent, QStringList {QStringLiteral("Recall7.")});
        // A plan file that cannot be written is reported (here a folder stands in its place).
        QVERIFY(QFile::remove(PlanFile::FilePath(base.path(), 7)));
        // A folder with the plan file's name makes the write fail.
        QVERIFY(QDir().mkpath(PlanFile::FilePath(base.path(), 7)));
        m_sent.clear();
        r = core.Save(Plans::ControlSystem, 7, exampleWall(QStringLiteral("HDMI1")));
        QCOMPARE(r.outcome, CPlanCore::Outcome::FileWriteFailed);
        QVERIFY(r.detail.contains(QStringLiteral("TEMB-NEV-Yuan-7.xml")));
        // The matrix save goes out even though the file write fails, and the folder is left in
        // place.
        QCOMPARE(m_sent, QStringList {QStringLiteral("Save7.")});
        QVERIFY(QFileInfo(PlanFile::FilePath(base.path(), 7)).isDir());
    }

    void unencodableSourceNameIsRefused()
    {
        QTemporaryDir base;
        PlanFile::Item i;
        i.startOutNo = i.endOutNo = 1;
        i.row = i.col = 1;
        // Neither name can be written: Write fails and leaves no file at the path it reports.
        for (const QString &uri : {QStringLiteral("cam \U0001F600"), QStringLiteral("cam\x01")}) {
            i.uri = uri;
            const PlanFile::WriteResult w = PlanFile::Write(base.path(), 1, {i});
            QVERIFY(!w.ok());
            QVERIFY(!QFile::exists(w.path));
        }
    }

    // ---- at the simulator ---------------------------------------------------------------------

    // On a link a recall is one job: queued whole when the queue has room for all of it, else
    // refused whole with the link's message, nothing of it queued (the plan file of a wall of
    // many windows included).
    void recallIsOneJobOrRefusedWhole_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("waiting"); // items already in the queue
        QTest::addColumn<int>("windows"); // of the NEV plan file
        QTest::addColumn<bool>("queued");
        const int control = Plans::ControlSystem;
        // The refusal names a limit of 10000 items. 9936 waiting plus the 65 items of a 64-window
        // recall gives 10001, one over. The processor's 2 items fit beside 9998 but not beside
        // 9999. A full 64 by 64 grid, 4096 windows plus the matrix line, fits on an empty queue.
        QTest::newRow("NEV, room for it") << control << 0 << 64 << true;
        QTest::newRow("NEV, one item short") << control << 10000 - 64 << 64 << false;
        QTest::newRow("NEV, 4096 windows on an empty queue") << control << 0 << 4096 << true;
        QTest::newRow("processor, room for both") << int(Plans::Processor) << 9998 << 0 << true;
        QTest::newRow("processor, room for one") << int(Plans::Processor) << 9999 << 0 << false;
    }
    void recallIsOneJobOrRefusedWhole()
    {
        QFETCH(int, mode);
        QFETCH(int, waiting);
        QFETCH(int, windows);
        QFETCH(bool, queued);
        useProtocols(CPlanCore::NevFactory());
        QList<PlanFile::Item> items;
        for (int n = 0; n < windows; ++n) {
            PlanFile::Item i;
            // Outputs cycle through 1 to 127, and the windows fill the 64 by 64 grid row by row,
            // one cell each.
            i.startOutNo = i.endOutNo = n % 127 + 1;
            i.startX = i.endX = n % 64;
            i.startY = i.endY = n / 64;
            i.uri = QStringLiteral("HDMI1");
            i.row = i.col = 64;
            items << i;
        }
        QTemporaryDir base;
        QVERIFY(PlanFile::Write(base.path(), 3, items).ok());

        CCommunProc link;
        link.SetDeviceMode(CCommunProc::ModeControlSystem);
        link.SetGapOverride(60000); // the line holds still after its first item
        WirePeer peer;
        QVERIFY(peer.connect(link));
        {
            CSendJob before(&link, QStringLiteral("before"));
            for (int i = 0; i <= waiting; ++i)
                link.SendCmd(QStringLiteral("<x>"));
        }
        QCOMPARE(peer.readUntil(1, 5000), 1);
        QCOMPARE(link.QueuedItems(), size_t(waiting));

        CProtocolSender sender(
            ProtocolLink::SinkFor(&link), mgr(), [] { return 0; }, [](int o) { return o; });
        CPlanCore::Outlets out = outlets(base.path());
        out.sendCmd = [&link](const QString &c) { link.SendCmd(c); };
        out.sender = &sender;
        out.link = &link;
        // The link is passed in, so the recall is queued as one job or refused whole.
        const CPlanCore::Result r = CPlanCore(out).Recall(mode, 3);
        // The matrix recall, and one join per window; the processor's load and window sync.
        const int size = mode == Plans::Processor ? 2 : 1 + windows;
        QCOMPARE(r.outcome, queued ? CPlanCore::Outcome::Done : CPlanCore::Outcome::Refused);
        QCOMPARE(link.QueuedItems(), size_t(waiting + (queued ? size : 0)));
        // A queued recall returns a nonzero job that the link still holds as pending; a refused
        // one returns 0.
        QCOMPARE(r.job != 0, queued);
        QCOMPARE(link.JobPending(r.job), queued);
        if (!queued) {
            // The refusal text names the operation and the queue's limit.
            QVERIFY2(r.detail.contains(QStringLiteral("plan recall 3")), qPrintable(r.detail));
            QVERIFY2(r.detail.contains(QStringLiteral("10000")), qPrintable(r.detail));
        }
    }

    void processorPlanAtTheSimulator()
    {
        // The simulator records each received item in this JSON lines file, and the test polls it.
        const QString record = m_dir.filePath(QStringLiteral("proc.jsonl"));
        SimProcess sim({QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--record"), record});
        QVERIFY(sim.port() != 0);
        SimClient direct;
        QVERIFY(direct.connectTo(sim.port()));
        // A direct client creates one window on the processor, so the save has something to store.
        direct.exchange("<new,1,1,1,0,0,1920,1080>");

        CCommunProc link;
        link.SetDeviceMode(CCommunProc::ModeProcessor);
        QSignalSpy connected(&link, &CCommunProc::SigTcpConnect);
        link.ConnectTcp(QStringLiteral("127.0.0.1"), sim.port());
        QVERIFY(connected.wait(5000));
        QStringList replies;
        connect(&link, &CCommunProc::SigRecvRsp, this, [&](const QString &r) { replies << r; });
        CPlanCore::Outlets out;
        out.sendCmd = [&](const QString &c) { link.SendCmd(c); };
        CPlanCore core(out);
        QVERIFY(core.Save(Plans::Processor, 2, {}).ok());
        // The test waits until the last recorded item is the save, so the window is stored before
        // the direct client clears it.
        QTRY_VERIFY_WITH_TIMEOUT(!ReadRecord(record).isEmpty() &&
                                     ReadRecord(record).last().value(QStringLiteral("text")) ==
                                         QLatin1String("<save,2>"),
                                 5000);
        direct.exchange("<clear>");
        // The callback clears replies between the load and the window query, so only the query's
        // answer is counted.
        QVERIFY(core.Recall(Plans::Processor, 2, [&] { replies.clear(); }).ok());
        // The processor holds the saved window again and reports it to the window query.
        QTRY_VERIFY_WITH_TIMEOUT(replies.filter(QStringLiteral("<win_sync,1,")).size() == 1, 5000);
        // A second query over the direct client confirms that the processor holds exactly one
        // window again.
        QCOMPARE(direct.exchange("<win_sync>").filter(QStringLiteral("<win_sync,1,1,")).size(), 1);
        link.DisconnectTcp();
    }

    void controlPlanAtTheSimulator()
    {
        const QString record = m_dir.filePath(QStringLiteral("ctrl.jsonl"));
        SimProcess sim({QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--record"), record});
        QVERIFY(sim.port() != 0);
        useProtocols(QStringLiteral("TEMB"));
        // Screen plans as six-byte frames of the screens' bus.
        mgr()->SetScreenSaveYuan(QStringLiteral("D5,11,11,E1,num,AA"));
        mgr()->SetScreenExecYuan(QStringLiteral("D5,11,11,E2,num,AA"));
        CCommunProc link;
        link.SetDeviceMode(CCommunProc::ModeControlSystem);
        link.SetGapOverride(5);
        QSignalSpy connected(&link, &CCommunProc::SigTcpConnect);
        link.ConnectTcp(QStringLiteral("127.0.0.1"), sim.port());
        QVERIFY(connected.wait(5000));
        // The link control callback returns 0, so both the matrix line and the screen frame go
        // out.
        CProtocolSender sender(ProtocolLink::SinkFor(&link), mgr(), [] { return 0; });
        CPlanCore::Outlets out;
        out.sender = &sender;
        out.screenFactory = [] { return mgr()->GetScreenFactory(); };
        CPlanCore core(out);
        QVERIFY(core.Save(Plans::ControlSystem, 3, {}).ok());
        QVERIFY(core.Recall(Plans::ControlSystem, 3).ok());
        // Four items arrive in order: matrix save, screen save frame, matrix recall and screen
        // recall frame, with plan 3 as the 03 byte.
        QTRY_COMPARE_WITH_TIMEOUT(ReadRecord(record).size(), 4, 5000);
        const QList<QJsonObject> rec = ReadRecord(record);
        QCOMPARE(rec[0].value(QStringLiteral("text")).toString(), QStringLiteral("Save3."));
        QCOMPARE(rec[0].value(QStringLiteral("meaning")).toString(), QStringLiteral("matrix: save plan 3"));
        QCOMPARE(rec[1].value(QStringLiteral("hex")).toString(), QStringLiteral("d51111e103aa"));
        QCOMPARE(rec[2].value(QStringLiteral("meaning")).toString(), QStringLiteral("matrix: recall plan 3"));
        QCOMPARE(rec[3].value(QStringLiteral("hex")).toString(), QStringLiteral("d51111e203aa"));
        link.DisconnectTcp();
    }
};

QTEST_MAIN(TestPlanCore)
#include "tst_plancore.moc"
