// The main window's workspace: toolbar, console, link handling and reply dispatch.
#include "shell/ui/WndMain.h"

#include "config/LocalConfig.h"
#include "engine/WallEngine.h"
#include "link/ui/ConsolePane.h"
#include "wall/ui/WallController.h"
#include "link/CommunProc.h"
#include "link/LinkSupervisor.h"
#include "link/ProcessorLinkUp.h"
#include "link/ProcessorProtocol.h"
#include "link/ui/WndCommunSet.h"
#include "protocols/ProtocolMgr.h"
#include "screens/ui/ScreenController.h"
#include "base/Language.h"
#include "base/LogCategories.h"
#include "shell/ui/LucencyMsg.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/WndAdvancePwd.h"
#include "sources/ui/UserTree.h"
#include "wall/ui/MixCanvas.h"
#include "wall/ui/MixGrid.h"
#include "wall/ui/WallReplies.h"
#include "wall/ui/WndFrameSet.h"

#include <QAbstractSocket>
#include <QAction>
#include <QCursor>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

using MainWindowRules::Control;
namespace PP = ProcessorProtocol;

namespace {

// A resize storm sends one window query, not one per step.
constexpr int kResizeSyncDelayMs = 200;

const char *const kScrollStyle =
    "QScrollBar{background:transparent; width: 8px;}QScrollBar::handle{background:#DEE2E6; "
    "border-radius:4px; min-height: 20px;}QScrollBar::handle:hover{background:gray;}"
    "QScrollBar::sub-line{background:transparent;}QScrollBar::add-line{background:transparent;}";

} // namespace

