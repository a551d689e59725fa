/*
 * Runs the real main window against a recording simulator over TCP and checks that each
 * screen-power tile on the IoT panel sends exactly what the protocol manager expands for its own
 * wall's rows and columns. The toolbar's open-screen packets for the 2x2 main wall are the
 * baseline, then each tile click is compared with ExpandOpen or ExpandClose for that tile's wall
 * size. screenPackets bounds each step by sending a sentinel query after the action and keeping
 * only records tagged as screen packets between the step's start index and the sentinel. Last, the
 * link is dropped to check that a tile click without a connection leaves its switch as it was and
 * shows a message.
 */
#include "common/SimRecord.h"
#include "common/TempDataDir.h"
#include "config/LocalConfig.h"
#include "iot/ui/WndIot.h"
#include "link/CommunProc.h"
#include "protocols/ProtocolFile.h"
#include "protocols/ProtocolMgr.h"
#include "shell/ui/LucencyMsg.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/WndMain.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QtTest>

// The control panel's screen-power tiles, with the console connected to the simulator: the
// main wall's tile sends what the toolbar's screen button sends, the side walls' tiles the same
// operation for their own rows and columns.
class TestIotE2E : public QObject
{
    Q_OBJECT

    TempDataDir m_data;

    // The screen packets the simulator received from index `from` on, once a sentinel came
    // (a query the console's own link test never sends).
    static QStringList screenPackets(RecordingSim &sim, int from)
    {
        // The sentinel goes out on the same link after whatever the action queued, so the test
        // relies on the link keeping item order to know the step's packets came first.
        CCommunProc::Instance()->SendCmd(QStringLiteral("<network_read>"));
        QList<QJsonObject> rec;
        int sentinel = -1;
        // Polls the simulator's records for up to 10 s; the loop stops at the first sentinel found
        // at or after `from`.
        const bool arrived = QTest::qWaitFor(
            [&] {
                rec = sim.records();
                for (int i = from; i < rec.size() && sentinel < 0; ++i) {
                    if (rec[i].value(QStringLiteral("text")).toString() == QLatin1String("<network_read>"))
                        sentinel = i;
                }
                return sentinel >= 0;
            },
            10000);
        // A marker string instead of an empty list, so a missing sentinel fails the comparison
        // visibly rather than matching "no packets".
        if (!arrived)
            return {QStringLiteral("(no sentinel)")};
        // The console's own queries (link test, link-up) may come in between; only the screen
        // packets count.
        QStringList out;
        for (int i = from; i < sentinel; ++i) {
            if (rec[i].value(QStringLiteral("device")).toString() == QLatin1String("screens"))
                out.append(rec[i].value(QStringLiteral("hex")).toString());
        }
        return out;
    }
    // Puts expected packets into the same hex text form as the records' "hex" field so the two
    // lists compare directly.
    static QStringList hex(const QList<QByteArray> &packets)
    {
        QStringList out;
        for (const QByteArray &p : packets)
            out.append(QString::fromLatin1(p.toHex()));
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_data.enter());
        QVERIFY(QDir().mkpath(QStringLiteral("Protocol")));
        // The screen protocol file is copied from the source tree into the temporary data
        // directory, then loaded so every Expand call below uses TEMB.
        QVERIFY(QFile::copy(QStringLiteral(WALL_SOURCE_DIR "/data/Protocol/TEMB.data"),
                            QStringLiteral("Protocol/TEMB.data")));
        QVERIFY(CProtocolStore(ProtocolKind::Screen).LoadIntoManager(QStringLiteral("TEMB")));
    }
    void cleanupTestCase() { m_data.leave(); }

    void screenTilesSwitchTheirWalls()
    {
        RecordingSim sim;
        QVERIFY(sim.isRunning());
        CLocalConfig *cfg = CLocalConfig::Instance();
        cfg->SetSerialOpen(0);
        // The console is pointed at the simulator's loopback port.
        cfg->SetNetIP(QStringLiteral("127.0.0.1"));
        cfg->SetNetPort(sim.port());
        // The three walls get different sizes (2x2, 1x3, 3x1) so each tile's expected packets
        // differ from the others'.
        cfg->SetWallRow(CLocalConfig::WallMain, 2);
        cfg->SetWallCol(CLocalConfig::WallMain, 2);
        cfg->SetWallRow(CLocalConfig::WallLeft, 1);
        cfg->SetWallCol(CLocalConfig::WallLeft, 3);
        cfg->SetWallRow(CLocalConfig::WallRight, 3);
        cfg->SetWallCol(CLocalConfig::WallRight, 1);

        CMainFrame::Instance()->SetDevMode(CMainFrame::ModeProcessor);
        CWndMain *main = CMainFrame::Instance()->GetWndMain();
        main->ApplyMode(CMainFrame::ModeProcessor);
        main->show();
        main->SlotBtnConnectClicked();
        // The connect is asynchronous; allows up to 5 s for the link to come up.
        QTRY_VERIFY_WITH_TIMEOUT(main->IsConnected(), 5000);

        // `seen` marks where this step's records begin; it is reset before every step.
        int seen = sim.records().size();
        main->SlotBtnOpenScreenClicked();
        const QStringList toolbar = screenPackets(sim, seen);
        QCOMPARE(toolbar, hex(CProtocolMgr::Instance()->ExpandOpen(2, 2)));
        // A non-empty baseline keeps the comparison above from passing on two empty lists.
        QVERIFY(!toolbar.isEmpty());

        main->SlotBtnIotClicked();
        CWndIot *panel = CMainFrame::Instance()->GetWndIot();
        QVERIFY(panel->isVisible());
        QVERIFY(!main->isVisible());
        const QList<CItemIot *> tiles = panel->Tiles();

        // Tiles 3, 4 and 5 are the main, left and right wall power tiles; the last case turns the
        // left wall off again.
        const struct
        {
            int tile;
            bool on;
            QList<QByteArray> expected;
        } cases[] = {
            {3, true, CProtocolMgr::Instance()->ExpandOpen(2, 2)},
            {4, true, CProtocolMgr::Instance()->ExpandOpen(1, 3)},
            {5, true, CProtocolMgr::Instance()->ExpandOpen(3, 1)},
            {4, false, CProtocolMgr::Instance()->ExpandClose(1, 3)},
        };
        for (const auto &c : cases) {
            seen = sim.records().size();
            // Before each click the switch must show the opposite of the target, so the fourth
            // case starts with tile 4 still checked from the second.
            QCOMPARE(tiles[c.tile]->Check()->isChecked(), !c.on);
            tiles[c.tile]->Check()->click();
            QCOMPARE(screenPackets(sim, seen), hex(c.expected));
        }
        // The room switches send nothing.
        seen = sim.records().size();
        // Tile 0 is a room main switch.
        tiles[0]->Check()->click();
        QCOMPARE(screenPackets(sim, seen), QStringList());

        panel->QuitButton()->click();
        QVERIFY(main->isVisible());
        main->SlotBtnDisconnectClicked();
        // Without a link a tile cannot act: its switch stays as the screens are.
        QVERIFY(tiles[3]->Check()->isChecked());
        tiles[3]->Check()->click();
        QVERIFY(tiles[3]->Check()->isChecked());
        // The text is read without checking visibility, since only the message content matters
        // here.
        QCOMPARE(CLucencyMsg::Instance()->Text(), QStringLiteral("Please connect the device first！"));
    }
};

QTEST_MAIN(TestIotE2E)
#include "tst_iot_e2e.moc"
