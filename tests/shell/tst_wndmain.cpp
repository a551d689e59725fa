/*
 * Runs the console's main window, taken from the CMainFrame singleton, through cases that share it
 * and run in order, each first bringing it back to the disconnected state. Settings come from a
 * temporary directory made the working directory before they load, and automatic reconnection is
 * turned off. The peer is either a processor simulator run as a process over TCP or a serial
 * device, or a bare QTcpServer; the simulator can record each command it receives as a line of
 * JSON. Cases that change settings, mode or the link-test interval set them back for the cases
 * that follow.
 */
#include "common/TestUtil.h"
#include "config/LocalConfig.h"
#include "engine/WallEngine.h"
#include "link/CommunProc.h"
#include "link/ProcessorLinkUp.h"
#include "base/Language.h"
#include "shell/ui/LucencyMsg.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/WndLogin.h"
#include "shell/ui/WndMain.h"
#include "sources/ui/UserTree.h"
#include "wall/ui/MixCanvas.h"
#include "wall/ui/MixGrid.h"
#include "wall/ui/MixItem.h"
#include "wall/ui/WndMixSet.h"
#include "sim/SimHarness.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

// The main window is a process-wide singleton like in the console: the cases run in order on
// the one window, each starting from the disconnected state.
class TestWndMain : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Owned by the frame singleton; set once in initTestCase.
    CWndMain *m_main = nullptr;

    static CLocalConfig *cfg() { return CLocalConfig::Instance(); }

    // Buttons are found by object name. The result is true if any of them would be shown were the
    // main window shown, whatever the main window's own state.
    bool visible(const char *name)
    {
        const auto buttons = m_main->findChildren<QPushButton *>(QLatin1String(name));
        for (QPushButton *b : buttons)
            if (b->isVisibleTo(m_main))
                return true;
        return false;
    }

    // Precondition of each case after the first; the check fails the case if a disconnect didn't
    // take effect at once.
    void disconnectIfNeeded()
    {
        if (m_main->IsConnected())
            m_main->SlotBtnDisconnectClicked();
        QVERIFY(!m_main->IsConnected());
    }

    // The simulator's record holds one JSON object per line. Lines with no "text" value, including
    // the empty last one, are skipped, and a file not yet written gives an empty list, so the
    // record can be polled.
    static QStringList recordedCommands(const QString &recordFile)
    {
        QStringList out;
        QFile f(recordFile);
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray &line : f.readAll().split('\n')) {
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            const QString text = o.value(QStringLiteral("text")).toString();
            if (!text.isEmpty())
                out << text;
        }
        return out;
    }

    // Logs in through the real login window, as an operator types it.
    void login(int mode, const QString &password)
    {
        // mode is the index in the login type box; the login slot is called directly rather than
        // through a button click.
        CWndLogin *login = CMainFrame::Instance()->GetWndLogin();
        login->findChild<QComboBox *>(QStringLiteral("CBLoginUser"))->setCurrentIndex(mode);
        login->findChild<QLineEdit *>(QStringLiteral("LoginEdit"))->setText(password);
        login->SlotBtnLoginClicked();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The working directory changes before the settings load, so the fresh temporary directory
        // supplies them.
        QDir::setCurrent(m_dir.path());
        cfg()->LoadConfig();
        cfg()->LoadClockTimes();
        // These cases check the link as specified, without automatic reconnection (its own
        // cases are in tst_wndmainlink).
        cfg()->SetAutoReconnect(0);
        // As the console starts: the configured language (Chinese by default).
        Language::Apply(Language::ConfiguredLocale());
        m_main = CMainFrame::Instance()->GetWndMain();
        // A short link-test interval lets a silent peer be noticed within the 5-second waits
        // below.
        m_main->LinkUp()->SetTestInterval(600);
    }

    void processorLoginConnectsAndRunsTheLinkUp()
    {
        const QString record = m_dir.filePath(QStringLiteral("linkup.jsonl"));
        // Port 0 lets the simulator pick a free port, which is read back through port().
        SimProcess sim({QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--record"), record});
        QVERIFY(sim.port() != 0);
        // Serial is off, so the connection goes over TCP to the simulator.
        cfg()->SetSerialOpen(0);
        cfg()->SetNetIP(QStringLiteral("127.0.0.1"));
        cfg()->SetNetPort(sim.port());
        // The processor already shows a window before the console comes.
        {
            SimClient direct;
            QVERIFY(direct.connectTo(sim.port()));
            direct.exchange("<new,3,1,1,1920,0,1920,1080>");
        }

        // Index 1 of the login type with the operator password opens the main window in processor
        // mode.
        login(1, QStringLiteral("operator"));
        QVERIFY(m_main->isVisible());
        QCOMPARE(CMainFrame::Instance()->GetDevMode(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(m_main->IsConnected(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(m_main->LinkUp()->GetState(), CProcessorLinkUp::State::Confirmed, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_main->Cards().isEmpty(), 5000);
        // After the two of the direct client ("<new,...>" and its "<com>").
        QTRY_VERIFY_WITH_TIMEOUT(recordedCommands(record).size() >= 7, 5000);
        QCOMPARE(recordedCommands(record).mid(2, 5),
                 (QStringList {"<com>", "<readcard>", "<readconfig>", "<res_get>", "<win_sync>"}));

        // Operator in processor mode, connected over TCP.
        QVERIFY(visible("BtnDisconnect"));
        QVERIFY(!visible("BtnConnect"));
        QVERIFY(!visible("BtnCommun"));
        QVERIFY(visible("BtnHelp"));
        QVERIFY(!visible("BtnAutoTest"));
        QVERIFY(!visible("BtnIot"));
        QVERIFY(!m_main->CommandLog()->isVisibleTo(m_main));
        QVERIFY(m_main->StatusLine()->text().contains(QStringLiteral("网络状态: [TCP]已连接")));
        // The command log is hidden from an operator but still holds the traffic, including the
        // answer to the link test.
        QVERIFY(m_main->CommandLog()->toPlainText().contains(QStringLiteral("recv:<com,1>")));

        // Cards fill the processor tree, the processor's window comes back onto the canvas.
        QVERIFY(m_main->ProcessorTree()->isVisibleTo(m_main));
        QVERIFY(!m_main->MatrixTree()->isVisibleTo(m_main));
        QVERIFY(m_main->ProcessorTree()->FindSource(QStringLiteral("1")).has_value());
        QTRY_VERIFY_WITH_TIMEOUT(m_main->Canvas()->ItemOf(3) != nullptr, 5000);
        QCOMPARE(m_main->Canvas()->ItemOf(3)->Record().wallRect, QRect(1920, 0, 1920, 1080));
        QMenu *windows = m_main->BuildWindowMenu();
        QVERIFY(windows);
        // One action per processor window, titled with its number.
        QCOMPARE(windows->actions().size(), 1);
        QVERIFY(windows->actions().first()->text().startsWith(QStringLiteral("编号:3\t")));

        // A new window size asks the processor for its windows again, once for a resize storm.
        const int syncs = int(recordedCommands(record).count(QStringLiteral("<win_sync>")));
        for (int step = 1; step <= 5; ++step)
            m_main->resize(m_main->size() + QSize(8, 6));
        QTRY_COMPARE_WITH_TIMEOUT(int(recordedCommands(record).count(QStringLiteral("<win_sync>"))),
                                  syncs + 1, 3000);
        QTest::qWait(300);
        QCOMPARE(int(recordedCommands(record).count(QStringLiteral("<win_sync>"))), syncs + 1);
        QTRY_VERIFY_WITH_TIMEOUT(m_main->Canvas()->ItemOf(3) != nullptr, 5000);
        // After the sync, the engine holds just the one window again.
        QCOMPARE(m_main->Engine()->Windows().size(), 1);

        // A gesture on the canvas goes out through the engine, whose window list follows it.
        QSignalSpy changed(m_main->Engine(), &CWallEngine::SigWindowsChanged);
        // Closing the canvas item removes the window from the engine before the call returns and
        // reports the change as the operator's; the shut command then goes out.
        m_main->Canvas()->SlotItemClose(m_main->Canvas()->ItemOf(3)->WndId());
        QVERIFY(m_main->Engine()->Windows().isEmpty());
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).value<CWallEngine::Actor>(), CWallEngine::Actor::Operator);
        QTRY_VERIFY_WITH_TIMEOUT(recordedCommands(record).contains(QStringLiteral("<shut,3>")), 3000);

        // The simulator going away shows at once.
        sim.process().kill();
        QTRY_VERIFY_WITH_TIMEOUT(!m_main->IsConnected(), 5000);
        QVERIFY(visible("BtnConnect"));
        QVERIFY(m_main->Cards().isEmpty());
        QVERIFY(m_main->Canvas()->ItemOf(3) == nullptr);
        QVERIFY(!m_main->ProcessorTree()->FindSource(QStringLiteral("1")).has_value());
        QVERIFY(m_main->BuildWindowMenu() == nullptr);
        QCOMPARE(CLucencyMsg::Instance()->Text(), QStringLiteral("当前无窗口！"));
    }

    void noComAnswerTimesOutAndDisconnects()
    {
        disconnectIfNeeded();
        // With --mute-com the simulator accepts the connection but never answers the link test.
        SimProcess sim({QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--mute-com")});
        cfg()->SetNetPort(sim.port());
        m_main->SlotBtnConnectClicked();
        QTRY_VERIFY_WITH_TIMEOUT(m_main->IsConnected(), 5000);
        // The connection first comes up, then the unanswered link test drops it and the toast
        // names the timeout.
        QTRY_VERIFY_WITH_TIMEOUT(!m_main->IsConnected(), 5000);
        QCOMPARE(CLucencyMsg::Instance()->Text(), QStringLiteral("处理器连接超时，请检查配置"));
        QVERIFY(visible("BtnConnect"));
    }

    void lateTcpPeerStillConnects()
    {
        disconnectIfNeeded();
        // A port nobody listens on yet.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        cfg()->SetNetPort(port);
        m_main->SlotBtnConnectClicked();
        // Nothing listens: the far end refuses, and the toast says so rather than "timed out".
        QTRY_COMPARE_WITH_TIMEOUT(CLucencyMsg::Instance()->Text(),
                                  QStringLiteral("网络连接[127.0.0.1:%1]被拒绝，请检查配置").arg(port), 4000);
        QVERIFY(m_main->StatusLine()->text().contains(QStringLiteral("连接被拒绝")));
        QVERIFY(!m_main->IsConnected());

        QTcpServer late;
        // Once the same port starts listening, the console connects within 5 seconds without
        // another click.
        QVERIFY(late.listen(QHostAddress::LocalHost, port));
        QTRY_VERIFY_WITH_TIMEOUT(m_main->IsConnected(), 5000);
        QVERIFY(visible("BtnDisconnect"));
        m_main->SlotBtnDisconnectClicked();
        QVERIFY(m_main->StatusLine()->text().contains(QStringLiteral("未连接")));
    }

    void serialLinkLostGivesOneErrorAndDisconnects()
    {
        disconnectIfNeeded();
        // The simulator creates a serial device and closes its side after its limit of 3 commands.
        SimProcess sim(
            {QStringLiteral("--serial"), QStringLiteral("--close-serial-after"), QStringLiteral("3")});
        QVERIFY(!sim.serial().isEmpty());
        cfg()->SetSerialOpen(1);
        cfg()->SetSerialName(sim.serial());
        m_main->SlotBtnConnectClicked();
        // A serial port opens at once, so the connection is checked without waiting, unlike TCP.
        QVERIFY(m_main->IsConnected());
        QVERIFY(m_main->StatusLine()->text().contains(QStringLiteral("已连接")));
        // "<com>" and the four queries pass the limit: the simulator closes its side.
        QTRY_VERIFY_WITH_TIMEOUT(!m_main->IsConnected(), 8000);
        // A single error toast follows, its text starting with the serial connection error prefix.
        QVERIFY(CLucencyMsg::Instance()->Text().startsWith(QStringLiteral("串口连接错误[")));
        QVERIFY(visible("BtnConnect"));
        // Serial is set back off so later cases connect over TCP.
        cfg()->SetSerialOpen(0);
    }

    void missingSerialPortFailsCleanly()
    {
        disconnectIfNeeded();
        cfg()->SetSerialOpen(1);
        // A path that can't exist, so opening fails before any link starts; the toast and the
        // status line name it.
        cfg()->SetSerialName(QStringLiteral("/dev/does-not-exist"));
        m_main->SlotBtnConnectClicked();
        QVERIFY(!m_main->IsConnected());
        QCOMPARE(CLucencyMsg::Instance()->Text(), QStringLiteral("/dev/does-not-exist打开失败"));
        QCOMPARE(m_main->StatusLine()->text(), QStringLiteral("串口状态: [/dev/does-not-exist]打开失败"));
        QVERIFY(visible("BtnConnect"));
        QVERIFY(!visible("BtnDisconnect"));
        cfg()->SetSerialOpen(0);
    }

    void consoleSendsPerMode()
    {
        disconnectIfNeeded();
        // A bare server takes the processor's place, so the test reads every byte the console
        // sends.
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        cfg()->SetNetPort(server.serverPort());
        // Commands go out with no delay between them.
        cfg()->SetCmdDelay(0);
        // This peer never answers the link test; keep it from cutting the link meanwhile.
        m_main->LinkUp()->SetTestInterval(20000);
        m_main->SlotBtnConnectClicked();
        QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), 5000);
        QTcpSocket *peer = server.nextPendingConnection();
        QTRY_VERIFY(m_main->IsConnected());

        // Processor mode: as typed (after the link test's "<com>").
        m_main->CommandLine()->setText(QStringLiteral("  <readver>  "));
        m_main->SlotBtnCmdSendClicked();
        QByteArray got;
        QTRY_VERIFY_WITH_TIMEOUT((got += peer->readAll()).contains("<readver>"), 3000);
        // The link test's "<com>" reaches the peer before the typed command.
        QVERIFY(got.startsWith("<com>"));

        // Hex and decimal console of the control system, with their echoes.
        m_main->ApplyMode(0);
        // The spy catches the hex echo of every byte command sent.
        QSignalSpy echo(CCommunProc::Instance(), &CCommunProc::SigOutputCmd);
        QVERIFY(m_main->IsHexMode());
        m_main->CommandLine()->setText(QStringLiteral("0a 00 ff"));
        m_main->SlotBtnCmdSendClicked();
        // Switching to decimal clears the line and shows the decimal format as the placeholder.
        m_main->SlotBtnHexChangeClicked();
        QVERIFY(!m_main->IsHexMode());
        QVERIFY(m_main->CommandLine()->text().isEmpty());
        QCOMPARE(m_main->CommandLine()->placeholderText(),
                 QStringLiteral("10进制命令模式，格式：128 89 216 11 2 99"));
        m_main->CommandLine()->setText(QStringLiteral("1  2"));
        m_main->SlotBtnCmdSendClicked();
        QCOMPARE(echo.count(), 2);
        // The hex line is echoed as typed, with a blank after each byte.
        QCOMPARE(echo.at(0).at(0).toString(), QStringLiteral("0a 00 ff "));
        // Runs of blanks separate pieces; an empty piece is no byte.
        QCOMPARE(echo.at(1).at(0).toString(), QStringLiteral("01 02 "));
        got.clear();
        QTRY_VERIFY_WITH_TIMEOUT((got += peer->readAll()).size() >= 5, 3000);
        // Both commands reach the peer as raw bytes, hex and decimal alike, in the order they were
        // sent.
        QCOMPARE(got.left(5), QByteArray::fromHex("0a00ff0102"));
        QVERIFY(m_main->CommandLog()->toPlainText().contains(QStringLiteral("01 02 ")));
        // Hex input, processor mode, the link-test interval and the command delay are set back for
        // later cases.
        m_main->SlotBtnHexChangeClicked();
        m_main->SlotBtnDisconnectClicked();
        m_main->ApplyMode(1);
        m_main->LinkUp()->SetTestInterval(600);
        cfg()->SetCmdDelay(150);
    }

    // The help menu's entries, separators left out, depend on the link: four when disconnected and
    // three more when connected.
    void helpMenuFollowsModeAndLink()
    {
        disconnectIfNeeded();
        auto texts = [this] {
            QStringList out;
            for (QAction *a : m_main->BuildHelpMenu()->actions())
                if (!a->isSeparator())
                    out << a->text();
            return out;
        };
        QCOMPARE(texts(), (QStringList {"用户手册", "打开日志文件夹", "中文|英文", "软件版本"}));

        SimProcess sim({QStringLiteral("--tcp"), QStringLiteral("0")});
        cfg()->SetNetPort(sim.port());
        m_main->SlotBtnConnectClicked();
        QTRY_VERIFY_WITH_TIMEOUT(m_main->IsConnected(), 5000);
        const QStringList connected = texts();
        QVERIFY(connected.contains(QStringLiteral("恢复出厂设置")));
        QVERIFY(connected.contains(QStringLiteral("重置信号备注")));
        QVERIFY(connected.contains(QStringLiteral("允许维护配置")));

        // Unlocking maintenance takes the entry away and shows the processor set-up button's rule.
        m_main->SlotAdvancePwdConfirm();
        QVERIFY(CMainFrame::Instance()->IsMaintenanceUnlocked());
        QVERIFY(!texts().contains(QStringLiteral("允许维护配置")));
        m_main->SlotBtnDisconnectClicked();
        QVERIFY(!CMainFrame::Instance()->IsMaintenanceUnlocked());
    }

    void newScreenSizeReachesTheCanvasAtOnce()
    {
        disconnectIfNeeded();
        m_main->ApplyMode(1);
        // The dialog is filled from the current settings before the edits.
        CWndMixSet *dlg = m_main->MixSetDialog();
        dlg->Refresh();
        const QString oldWidth = dlg->WidthEdit()->text();
        dlg->WidthEdit()->setText(QStringLiteral("1000"));
        dlg->HeightEdit()->setText(QStringLiteral("500"));
        dlg->ConfirmButton()->click();
        // Confirming saves, so the dialog no longer counts as changed.
        QVERIFY(!dlg->IsChanged());
        // The next window's coordinates come from the new size, not the one of the last resize.
        const Wall::WallModel &model = m_main->Canvas()->Model();
        // Mapping the first screen's canvas rectangle back to wall coordinates gives the new
        // 1000x500 size straight after confirming.
        QCOMPARE(model.CanvasToWall(model.Screens().first().rect).size(), QSize(1000, 500));
        dlg->Refresh();
        // The old width and a height of 1080 are restored for later cases.
        dlg->WidthEdit()->setText(oldWidth);
        dlg->HeightEdit()->setText(QStringLiteral("1080"));
        dlg->ConfirmButton()->click();
    }

    void erasingHelpEntriesAskFirst()
    {
        disconnectIfNeeded();
        m_main->ApplyMode(1);
        const QString record = m_dir.filePath(QStringLiteral("reset.jsonl"));
        SimProcess sim({QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--record"), record});
        cfg()->SetNetPort(sim.port());
        m_main->SlotBtnConnectClicked();
        QTRY_VERIFY_WITH_TIMEOUT(m_main->IsConnected(), 5000);
        QStringList asked;
        bool answer = false;
        // Replaces the confirmation dialog with a function that records each question and returns
        // the chosen answer.
        m_main->SetLossQuestion([&](const QString &q) {
            asked << q;
            return answer;
        });
        // The guard clears the hook on every exit, including when a failed check returns early.
        auto unset = qScopeGuard([this] { m_main->SetLossQuestion(nullptr); });
        // Invokes the menu action whose data matches the help entry, as a click on it would.
        auto trigger = [this](MainWindowRules::HelpEntry entry) {
            for (QAction *a : m_main->BuildHelpMenu()->actions())
                if (a->data().toInt() == int(entry) && !a->isSeparator())
                    m_main->SlotMenuHelpClick(a);
        };
        // A plan name and a remark that the two reset entries would erase.
        cfg()->SetProcessorPlanName(2, QStringLiteral("Lobby"));
        cfg()->SetRemark(QStringLiteral("ID_SIGNAL_1"), QStringLiteral("Camera"));

        // The first round refuses, so nothing may change; the second accepts, and both values are
        // gone.
        for (bool yes : {false, true}) {
            answer = yes;
            trigger(MainWindowRules::HelpEntry::FactoryReset);
            trigger(MainWindowRules::HelpEntry::ResetRemarks);
            QCOMPARE(cfg()->GetProcessorPlanNames().value(2), yes ? QString() : QStringLiteral("Lobby"));
            QCOMPARE(cfg()->GetRemark(QStringLiteral("ID_SIGNAL_1")),
                     yes ? QString() : QStringLiteral("Camera"));
        }
        // Two questions per round, one per entry, so four over both rounds.
        QCOMPARE(asked.size(), 4);
        QVERIFY(asked[0].contains(QStringLiteral("16")));
        QVERIFY(asked[1].contains(QStringLiteral("备注")) || asked[1].contains(QStringLiteral("remark")));
        // "<reset>" reached the processor once: after the answer yes.
        QTRY_COMPARE_WITH_TIMEOUT(recordedCommands(record).count(QStringLiteral("<reset>")), 1, 5000);
        m_main->SlotBtnDisconnectClicked();
    }

    void controlSystemShowsTheGridsAndWantsALink()
    {
        disconnectIfNeeded();
        // Mode 0 shows the matrix tree and the grids instead of the processor canvas; grid 0
        // appears only when the main wall is turned on in the settings.
        m_main->ApplyMode(0);
        QVERIFY(m_main->MatrixTree()->isVisibleTo(m_main));
        QVERIFY(m_main->Grid(0)->isVisibleTo(m_main) || !cfg()->GetWallOpen(CLocalConfig::WallMain));
        QVERIFY(!m_main->Canvas()->isVisibleTo(m_main));
        QVERIFY(visible("BtnMixWall"));
        // Configuring a screen while disconnected is refused with a request to connect first.
        m_main->SlotConfigMainScreen(QStringLiteral("HDMI1"));
        QCOMPARE(CLucencyMsg::Instance()->Text(), QStringLiteral("请先连接设备！"));

        // Factory rights: the command test takes the help button's place.
        m_main->ApplyRights(true, true);
        QVERIFY(!visible("BtnHelp"));
        QVERIFY(visible("BtnAutoTest"));
        QVERIFY(m_main->CommandLog()->isVisibleTo(m_main));
        // Without factory rights the command log is hidden again.
        m_main->ApplyRights(false, false);
        QVERIFY(!m_main->CommandLog()->isVisibleTo(m_main));
        // Back to processor mode for the cases that follow.
        m_main->ApplyMode(1);
    }

    void languageFlipRetranslatesEveryWindow()
    {
        disconnectIfNeeded();
        // Language 1 is set first, so the flip goes to 0, Chinese.
        cfg()->SetLanguage(1);
        m_main->SwitchLanguage(); // to Chinese
        QCOMPARE(cfg()->GetLanguage(), 0);
        // Events are processed so the retranslation reaches every window before the texts are
        // read.
        QCoreApplication::processEvents();
        // The button's text begins with two line breaks, and the English label breaks across two
        // lines.
        QCOMPARE(m_main->ToolbarButton(MainWindowRules::Control::Connect)->text(),
                 QStringLiteral("\n\n连接设备"));
        QVERIFY(m_main->StatusLine()->text().contains(QStringLiteral("未连接")));
        m_main->SwitchLanguage(); // back to English
        QCoreApplication::processEvents();
        QCOMPARE(cfg()->GetLanguage(), 1);
        QCOMPARE(m_main->ToolbarButton(MainWindowRules::Control::Connect)->text(),
                 QStringLiteral("\n\nConnect\nDevice"));
        QVERIFY(m_main->StatusLine()->text().contains(QStringLiteral("not connected")));
    }
};

QTEST_MAIN(TestWndMain)
#include "tst_wndmain.moc"