void CWndMain::buildWorkspace()
{
    // The engine comes first: m_link and every builder below read from it, and it wraps the single
    // communication instance.
    m_engine = new CWallEngine(CCommunProc::Instance(), this);
    m_link = m_engine->Link();

    // Toolbar: every button with its object name; labels are set by retranslateWorkspace().
    auto *toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(8, 4, 8, 4);
    toolbar->setSpacing(2);
    // Fixes the left-to-right order of the toolbar. FuncSeparators is not a button; at its place
    // the loop inserts the separator labels.
    const Control order[] = {
        Control::Connect,     Control::Disconnect,  Control::Commun,          Control::MixWall,
        Control::Matrix,      Control::User,        Control::FuncSeparators,  Control::YuAn,
        Control::SaveAs,      Control::Change,      Control::Cyclic,          Control::OpenScreen,
        Control::CloseScreen, Control::ClockScreen, Control::IDSetScreen,     Control::Advance,
        Control::ScreenText,  Control::ScreenPic,   Control::FrameSetScreens, Control::FrameSetProcessor,
        Control::Download,    Control::ClearScreen, Control::WndSelect,       Control::UnderMachine,
        Control::Iot,         Control::Help,        Control::AutoTest,
    };
    for (Control c : order) {
        if (c == Control::FuncSeparators) {
            // Each element of m_funcSeparators is filled through a reference, so the member array
            // holds the labels that applyToolbar later shows or hides together.
            for (QLabel *&sep : m_funcSeparators) {
                sep = new QLabel(this);
                sep->setObjectName(QStringLiteral("LabVSeparatorFunc"));
                sep->setFixedWidth(2);
                toolbar->addWidget(sep);
            }
            continue;
        }
        auto *b = new QPushButton(this);
        // The object name ties each button to the style sheet and to MainWindowRules.
        b->setObjectName(MainWindowRules::ObjectName(c));
        // With NoFocus a click or Tab never moves keyboard focus onto a toolbar button.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(72, 72);
        toolbar->addWidget(b);
        // Only controls in the order array get a button. applyToolbar walks m_buttons, so it sees
        // exactly these, and ToolbarButton returns null for anything else.
        m_buttons.insert(c, b);
    }
    // The stretch after the last button keeps the row packed to the left.
    toolbar->addStretch(1);
    auto *toolbarBox = new QWidget(this);
    toolbarBox->setObjectName(QStringLiteral("MainToolBar"));
    toolbarBox->setLayout(toolbar);

    connect(m_buttons[Control::Connect], &QPushButton::clicked, this, &CWndMain::SlotBtnConnectClicked);
    connect(m_buttons[Control::Disconnect], &QPushButton::clicked, this, &CWndMain::SlotBtnDisconnectClicked);
    connect(m_buttons[Control::Commun], &QPushButton::clicked, this, &CWndMain::SlotBtnCommunicationClicked);
    connect(m_buttons[Control::User], &QPushButton::clicked, this, &CWndMain::SlotBtnUserClicked);
    connect(m_buttons[Control::OpenScreen], &QPushButton::clicked, this, &CWndMain::SlotBtnOpenScreenClicked);
    connect(m_buttons[Control::CloseScreen], &QPushButton::clicked, this,
            &CWndMain::SlotBtnCloseScreenClicked);
    connect(m_buttons[Control::Help], &QPushButton::clicked, this, &CWndMain::SlotBtnHelpClicked);
    connect(m_buttons[Control::Iot], &QPushButton::clicked, this, &CWndMain::SlotBtnIotClicked);
    connect(m_buttons[Control::Download], &QPushButton::clicked, this, &CWndMain::SlotBtnSyncClicked);
    connect(m_buttons[Control::ClearScreen], &QPushButton::clicked, this,
            &CWndMain::SlotBtnClearScreenClicked);
    // These five buttons share one handler. The control is captured by value, so each lambda knows
    // which button it serves.
    for (Control c : {Control::IDSetScreen, Control::Advance, Control::ScreenText, Control::ScreenPic,
                      Control::FrameSetScreens}) {
        connect(m_buttons[c], &QPushButton::clicked, this, [this, c] { screenMaintenanceClicked(c); });
    }

    // Centre: the wall picture (processor canvas or screen grids) beside the source trees.
    m_wallStack = new QStackedWidget(this);
    m_wallStack->setObjectName(QStringLiteral("MainWallArea"));
    m_treeStack = new QStackedWidget(this);
    m_treeStack->setObjectName(QStringLiteral("MainUserTree"));
    m_treeStack->setFixedWidth(240);
    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(8, 4, 8, 4);
    middle->setSpacing(6);
    middle->addWidget(m_treeStack);
    auto *vsep = new QLabel(this);
    vsep->setObjectName(QStringLiteral("LabVSeparator"));
    vsep->setFixedWidth(2);
    middle->addWidget(vsep);
    // Stretch factor 1 gives the wall picture all the spare width; the tree column stays at its
    // fixed 240 pixels.
    middle->addWidget(m_wallStack, 1);

    // Console: log pane, command line, status line.
    m_console = new CConsolePane(m_engine, this);

    // Top to bottom: toolbar, trees with wall, the console's separator, then the console's own
    // layout. The middle row alone takes the spare height.
    auto *body = new QVBoxLayout(Body());
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(toolbarBox);
    body->addLayout(middle, 1);
    body->addWidget(m_console->Separator());
    body->addLayout(m_console->Layout());
    // buildWall needs both stacks and m_buttons. buildPlans needs m_buttons and the main grid that
    // buildWall fills in. So the order of these calls matters.
    buildWall();
    buildPlans();

    // Timers.
    m_resizeSyncTimer = new QTimer(this);
    // Single shot, and resizeEvent restarts it at each step. A drag of many steps therefore sends
    // one WinSync, 200 ms after the last step.
    m_resizeSyncTimer->setSingleShot(true);
    m_resizeSyncTimer->setInterval(kResizeSyncDelayMs);
    connect(m_resizeSyncTimer, &QTimer::timeout, this, [this] {
        // The mode and the link are checked when the timer fires. A mode switch or a disconnect
        // during the wait means nothing is sent.
        if (m_mode == CMainFrame::ModeProcessor && IsConnected())
            m_link->SendCmd(PP::WinSync());
    });

    // The link.
    buildLinkSupervision();
    buildEngineViews();

    // Dialogs, created once.
    m_wndCommunSet = new CWndCommunSet;
    // Connected through the base dialog's signal. The new settings are read when the user
    // confirms.
    connect(m_wndCommunSet, &CCommonDialog::SigConfirm, this, &CWndMain::SlotCommunSetConfirm);
    m_wndAdvancePwd = new CWndAdvancePwd;
    connect(m_wndAdvancePwd, &CWndAdvancePwd::SigConfirm, this, &CWndMain::SlotAdvancePwdConfirm);
    connect(m_wndAdvancePwd, &CWndAdvancePwd::SigShowClockSet, this, &CWndMain::SlotShowClockSet);
    // buildMaintenance connects to m_wndAdvancePwd and to the processor tree, so it runs after
    // both exist.
    buildMaintenance();

    // The toolbar starts in its disconnected state until onConnected changes it.
    m_toolbar = MainWindowRules::ToolbarState(false);
    CScreenController::Host screens;
    screens.engine = m_engine;
    screens.window = this;
    screens.mainGrid = [this] { return m_grids[0]; };
    // Advanced screen settings are open to a super user, or whenever the Image Adjust button is
    // visible.
    screens.advancedAllowed = [this] { return m_super || m_buttons[Control::ScreenPic]->isVisibleTo(this); };
    // Opens the same access-code dialog as the help menu's AllowMaintenance entry, refilled each
    // time.
    screens.askAccessCode = [this] {
        m_wndAdvancePwd->Fill();
        m_wndAdvancePwd->show();
        m_wndAdvancePwd->raise();
    };
    screens.clockButton = m_buttons[Control::ClockScreen];
    m_screens = new CScreenController(screens);
    connect(this, &CWndMain::SigScreenMaintenance, m_screens, &CScreenController::Open);
    // ClockScreen has no click handler in this window; its button is handed to the screen
    // controller above. Registering it only makes it visible.
    for (Control c : {Control::ClockScreen, Control::IDSetScreen, Control::Advance, Control::ScreenText,
                      Control::ScreenPic})
        m_targets.insert(c);
    // Applied last, after every builder has registered its targets. Otherwise buttons registered
    // later would stay hidden until the next toolbar change.
    applyToolbar();
    retranslateWorkspace();
}

