#pragma once

#include "link/ProcessorProtocol.h"
#include "shell/MainWindowRules.h"
#include "shell/ui/MovableWidget.h"

#include <QElapsedTimer>
#include <QMap>
#include <QSet>

#include <functional>
#include <memory>

class CCommunProc;
class CWallEngine;
class CWallController;
class CConsolePane;
class CPlanController;
class CProcessorController;
class CEdidController;
class CLinkSupervisor;
class CTrafficLog;
class CWndAutoTest;
class CWndCardVersion;
class CWndProcessorFrameEffect;
class CWndUnderMachineSet;
class CMixCanvas;
class CMixGrid;
class CProcessorLinkUp;
class CUserTree;
class CWndFrameSet;
class CWndMatrixSet;
class CWndMixSet;
class CWndSetRemark;
class CWndSignalSwitch;
class CWndAdvancePwd;
class CWndCommunSet;
class CPlanCore;
class CPlanTicker;
class CWndYuanCyclic;
class CWndYuanSet;
class CScreenController;
class CWndUserManage;
class CWallFrame;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTimer;
class QVBoxLayout;

// The operator's workspace after login: a frameless, resizable window with its own title bar
// (logo, title, minimise, maximise/restore, quit) over a body that holds the toolbar, source
// trees, wall picture and console. Painted with the skin's "bkmain.png".
class CWndMain : public CMovableWidget
{
    Q_OBJECT
public:
    explicit CWndMain(QWidget *parent = nullptr);

    // Rights of the logged-in operator: admin opens the console tools, super the factory
    // entries. Kept for the controls that depend on them.
    void ApplyRights(bool admin, bool super);
    // Device mode of the run (0 control system, 1 processor terminal); sets the title prefix.
    void ApplyMode(int mode);

    bool HasAdminRights() const { return m_admin; }
    bool HasSuperRights() const { return m_super; }
    int Mode() const { return m_mode; }
    QString TitleText() const;

    // The area below the title bar; the workspace is built into it.
    QWidget *Body() const { return m_body; }

    using Control = MainWindowRules::Control;
    QPushButton *ToolbarButton(Control c) const;
    // Declares that the window behind a toolbar button is part of the console; until then
    // the button stays hidden whatever the rules say.
    void RegisterTarget(Control c)
    {
        m_targets.insert(c);
        applyToolbar();
    }
    bool IsConnected() const;
    bool IsHexMode() const;
    QPlainTextEdit *CommandLog() const;
    QLineEdit *CommandLine() const;
    QLabel *StatusLine() const;
    // The console pane: log, command line, status line.
    CConsolePane *Console() const { return m_console; }
    QStackedWidget *WallArea() const { return m_wallStack; }
    QStackedWidget *TreeArea() const { return m_treeStack; }
    CProcessorLinkUp *LinkUp() const;
    // The wall's behaviour: link, replies, state and operations. The window shows it.
    CWallEngine *Engine() const { return m_engine; }
    CWndCommunSet *CommunSetDialog() const { return m_wndCommunSet; }
    CWndAdvancePwd *AdvancePwdDialog() const { return m_wndAdvancePwd; }
    QList<ProcessorProtocol::InputCardRecord> Cards() const;
    CMixCanvas *Canvas() const { return m_canvas; }
    CMixGrid *Grid(int wall) const { return m_grids[wall]; }
    CUserTree *MatrixTree() const { return m_matrixTree; }
    CUserTree *ProcessorTree() const { return m_processorTree; }
    CWndMixSet *MixSetDialog() const;
    CWndMatrixSet *MatrixSetDialog() const;
    // The wall pictures, source trees and their dialogs.
    CWallController *Wall() const { return m_wall; }
    // The window menu as it would pop up now; null (and the toast) with no window.
    QMenu *BuildWindowMenu();
    // The help menu as it would pop up now (rebuilt at every click).
    QMenu *BuildHelpMenu();
    void SwitchLanguage();
    // Screen maintenance: the weekly timer and the screen dialogs.
    CScreenController *Screens() const { return m_screens; }

    // Trust no input: entries that erase data ask first (a message box unless replaced).
    void SetLossQuestion(std::function<bool(const QString &)> ask) { m_askLoss = std::move(ask); }

    // ---- Link supervision: states, automatic reconnection, dropped items, traffic log ----
    CLinkSupervisor *Supervisor() const;
    // The link went down without the operator asking and a reconnection is under way.
    bool IsReconnecting() const;
    // The warning shown while commands were dropped and none has been sent since; empty if none.
    QString DropWarning() const;
    // Writes the log pane to path; false with error set when it cannot.
    bool SaveCommandLog(const QString &path, QString *error = nullptr) const;
    // Whether the log pane shows the traffic lines (administrators only).
    void SetTrafficShown(bool on);
    bool IsTrafficShown() const;
    // ---- end of link supervision ----

