// The main window's plan buttons, forwarded to the plan controller.
#include "shell/ui/WndMain.h"

#include "engine/WallEngine.h"
#include "plans/ui/PlanController.h"
#include "shell/ui/MainFrame.h"

#include <QPlainTextEdit>
#include <QPushButton>

void CWndMain::buildPlans()
{
    // The host bundles what the plan controller reads from this window. Mode and main grid are
    // lambdas, so the controller sees the window's current mode and grid at each call, not the
    // values at build time. Processor mode maps to 1 and every other mode to 0.
    CPlanController::Host host;
    host.engine = m_engine;
    host.window = this;
    host.mode = [this] { return m_mode == CMainFrame::ModeProcessor ? 1 : 0; };
    host.mainGrid = [this] { return m_grids[0]; };
    host.recallButton = m_buttons[Control::YuAn];
    host.log = [this](const QString &line) { SlotOutputCmdPrint(line); };
    m_plans = new CPlanController(host);

    // The recall button is both handed to the controller through the host and wired here, so a
    // click opens the recall menu directly on the controller.
    connect(m_buttons[Control::YuAn], &QPushButton::clicked, m_plans, &CPlanController::OpenRecallMenu);
    connect(m_buttons[Control::SaveAs], &QPushButton::clicked, m_plans, &CPlanController::OpenSave);
    connect(m_buttons[Control::Change], &QPushButton::clicked, m_plans, &CPlanController::OpenDelete);
    connect(m_buttons[Control::Cyclic], &QPushButton::clicked, m_plans, &CPlanController::OpenPolling);
    // Registering these four controls in m_targets lets applyToolbar show their buttons; without
    // it hasTarget reports false and they stay hidden.
    for (Control c : {Control::YuAn, Control::SaveAs, Control::Change, Control::Cyclic})
        m_targets.insert(c);
}

CWndYuanSet *CWndMain::YuanSetDialog() const
{
    return m_plans->SetDialog();
}

CWndYuanCyclic *CWndMain::YuanCyclicDialog() const
{
    return m_plans->PollingDialog();
}

CPlanCore *CWndMain::PlanCore() const
{
    // Read straight from the engine rather than through the plan controller.
    return m_engine->Plans();
}

QMenu *CWndMain::BuildPlanMenu()
{
    return m_plans->BuildPlanMenu();
}

void CWndMain::SetPlanTickerFactory(std::function<std::unique_ptr<CPlanTicker>()> factory)
{
    m_plans->SetTickerFactory(std::move(factory));
}

void CWndMain::SlotBtnYuAnClicked()
{
    m_plans->OpenRecallMenu();
}

void CWndMain::SlotMenuYuanClick(QAction *pAc)
{
    m_plans->Recall(pAc);
}

void CWndMain::SlotBtnSaveAsClicked()
{
    m_plans->OpenSave();
}

void CWndMain::SlotBtnChangeClicked()
{
    m_plans->OpenDelete();
}

void CWndMain::SlotBtnCyclicClicked()
{
    m_plans->OpenPolling();
}