void CWndMain::applyToolbar()
{
    // A button is shown only when the toolbar state shows it and hasTarget reports a handler.
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        bool visible = m_toolbar.isVisible(it.key());
        // A button whose window is not part of this console yet stays hidden.
        if (visible && !hasTarget(it.key()))
            visible = false;
        it.value()->setVisible(visible);
    }
    // The factory level's auto test takes the help button's place; until the auto test is part
    // of the console the help menu (language, manual, version) stays reachable.
    if (!hasTarget(Control::AutoTest) && m_toolbar.isVisible(Control::AutoTest))
        m_buttons[Control::Help]->setVisible(true);
    for (QLabel *sep : m_funcSeparators)
        sep->setVisible(m_toolbar.isVisible(Control::FuncSeparators));
    // The console's log pane, command line and hex toggle follow the toolbar state. They are not
    // checked against m_targets.
    m_console->ApplyVisibility(m_toolbar.isVisible(Control::LogPane), m_toolbar.isVisible(Control::CmdSend),
                               m_toolbar.isVisible(Control::HexChange));
}

bool CWndMain::hasTarget(Control c) const
{
    // The ten controls this window handles itself always count as targets. The rest need a builder
    // to have put them into m_targets.
    switch (c) {
    case Control::Connect:
    case Control::Disconnect:
    case Control::Commun:
    case Control::User:
    case Control::OpenScreen:
    case Control::CloseScreen:
    case Control::Help:
    case Control::Iot:
    case Control::Download:
    case Control::ClearScreen: return true;
    default: return m_targets.contains(c);
    }
}

QPushButton *CWndMain::ToolbarButton(Control c) const
{
    // value() gives null for a control with no button, such as FuncSeparators.
    return m_buttons.value(c);
}

