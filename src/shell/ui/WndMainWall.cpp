// The main window's wall pictures, source trees and the dialogs that configure them.
#include "shell/ui/WndMain.h"

#include "engine/WallEngine.h"
#include "wall/ui/WallController.h"

#include "config/LocalConfig.h"
#include "link/CommunProc.h"
#include "protocols/ui/WndMatrixSet.h"
#include "shell/ui/LucencyMsg.h"
#include "shell/ui/MainFrame.h"
#include "sources/MatrixInputs.h"
#include "sources/ui/UserTree.h"
#include "sources/ui/WndSetRemark.h"
#include "wall/ui/MixCanvas.h"
#include "wall/ui/MixGrid.h"
#include "wall/ui/MixItem.h"
#include "wall/ui/WallFrame.h"
#include "wall/ui/WndFrameSet.h"
#include "wall/ui/WndMixSet.h"
#include "wall/ui/WndSignalSwitch.h"

#include <QAction>
#include <QCursor>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace PP = ProcessorProtocol;

void CWndMain::buildWall()
{
    // The wall controller owns the trees, the canvas and the three grids; the window keeps plain
    // pointers to them and puts them into its two stacks, which buildWorkspace creates before
    // calling this.
    m_wall = new CWallController(m_engine, this);
    m_matrixTree = m_wall->MatrixTree();
    m_processorTree = m_wall->ProcessorTree();
    m_canvas = m_wall->Canvas();
    for (int i = 0; i < 3; ++i)
        m_grids[i] = m_wall->Grid(i);
    // Each stack holds one page per mode: matrix tree and grid page for the other modes, processor
    // tree and canvas frame for processor mode. applyModeToWall chooses between them.
    m_treeStack->addWidget(m_matrixTree);
    m_treeStack->addWidget(m_processorTree);
    m_wallStack->addWidget(m_wall->GridPage());
    m_wallStack->addWidget(m_wall->CanvasFrame());
    // A lambda, so the controller asks about the button's visibility each time, after applyToolbar
    // may have changed it.
    m_wall->SetScreenPicVisible([this] { return m_buttons[Control::ScreenPic]->isVisibleTo(this); });

    connect(m_buttons[Control::MixWall], &QPushButton::clicked, this, &CWndMain::SlotBtnMixWallClicked);
    connect(m_buttons[Control::Matrix], &QPushButton::clicked, this, &CWndMain::SlotBtnMatrixClicked);
    connect(m_buttons[Control::WndSelect], &QPushButton::clicked, this, &CWndMain::SlotBtnWndSelectClicked);
    // FrameSetScreens is registered here, but its click is wired in buildWorkspace to
    // screenMaintenanceClicked.
    for (Control c : {Control::MixWall, Control::Matrix, Control::WndSelect, Control::FrameSetScreens})
        m_targets.insert(c);
    // Run once here so both stacks show the pages for the current mode from the start.
    applyModeToWall();
}

void CWndMain::applyModeToWall()
{
    // Returns early when buildWall has not run yet.
    if (!m_wall)
        return;
    const bool processor = m_mode == CMainFrame::ModeProcessor;
    m_treeStack->setCurrentWidget(processor ? m_processorTree : m_matrixTree);
    // The cast gives both branches of the conditional one pointer type.
    m_wallStack->setCurrentWidget(processor ? static_cast<QWidget *>(m_wall->CanvasFrame())
                                            : m_wall->GridPage());
    m_wall->SetProcessorMode(processor);
}

void CWndMain::relayoutCanvas()
{
    if (m_wall)
        m_wall->Relayout();
}

void CWndMain::setWallEnabled(bool on)
{
    // Unlike relayoutCanvas, m_wall is not checked here, so this expects buildWall to have run.
    m_wall->SetEnabled(on);
}

CWndMixSet *CWndMain::MixSetDialog() const
{
    return m_wall->MixSetDialog();
}

CWndMatrixSet *CWndMain::MatrixSetDialog() const
{
    return m_wall->MatrixSetDialog();
}

void CWndMain::SlotConfigMainScreen(const QString &uri)
{
    m_wall->SlotConfigMainScreen(uri);
}

void CWndMain::SlotBtnMixWallClicked()
{
    m_wall->OpenMixSet();
}

void CWndMain::SlotBtnMatrixClicked()
{
    m_wall->OpenMatrixSet();
}

QMenu *CWndMain::BuildWindowMenu()
{
    return m_wall->BuildWindowMenu();
}

void CWndMain::SlotBtnWndSelectClicked()
{
    m_wall->OpenWindowMenu();
}