    // Install and diagnosis (WndMainInstall.cpp): the help menu's manual and log folder.
    // Opens the manual of the mode and language, or toasts that it is missing; returns the path.
    QString OpenManual();
    // Opens the data folder's Log/ in the file manager; returns its path.
    QString OpenLogFolder();

public slots:
    void SlotBtnConnectClicked();
    void SlotBtnCloseClicked();
    void SlotBtnMinClicked();
    void SlotBtnMaxClicked();
    void SlotBtnRestoreClicked();
    void SlotBtnCmdSendClicked();
    void SlotBtnHexChangeClicked();
    void SlotBtnDisconnectClicked();
    void SlotBtnCommunicationClicked();
    void SlotBtnUserClicked();
    void SlotBtnOpenScreenClicked();
    void SlotBtnCloseScreenClicked();
    void SlotBtnHelpClicked();
    void SlotBtnIotClicked();
    void SlotBtnSyncClicked();
    void SlotBtnClearScreenClicked();
    void SlotBtnMixWallClicked();
    void SlotBtnMatrixClicked();
    void SlotBtnWndSelectClicked();
    void SlotConfigMainScreen(const QString &uri);
    void SlotShowClockSet();
    void SlotAdvancePwdConfirm();
    void SlotCommunSetConfirm();
    void SlotMenuHelpClick(QAction *action);
    void SlotOutputCmdPrint(const QString &str);
    // A reply as if it had come from the link: the engine dispatches it.
    void SlotRecvResponse(const QString &strRsp);

    // ---- Plans: the plan controller's (WndMainPlans.cpp forwards) ----
public slots:
    void SlotBtnYuAnClicked();
    void SlotMenuYuanClick(QAction *pAc);
    void SlotBtnSaveAsClicked();
    void SlotBtnChangeClicked();
    void SlotBtnCyclicClicked();

public:
    CPlanController *Plans() const { return m_plans; }
    CWndYuanSet *YuanSetDialog() const;
    // The polling dialog while it is open, else null.
    CWndYuanCyclic *YuanCyclicDialog() const;
    CPlanCore *PlanCore() const;
    // The recall menu as it would pop up now; null (and the toast) with no named plan.
    QMenu *BuildPlanMenu();
    // Where the polling dialog gets its timer (tests tick it by hand).
    void SetPlanTickerFactory(std::function<std::unique_ptr<CPlanTicker>()> factory);

private:
    void buildPlans();
    CPlanController *m_plans = nullptr;
    // ---- end of Plans ----

signals:
    void SigLinkStateChanged(bool connected);
    void SigShowBoardVersion();
    // A supported screen-maintenance button was pressed.
    void SigScreenMaintenance(MainWindowRules::Control button);

    // ---- Processor maintenance, EDID, command test, control panel (WndMainMaintenance.cpp) ----
public:
    CWndUnderMachineSet *UnderMachineDialog() const;
    CWndCardVersion *CardVersionDialog() const;
    CWndProcessorFrameEffect *ProcessorFrameEffectDialog() const;
    CWndAutoTest *AutoTestDialog() const { return m_wndAutoTest; }
    CEdidController *EdidController() const { return m_edid; }
public slots:
    void SlotBtnUnderMachineClicked();
    void SlotBtnProcessorFrameSetClicked();
    void SlotBtnAutoTestClicked();
    // A screen-power tile of the control panel: wall 0 main, 1 left, 2 right.
    void SlotIotScreenPower(int wall, bool on);

private:
    void buildMaintenance();
    CProcessorController *m_processor = nullptr;
    CWndAutoTest *m_wndAutoTest = nullptr;
    CEdidController *m_edid = nullptr;
    // ---- end of processor maintenance ----

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void retranslateUi();
    void updateTitle();
    void updateWindowButtons();

    void buildWorkspace();
    void retranslateWorkspace();
    void applyToolbar();
    bool hasTarget(Control c) const;
    void onConnected();
    void onDisconnected();
    void onLost();
    void onProcessorConfirmed(bool reconnected);
    void showToast(const QString &text, int seconds, bool sticky);
    void switchScreens(bool on);
    void screenMaintenanceClicked(Control c);
    void setWallEnabled(bool on);
    void buildWall();
    void applyModeToWall();
    void relayoutCanvas();

    // Link supervision (WndMainLink.cpp).
    void buildLinkSupervision();
    void buildEngineViews();

    void setLinkDownLook(bool down);

    CWallEngine *m_engine = nullptr;
    CCommunProc *m_link = nullptr;
    MainWindowRules::ToolbarState m_toolbar {false};
    QMap<Control, QPushButton *> m_buttons;
    QSet<Control> m_targets;
    QLabel *m_funcSeparators[2] = {nullptr, nullptr};
    CConsolePane *m_console = nullptr;
    QStackedWidget *m_wallStack = nullptr;
    QStackedWidget *m_treeStack = nullptr;
    QMenu *m_helpMenu = nullptr;
    QTimer *m_resizeSyncTimer = nullptr;
    CWndCommunSet *m_wndCommunSet = nullptr;
    CWndAdvancePwd *m_wndAdvancePwd = nullptr;
    CScreenController *m_screens = nullptr; // screen maintenance
    CWallController *m_wall = nullptr;
    CUserTree *m_matrixTree = nullptr;
    CUserTree *m_processorTree = nullptr;
    CMixCanvas *m_canvas = nullptr;
    CMixGrid *m_grids[3] = {nullptr, nullptr, nullptr};

    QLabel *m_labLogo;
    QLabel *m_labTitle;
    QPushButton *m_btnMin;
    QPushButton *m_btnMax;
    QPushButton *m_btnRestore;
    QPushButton *m_btnQuit;
    QWidget *m_body;
    bool m_admin = false;
    bool m_super = false;
    int m_mode = -1; // no mode applied yet: the title of construction

    // Trust no input.
    bool askBeforeLoss(const QString &question);
    std::function<bool(const QString &)> m_askLoss;

    // Presentation and user management (WndMainLook.cpp).
public:
    CWndUserManage *UserManage() const { return m_wndUserManage; }

private:
    void retranslateLook();
    CWndUserManage *m_wndUserManage = nullptr;
};