void CWndMain::retranslateWorkspace()
{
    struct Label
    {
        Control c;
        const char *text;
    };
    // Two blank lines leave room for the icon the style sheet puts above the text.
    static const Label labels[] = {
        {Control::Connect, QT_TR_NOOP("\n\nConnect\nDevice")},
        {Control::Disconnect, QT_TR_NOOP("\n\nDisconnect\nDevice")},
        {Control::YuAn, QT_TR_NOOP("\n\nSelect\nPlan")},
        {Control::SaveAs, QT_TR_NOOP("\n\nSave\nPlan")},
        {Control::Change, QT_TR_NOOP("\n\nDelete\nPlan")},
        {Control::Cyclic, QT_TR_NOOP("\n\nPolling\nPlan")},
        {Control::Commun, QT_TR_NOOP("\n\nComm\nSetting")},
        {Control::MixWall, QT_TR_NOOP("\n\nSplice\nSetting")},
        {Control::Matrix, QT_TR_NOOP("\n\nMatrix\nSetting")},
        {Control::OpenScreen, QT_TR_NOOP("\n\nOpen\nScreen")},
        {Control::CloseScreen, QT_TR_NOOP("\n\nClose\nScreen")},
        {Control::ClockScreen, QT_TR_NOOP("\n\nTiming\nScreen")},
        {Control::IDSetScreen, QT_TR_NOOP("\n\nID\nSetting")},
        {Control::Advance, QT_TR_NOOP("\n\nAdvance\nSetting")},
        {Control::ScreenText, QT_TR_NOOP("\n\nScreen\nSubtitle")},
        {Control::ScreenPic, QT_TR_NOOP("\n\nImage\nAdjust")},
        {Control::FrameSetScreens, QT_TR_NOOP("\n\nFrame\nEffect")},
        {Control::FrameSetProcessor, QT_TR_NOOP("\n\nFrame\nEffect")},
        {Control::Help, QT_TR_NOOP("\n\nHelp\nText")},
        {Control::Iot, QT_TR_NOOP("\n\nIntelligent\nControl")},
        {Control::Download, QT_TR_NOOP("\n\nScreen\nSync")},
        {Control::ClearScreen, QT_TR_NOOP("\n\nScreen\nClear")},
        {Control::WndSelect, QT_TR_NOOP("\n\nSelect\nWindows")},
    };
    // Every control in this table is in the toolbar order, so each lookup finds a button.
    for (const Label &l : labels) {
        QPushButton *b = m_buttons.value(l.c);
        b->setText(tr(l.text));
        // simplified() folds the line breaks: "\n\nConnect\nDevice" becomes "Connect Device" as
        // the accessible name.
        b->setAccessibleName(b->text().simplified());
    }
    // These three labels come from direct tr calls outside the table, so each is set again on
    // every retranslation.
    m_buttons[Control::User]->setText(tr("\n\nUser\nManage"));
    m_buttons[Control::AutoTest]->setText(tr("\n\nCommand\nTest"));
    m_buttons[Control::UnderMachine]->setText(tr("\n\nProcessor\nSetting"));
    for (Control c : {Control::User, Control::AutoTest, Control::UnderMachine})
        m_buttons[c]->setAccessibleName(m_buttons[c]->text().simplified());

    // retranslateLook runs after the console, because it copies the console log's scroll bar style
    // onto the source trees.
    m_console->Retranslate();
    retranslateLook();
}

// ---- connecting -------------------------------------------------------------------------------

void CWndMain::SlotBtnConnectClicked()
{
    m_engine->Controller()->Connect();
}

void CWndMain::SlotBtnDisconnectClicked()
{
    m_engine->Controller()->Disconnect();
}

void CWndMain::onConnected()
{
    setWallEnabled(true);
    // Any transport the link controller reports other than TCP is treated as serial.
    const MainWindowRules::Transport transport =
        m_engine->Controller()->GetTransport() == CLinkController::Transport::Tcp
            ? MainWindowRules::Transport::Tcp
            : MainWindowRules::Transport::Serial;
    // The connected state depends on the transport, on whether the frame is in super mode, and on
    // the configured language.
    m_toolbar.Connected(transport, CMainFrame::Instance()->IsSuper(), CLocalConfig::Instance()->IsEnglish());
    applyToolbar();
    // Outside processor mode the link is confirmed as soon as it is open.
    if (m_mode != CMainFrame::ModeProcessor)
        setLinkDownLook(false);
    emit SigLinkStateChanged(true);
}

void CWndMain::onDisconnected()
{
    // A deliberate disconnect drops the link-down look set by onLost. The wall is disabled and the
    // toolbar goes back to its disconnected state.
    setLinkDownLook(false);
    setWallEnabled(false);
    m_toolbar.Disconnected();
    applyToolbar();
    // The buttons the unlock showed are gone with the link; the help menu offers it again.
    CMainFrame::Instance()->SetMaintenanceUnlocked(false);
    emit SigLinkStateChanged(false);
}

