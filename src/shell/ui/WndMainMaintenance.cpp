// The main window's processor maintenance, EDID actions, command test and control panel.
#include "shell/ui/WndMain.h"

#include "engine/WallEngine.h"

#include "autotest/ui/WndAutoTest.h"
#include "config/LocalConfig.h"
#include "iot/ui/WndIot.h"
#include "link/CommunProc.h"
#include "processor/ui/ProcessorController.h"
#include "screens/ScreenPower.h"
#include "shell/ui/LucencyMsg.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/WndAdvancePwd.h"
#include "sources/ui/EdidController.h"
#include "sources/ui/UserTree.h"
#include "wall/ui/MixGrid.h"

#include <QPushButton>

void CWndMain::buildMaintenance()
{
    m_processor = new CProcessorController(m_engine, this);
    m_wndAutoTest = new CWndAutoTest(m_link, QString(), this);
    connect(this, &CWndMain::SigShowBoardVersion, m_processor, &CProcessorController::OpenCardVersions);
    connect(m_buttons[Control::UnderMachine], &QPushButton::clicked, this,
            &CWndMain::SlotBtnUnderMachineClicked);
    connect(m_buttons[Control::FrameSetProcessor], &QPushButton::clicked, this,
            &CWndMain::SlotBtnProcessorFrameSetClicked);
    connect(m_buttons[Control::AutoTest], &QPushButton::clicked, this, &CWndMain::SlotBtnAutoTestClicked);
    for (Control c : {Control::UnderMachine, Control::FrameSetProcessor, Control::AutoTest})
        m_targets.insert(c);

    // EDID: the processor tree's menu entries, offered while maintenance is unlocked.
    m_edid = new CEdidController(m_link, this, this);
    connect(m_processorTree, &CUserTree::SigReplaceEDID, m_edid, &CEdidController::SlotReplaceEDID);
    connect(m_processorTree, &CUserTree::SigUploadEDID, m_edid, &CEdidController::SlotUploadEDID);
    connect(m_processorTree, &CUserTree::SigDeleteEDID, m_edid, &CEdidController::SlotDeleteEDID);
    connect(m_processorTree, &CUserTree::SigRestoreEDID, m_edid, &CEdidController::SlotRestoreEDID);
    connect(m_processorTree, &CUserTree::SigRestoreAllEDID, m_edid, &CEdidController::SlotRestoreAllEDID);
    connect(m_wndAdvancePwd, &CWndAdvancePwd::SigConfirm, this,
            [this] { m_processorTree->SetEdidAllowed(CMainFrame::Instance()->IsMaintenanceUnlocked()); });
    connect(this, &CWndMain::SigLinkStateChanged, this, [this](bool connected) {
        if (!connected)
            m_processorTree->SetEdidAllowed(CMainFrame::Instance()->IsMaintenanceUnlocked());
    });
}

void CWndMain::SlotBtnUnderMachineClicked()
{
    m_processor->OpenSetup();
}

void CWndMain::SlotBtnProcessorFrameSetClicked()
{
    m_processor->OpenFrameEffect();
}

CWndUnderMachineSet *CWndMain::UnderMachineDialog() const
{
    return m_processor->SetupDialog();
}

CWndCardVersion *CWndMain::CardVersionDialog() const
{
    return m_processor->CardVersionDialog();
}

CWndProcessorFrameEffect *CWndMain::ProcessorFrameEffectDialog() const
{
    return m_processor->FrameEffectDialog();
}

void CWndMain::SlotBtnAutoTestClicked()
{
    m_wndAutoTest->show();
    m_wndAutoTest->raise();
}

void CWndMain::SlotBtnIotClicked()
{
    CWndIot *panel = CMainFrame::Instance()->GetWndIot();
    // Connected once: the panel is made once and lives as long as the frame.
    if (!panel->property("wired").toBool()) {
        panel->setProperty("wired", true);
        connect(panel, &CWndIot::SigScreenPower, this, &CWndMain::SlotIotScreenPower);
        connect(panel, &CWndIot::SigClosed, this, [this] {
            show();
            raise();
        });
    }
    panel->show();
    panel->raise();
    hide();
}

void CWndMain::SlotIotScreenPower(int wall, bool on)
{
    if (wall < 0 || wall > 2)
        return;
    CWndIot *panel = CMainFrame::Instance()->GetWndIot();
    if (!IsConnected()) {
        panel->SetScreenPowerShown(wall, !on);
        ShowLucencyMsg(tr("Please connect the device first！"), panel, 2);
        return;
    }
    // In the control system a wall is switched at its grid's size; a wall that is not set up has
    // none, and its tile says so instead of pretending. The settings decide, not whether the
    // grid is on screen: this panel hides the main window.
    if (m_mode != CMainFrame::ModeProcessor && !ScreenPower::IsSetUp(wall, *CLocalConfig::Instance())) {
        panel->SetScreenPowerShown(wall, !on);
        ShowLucencyMsg(tr("This wall is not set up."), panel, 2);
        return;
    }
    GridActions::WallScreenPower(m_engine, on, wall, panel, CWallEngine::Actor::Operator);
}
