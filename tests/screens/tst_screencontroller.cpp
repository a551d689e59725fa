// The screen maintenance in the main window: the unlock in control-system mode, the dialogs
// behind the toolbar buttons, and screen power reaching the simulator from the weekly timer and
// the control panel's tiles, whether the main window is shown or hidden behind the panel.
#include "common/SimRecord.h"
#include "config/LocalConfig.h"
#include "engine/Scheduler.h"
#include "iot/ui/WndIot.h"
#include "link/CommunProc.h"
#include "protocols/ProtocolFile.h"
#include "protocols/ProtocolMgr.h"
#include "screens/ui/ScreenController.h"
#include "screens/ui/WndAdvanceSet.h"
#include "screens/ui/WndClockTime.h"
#include "screens/ui/WndScreenIDSet.h"
#include "base/Language.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/WndAdvancePwd.h"
#include "shell/ui/WndMain.h"
#include "wall/ui/MixGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TstScreenController : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    CWndMain *m_main = nullptr;
    std::unique_ptr<RecordingSim> m_sim;

    // The screen packets the simulator received from record `from` on, once a sentinel came
    // (a processor query the console never sends by itself), as hex.
    QStringList screenPackets(int from)
    {
        CCommunProc::Instance()->SendCmd(QStringLiteral("<network_read>"));
        QList<QJsonObject> rec;
        int sentinel = -1;
        const bool arrived = QTest::qWaitFor(
            [&] {
                rec = m_sim->records();
                for (int i = from; i < rec.size() && sentinel < 0; ++i)
                    if (rec[i].value(QStringLiteral("text")).toString() == QLatin1String("<network_read>"))
                        sentinel = i;
                return sentinel >= 0;
            },
            10000);
        if (!arrived)
            return {QStringLiteral("(no sentinel)")};
        QStringList out;
        for (int i = from; i < sentinel; ++i)
            if (rec[i].value(QStringLiteral("device")).toString() == QLatin1String("screens"))
                out.append(rec[i].value(QStringLiteral("hex")).toString());
        return out;
    }
    static QStringList hex(const QList<QByteArray> &packets)
    {
        QStringList out;
        for (const QByteArray &p : packets)
            out.append(QString::fromLatin1(p.toHex()));
        return out;
    }
    // The control panel in front, the main window hidden, as the operator leaves it.
    CWndIot *showPanel()
    {
        m_main->SlotBtnIotClicked();
        CWndIot *panel = CMainFrame::Instance()->GetWndIot();
        return panel->isVisible() && !m_main->isVisible() ? panel : nullptr;
    }

    bool visible(MainWindowRules::Control c) { return m_main->ToolbarButton(c)->isVisibleTo(m_main); }

    QStringList helpTexts()
    {
        QStringList out;
        for (QAction *a : m_main->BuildHelpMenu()->actions())
            if (!a->isSeparator())
                out << a->text();
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QDir::setCurrent(m_dir.path());
        CLocalConfig *cfg = CLocalConfig::Instance();
        cfg->LoadConfig();
        cfg->LoadClockTimes();
        Language::Apply(Language::ConfiguredLocale());
        QVERIFY(QDir().mkpath(QStringLiteral("Protocol")));
        QVERIFY(QFile::copy(QStringLiteral(WALL_SOURCE_DIR "/data/Protocol/TEMB.data"),
                            QStringLiteral("Protocol/TEMB.data")));
        ProtocolFile::Fields fields;
        QVERIFY(CProtocolStore(ProtocolKind::Screen).Load(QStringLiteral("TEMB"), &fields).ok());
        CProtocolMgr::Instance()->ApplyScreenFields(fields);
        cfg->SetScreenProtocolName(QStringLiteral("TEMB"));
        cfg->SetCmdDelay(20);
        cfg->SetWallOpen(CLocalConfig::WallMain, 1); // the main grid is where the power goes

        CMainFrame::Instance()->SetDevMode(0);
        m_main = CMainFrame::Instance()->GetWndMain();
        m_main->ApplyMode(0);
        m_main->show();
        m_sim = std::make_unique<RecordingSim>();
        QVERIFY(m_sim->isRunning());
        cfg->SetSerialOpen(0);
        cfg->SetNetIP(QStringLiteral("127.0.0.1"));
        cfg->SetNetPort(m_sim->port());
        m_main->SlotBtnConnectClicked();
        QTRY_VERIFY_WITH_TIMEOUT(m_main->IsConnected(), 5000);
    }

    // Control-system mode: the unlock is in the help menu, the advanced button asks for it, and
    // after it the maintenance buttons and the hex/decimal command line appear.
    void unlockInControlSystemMode()
    {
        using C = MainWindowRules::Control;
        QVERIFY(helpTexts().contains(QStringLiteral("允许维护配置")));
        QVERIFY(!visible(C::ClockScreen));
        // The timing code shows the timing button alone; it opens the timer dialog.
        m_main->SlotShowClockSet();
        QVERIFY(visible(C::ClockScreen));
        QVERIFY(!visible(C::IDSetScreen));
        m_main->ToolbarButton(C::ClockScreen)->click();
        QVERIFY(m_main->Screens()->ClockDialog()->isVisible());
        m_main->Screens()->ClockDialog()->hide();
        QVERIFY(visible(C::Advance));
        QVERIFY(!visible(C::ScreenPic));
        m_main->ToolbarButton(C::Advance)->click();
        QVERIFY(m_main->AdvancePwdDialog()->isVisible());
        QVERIFY(!m_main->Screens()->AdvanceDialog()->isVisible());
        m_main->AdvancePwdDialog()->hide();

        m_main->SlotAdvancePwdConfirm();
        for (C c : {C::ClockScreen, C::IDSetScreen, C::ScreenPic, C::FrameSetScreens, C::ScreenText})
            QVERIFY2(visible(c), qPrintable(MainWindowRules::ObjectName(c)));
        QVERIFY(m_main->CommandLine()->isVisibleTo(m_main));
        QVERIFY(!helpTexts().contains(QStringLiteral("允许维护配置")));

        // Now the advanced panel opens, beside the main window, with the grid selecting.
        m_main->ToolbarButton(C::Advance)->click();
        CWndAdvanceSet *adv = m_main->Screens()->AdvanceDialog();
        QVERIFY(adv->isVisible());
        QCOMPARE(adv->width(), 450);
        QVERIFY(m_main->Grid(0)->IsConfigureMode());
        adv->SlotCloseClk();
        QVERIFY(!m_main->Grid(0)->IsConfigureMode());
        m_main->ToolbarButton(C::IDSetScreen)->click();
        QVERIFY(m_main->Screens()->IdDialog()->isVisible());
        m_main->Screens()->IdDialog()->hide();
    }

    // Whatever a case left behind: the panel closed, both screen and matrix addressed.
    void cleanup()
    {
        CWndIot *panel = CMainFrame::Instance()->GetWndIot();
        if (panel->isVisible())
            panel->QuitButton()->click();
        CLocalConfig::Instance()->SetLinkCtrl(0);
    }

    // The weekly timer through the console's link, on a manual clock: the main wall's
    // open_screen packets reach the simulator once, at the on-time, whether the main window is
    // shown or hidden behind the control panel; with LinkCtrl/Ctrl 1 (matrix only) none does.
    void timerReachesTheWire_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<int>("linkCtrl");
        QTest::newRow("main window shown") << false << 0;
        QTest::newRow("main window hidden behind the control panel") << true << 0;
        QTest::newRow("matrix only") << false << 1;
    }
    void timerReachesTheWire()
    {
        QFETCH(bool, hidden);
        QFETCH(int, linkCtrl);
        CLocalConfig *cfg = CLocalConfig::Instance();
        cfg->SetWallRow(CLocalConfig::WallMain, 2);
        cfg->SetWallCol(CLocalConfig::WallMain, 3);
        cfg->SetClockTime(3, 1, QStringLiteral("08:00:00"), QStringLiteral("18:00:00"));
        cfg->SetLinkCtrl(linkCtrl);
        CManualClock clock(QDateTime(QDate(2026, 12, 16), QTime(7, 59, 57))); // a Wednesday
        CScheduler sched(&clock);
        CScreenController *screens = m_main->Screens();
        screens->SetScheduler(&sched);
        // Back on the shared scheduler before this one goes, however the case ends.
        const auto restore = qScopeGuard([screens] { screens->SetScheduler(CScheduler::Shared()); });
        CWndIot *panel = hidden ? showPanel() : nullptr;
        QCOMPARE(panel != nullptr, hidden);

        const int seen = m_sim->records().size();
        for (int i = 0; i < 8; ++i) {
            clock.Advance(500);
            sched.Poll();
        }
        const QStringList expected =
            linkCtrl == 1 ? QStringList() : hex(CProtocolMgr::Instance()->ExpandOpen(2, 3));
        QVERIFY(linkCtrl == 1 || !expected.isEmpty());
        QCOMPARE(screenPackets(seen), expected);
    }

    // The panel's screen tiles in the control system, the main window hidden: a wall set up in
    // the settings is switched at its size, one that is not sends nothing and its tile springs
    // back.
    void panelTilesInControlSystem_data()
    {
        QTest::addColumn<int>("tile"); // 3 main, 4 left, 5 right
        QTest::addColumn<int>("open");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::newRow("main wall") << 3 << 1 << 2 << 2;
        QTest::newRow("left wall") << 4 << 1 << 1 << 3;
        QTest::newRow("right wall, not set up") << 5 << 0 << 3 << 1;
    }
    void panelTilesInControlSystem()
    {
        QFETCH(int, tile);
        QFETCH(int, open);
        QFETCH(int, rows);
        QFETCH(int, cols);
        CLocalConfig *cfg = CLocalConfig::Instance();
        const auto wall = static_cast<CLocalConfig::Wall>(tile - 3);
        cfg->SetWallOpen(wall, open);
        cfg->SetWallRow(wall, rows);
        cfg->SetWallCol(wall, cols);
        CWndIot *panel = showPanel();
        QVERIFY(panel);
        QCheckBox *check = panel->Tiles().at(tile)->Check();
        const bool wasOn = check->isChecked();
        const int seen = m_sim->records().size();
        check->click();
        const QStringList expected = open == 1 ? hex(wasOn ? CProtocolMgr::Instance()->ExpandClose(rows, cols)
                                                           : CProtocolMgr::Instance()->ExpandOpen(rows, cols))
                                               : QStringList();
        QCOMPARE(screenPackets(seen), expected);
        QCOMPARE(check->isChecked(), open == 1 ? !wasOn : wasOn);
        cfg->SetWallOpen(wall, wall == CLocalConfig::WallMain ? 1 : 0);
    }
};

QTEST_MAIN(TstScreenController)
#include "tst_screencontroller.moc"