void CWndMain::onLost()
{
    // The picture stays, greyed, until the link is back; the toolbar keeps Disconnect so the
    // operator can stop the attempts.
    setWallEnabled(false);
    // The toolbar state is not changed here, unlike onDisconnected.
    setLinkDownLook(true);
    emit SigLinkStateChanged(false);
}

void CWndMain::onProcessorConfirmed(bool reconnected)
{
    // A first confirmation (reconnected false) changes nothing here; only a reconnection clears
    // the look set by onLost.
    if (reconnected)
        setLinkDownLook(false);
}

bool CWndMain::IsConnected() const
{
    // The null check covers calls made before buildWorkspace has created the engine.
    return m_engine && m_engine->IsConnected();
}

// ---- replies ----------------------------------------------------------------------------------

void CWndMain::SlotOutputCmdPrint(const QString &str)
{
    m_console->Append(str);
}

void CWndMain::SlotRecvResponse(const QString &strRsp)
{
    // Replies are parsed and dispatched by the engine; the window only passes the text on.
    m_engine->Dispatch(strRsp);
}

// ---- console ----------------------------------------------------------------------------------

void CWndMain::SlotBtnCmdSendClicked()
{
    m_console->Send();
}

void CWndMain::SlotBtnHexChangeClicked()
{
    m_console->ToggleHex();
}

bool CWndMain::IsHexMode() const
{
    return m_console->IsHexMode();
}

QPlainTextEdit *CWndMain::CommandLog() const
{
    return m_console->Log();
}

QLineEdit *CWndMain::CommandLine() const
{
    return m_console->CommandLine();
}

QLabel *CWndMain::StatusLine() const
{
    return m_console->StatusLine();
}

void CWndMain::SetTrafficShown(bool on)
{
    m_console->SetTrafficShown(on);
}

bool CWndMain::IsTrafficShown() const
{
    return m_console->IsTrafficShown();
}

bool CWndMain::SaveCommandLog(const QString &path, QString *error) const
{
    return m_console->Save(path, error);
}

// ---- buttons ----------------------------------------------------------------------------------

void CWndMain::SlotBtnCommunicationClicked()
{
    // The device mode (1 for processor, 0 otherwise) is set before Fill, and the dialog is
    // refilled each time it opens.
    m_wndCommunSet->SetDeviceMode(m_mode == CMainFrame::ModeProcessor ? 1 : 0);
    m_wndCommunSet->Fill();
    m_wndCommunSet->show();
    m_wndCommunSet->raise();
}

void CWndMain::SlotCommunSetConfirm()
{
    // The address and the port apply at the next connection; the pause between commands at once.
    m_link->RefreshGap();
}

void CWndMain::SlotBtnSyncClicked()
{
    m_engine->Sync();
}

void CWndMain::SlotBtnClearScreenClicked()
{
    m_engine->ClearScreen();
}

void CWndMain::SlotBtnOpenScreenClicked()
{
    switchScreens(true);
}

void CWndMain::SlotBtnCloseScreenClicked()
{
    switchScreens(false);
}

void CWndMain::switchScreens(bool on)
{
    // The Open and Close buttons always switch the main wall. The IoT panel chooses the wall
    // itself.
    GridActions::WallScreenPower(m_engine, on, CLocalConfig::WallMain, this, CWallEngine::Actor::Operator);
}

void CWndMain::screenMaintenanceClicked(Control c)
{
    // Whether a maintenance control works depends on the configured screen factory. An unsupported
    // one shows a message naming the screen protocol and opens nothing.
    const QString factory = CProtocolMgr::Instance()->GetScreenFactory();
    if (!MainWindowRules::IsSupported(c, factory)) {
        ShowLucencyMsg(
            MainWindowRules::NotSupportedMessage(c, CLocalConfig::Instance()->GetScreenProtocolName()), this,
            5);
        return;
    }
    if (c == Control::FrameSetScreens)
        m_wall->OpenFrameSet();
    emit SigScreenMaintenance(c);
}

// ---- help menu --------------------------------------------------------------------------------

void CWndMain::SlotBtnHelpClicked()
{
    QMenu *menu = BuildHelpMenu();
    menu->popup(QCursor::pos());
}

