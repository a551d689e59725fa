// The screen maintenance in the main window: the unlock in control-system mode, the dialogs
// behind the toolbar buttons, and the weekly timer reaching the wire.
#include "config/LocalConfig.h"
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
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

class TstScreenController : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    CWndMain *m_main = nullptr;
    QTcpServer m_server;
    QTcpSocket *m_peer = nullptr;
    QByteArray m_received;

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
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            m_peer = m_server.nextPendingConnection();
            connect(m_peer, &QTcpSocket::readyRead, this, [this] { m_received += m_peer->readAll(); });
        });
        cfg->SetSerialOpen(0);
        cfg->SetNetIP(QStringLiteral("127.0.0.1"));
        cfg->SetNetPort(m_server.serverPort());
        m_main->SlotBtnConnectClicked();
        QTRY_VERIFY_WITH_TIMEOUT(m_main->IsConnected() && m_peer, 5000);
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

    // The weekly timer through the console's link: the open_screen template goes out once; with
    // LinkCtrl/Ctrl 1 nothing does.
    void timerReachesTheWire()
    {
        CLocalConfig *cfg = CLocalConfig::Instance();
        cfg->SetClockTime(3, 1, QStringLiteral("08:00:00"), QStringLiteral("18:00:00"));
        CScreenController *screens = m_main->Screens();
        QDateTime now(QDate(2026, 12, 16), QTime(7, 59, 57));
        screens->SetClock([&now] { return now; });
        screens->ReloadWeek();
        m_received.clear();
        for (int i = 0; i < 8; ++i) {
            screens->SlotClockTimeout();
            now = now.addSecs(1);
        }
        const QByteArray open = QByteArray::fromHex("d511ff1001aa");
        QTRY_VERIFY_WITH_TIMEOUT(m_received.contains(open), 3000);
        QTest::qWait(300);
        QCOMPARE(m_received.count(open), 1);

        cfg->SetLinkCtrl(1);
        m_received.clear();
        now = QDateTime(QDate(2026, 12, 16), QTime(17, 59, 57));
        for (int i = 0; i < 8; ++i) {
            screens->SlotClockTimeout();
            now = now.addSecs(1);
        }
        QTest::qWait(400);
        QVERIFY(m_received.isEmpty());
        cfg->SetLinkCtrl(0);
        screens->SetClock({});
    }
};

QTEST_MAIN(TstScreenController)
#include "tst_screencontroller.moc"