QMenu *CWndMain::BuildHelpMenu()
{
    // Rebuilt at every opening, so the entries match the current mode, link and unlock state. The
    // previous menu is deleted first; deleting null does nothing.
    delete m_helpMenu;
    m_helpMenu = new QMenu(this);
    connect(m_helpMenu, &QMenu::triggered, this, &CWndMain::SlotMenuHelpClick);
    const bool processor = m_mode == CMainFrame::ModeProcessor;
    for (MainWindowRules::HelpEntry e : MainWindowRules::HelpMenu(
             processor, IsConnected(), CMainFrame::Instance()->IsMaintenanceUnlocked())) {
        if (e == MainWindowRules::HelpEntry::Separator) {
            m_helpMenu->addSeparator();
            continue;
        }
        // An entry whose window is not part of this console yet is left out.
        if (e == MainWindowRules::HelpEntry::BoardVersion && !m_targets.contains(Control::UnderMachine))
            continue;
        QAction *a = m_helpMenu->addAction(MainWindowRules::HelpEntryText(e));
        // The entry is stored as an int in the action's data; SlotMenuHelpClick casts it back to
        // choose the case.
        a->setData(static_cast<int>(e));
    }
    return m_helpMenu;
}

void CWndMain::SlotMenuHelpClick(QAction *action)
{
    using H = MainWindowRules::HelpEntry;
    CLocalConfig *cfg = CLocalConfig::Instance();
    switch (static_cast<H>(action->data().toInt())) {
    case H::UserManual:
        // A configured readme text is shown first, then the manual is opened either way.
        if (!cfg->GetReadme().isEmpty())
            ShowLucencyMsg(cfg->GetReadme(), this, 10);
        OpenManual();
        break;
    case H::OpenLogFolder: OpenLogFolder(); break;
    case H::BoardVersion: emit SigShowBoardVersion(); break;
    case H::FactoryReset:
        // When askBeforeLoss returns false, the break leaves before anything is sent.
        if (!askBeforeLoss(tr("Factory data reset returns the processor to its factory settings and "
                              "erases the names of its 16 stored plans. Continue?")))
            break;
        m_engine->FactoryReset();
        ShowLucencyMsg(tr("The device restarts in 5 seconds with its factory settings"), this, 5);
        break;
    case H::ResetRemarks:
        if (!askBeforeLoss(tr("This erases the remark of every signal source. Continue?")))
            break;
        m_engine->ResetRemarks();
        break;
    case H::AllowMaintenance:
        m_wndAdvancePwd->Fill();
        m_wndAdvancePwd->show();
        m_wndAdvancePwd->raise();
        break;
    case H::Language: SwitchLanguage(); break;
    case H::Version:
        ShowLucencyMsg(
            tr("Version: %1\nBuilt: %2").arg(QStringLiteral(WALL_VERSION), QStringLiteral(__DATE__)), this,
            5);
        break;
    case H::Separator: break;
    }
}

void CWndMain::SwitchLanguage()
{
    CLocalConfig *cfg = CLocalConfig::Instance();
    // Flips the setting: from English it stores 0, from any other language it stores 1.
    cfg->SetLanguage(cfg->IsEnglish() ? 0 : 1);
    // Every open window re-sets its texts on the LanguageChange this posts.
    Language::Apply(Language::ConfiguredLocale());
    // The workspace labels are set again explicitly, on top of the LanguageChange handling.
    retranslateWorkspace();
}

void CWndMain::SlotAdvancePwdConfirm()
{
    // The frame's flag is set first, then the toolbar state, then applyToolbar shows the unlocked
    // buttons.
    CMainFrame::Instance()->SetMaintenanceUnlocked(true);
    m_toolbar.MaintenanceUnlocked();
    applyToolbar();
}

void CWndMain::SlotShowClockSet()
{
    m_toolbar.ShowClockSet();
    applyToolbar();
}

// ---- window events ----------------------------------------------------------------------------

void CWndMain::resizeEvent(QResizeEvent *event)
{
    // The base handler runs first. Only processor mode lays out the canvas and restarts the sync
    // timer.
    CMovableWidget::resizeEvent(event);
    if (m_mode == CMainFrame::ModeProcessor) {
        relayoutCanvas();
        m_resizeSyncTimer->start();
    }
}
