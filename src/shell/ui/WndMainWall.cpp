// The main window's wall pictures, source trees and the dialogs that configure them.
#include "shell/ui/WndMain.h"

#include "engine/WallEngine.h"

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
    // Source trees: the matrix inputs (control system) and the processor's cards.
    m_matrixTree = new CUserTree(CUserTree::MatrixTree, this);
    m_matrixTree->BuildDefaultTree();
    fillMatrixTree();
    m_processorTree = new CUserTree(CUserTree::ProcessorTree, this);
    m_processorTree->BuildDefaultTree();
    m_treeStack->addWidget(m_matrixTree);
    m_treeStack->addWidget(m_processorTree);
    for (CUserTree *tree : {m_matrixTree, m_processorTree}) {
        connect(tree, &CUserTree::SigConfigMainScreen, this, &CWndMain::SlotConfigMainScreen);
        connect(tree, &CUserTree::SigConfigLeftScreen, this, &CWndMain::SlotConfigLeftScreen);
        connect(tree, &CUserTree::SigConfigRightScreen, this, &CWndMain::SlotConfigRightScreen);
        connect(tree, &CUserTree::SigConfigSingleMainScreen, this, &CWndMain::SlotConfigSingleMainScreen);
        connect(tree, &CUserTree::SigConfigRemark, this, &CWndMain::SlotConfigRemark);
    }
    connect(m_processorTree, &CUserTree::SigRefreshList, this, [this] { m_engine->RefreshCards(); });

    // Wall pictures: the processor canvas, and the three screen grids of the control system.
    m_canvas = new CMixCanvas(this);
    m_canvas->SetLink(m_link);
    connect(m_canvas, &CMixCanvas::SigWndSwitchSignal, this, &CWndMain::SlotWndSwitchSignal);
    m_gridPage = new QWidget(this);
    auto *grids = new QHBoxLayout(m_gridPage);
    grids->setContentsMargins(0, 0, 0, 0);
    for (CMixGrid *&g : m_grids) {
        g = new CMixGrid(m_gridPage);
        grids->addWidget(g, g == m_grids[0] ? 3 : 1);
    }
    m_canvasFrame = new CWallFrame(m_canvas, this);
    m_wallStack->addWidget(m_gridPage);
    m_wallStack->addWidget(m_canvasFrame);
    GridActions::ApplyWallSettings(m_grids[0], m_grids[1], m_grids[2]);

    // Dialogs, created once.
    m_wndMixSet = new CWndMixSet;
    connect(m_wndMixSet, &CCommonDialog::SigConfirm, this, &CWndMain::SlotMixSetConfirm);
    m_wndMatrixSet = new CWndMatrixSet;
    m_wndMatrixSet->SetLink(m_link);
    m_wndMatrixSet->SetScreenPicVisible([this] { return m_buttons[Control::ScreenPic]->isVisibleTo(this); });
    connect(m_wndMatrixSet, &CCommonDialog::SigConfirm, this, &CWndMain::SlotMatrixSetConfirm);
    m_wndFrameSet = new CWndFrameSet;
    m_wndFrameSet->SetGrid(m_grids[0]);
    connect(m_wndFrameSet, &CWndFrameSet::SigClose, this, &CWndMain::SlotWndFrameSetClose);
    m_wndSetRemark = new CWndSetRemark;
    connect(m_wndSetRemark, &CWndSetRemark::SigConfirm, this, &CWndMain::SlotRemarkConfirm);
    m_wndSignalSwitch = new CWndSignalSwitch;
    connect(m_wndSignalSwitch, &CCommonDialog::SigConfirm, this, &CWndMain::SlotSignalSwitchConfirm);

    connect(m_buttons[Control::MixWall], &QPushButton::clicked, this, &CWndMain::SlotBtnMixWallClicked);
    connect(m_buttons[Control::Matrix], &QPushButton::clicked, this, &CWndMain::SlotBtnMatrixClicked);
    connect(m_buttons[Control::WndSelect], &QPushButton::clicked, this, &CWndMain::SlotBtnWndSelectClicked);
    for (Control c : {Control::MixWall, Control::Matrix, Control::WndSelect, Control::FrameSetScreens})
        m_targets.insert(c);
    applyModeToWall();
}

void CWndMain::applyModeToWall()
{
    if (!m_canvas)
        return;
    const bool processor = m_mode == CMainFrame::ModeProcessor;
    m_treeStack->setCurrentWidget(processor ? m_processorTree : m_matrixTree);
    m_wallStack->setCurrentWidget(processor ? static_cast<QWidget *>(m_canvasFrame) : m_gridPage);
    if (processor)
        relayoutCanvas();
}

void CWndMain::relayoutCanvas()
{
    if (!m_canvas)
        return;
    const CLocalConfig *cfg = CLocalConfig::Instance();
    m_canvasFrame->SetAspect(QSize(cfg->GetScreenWidth() * cfg->GetWallCol(CLocalConfig::WallMain),
                                   cfg->GetScreenHeight() * cfg->GetWallRow(CLocalConfig::WallMain)));
    m_canvas->ReLayout();
}

void CWndMain::setWallEnabled(bool on)
{
    // The wall pictures and the tree menus take gestures only while a device is connected.
    m_canvas->SetDropEnabled(on);
    for (CMixGrid *g : m_grids)
        g->SetEnabled(on);
    m_matrixTree->SetMenuEnabled(on);
    m_processorTree->SetMenuEnabled(on);
}

bool CWndMain::requireConnected()
{
    if (IsConnected())
        return true;
    ShowLucencyMsg(tr("Please connect the device first！"), this, 1);
    return false;
}

void CWndMain::SlotConfigMainScreen(const QString &uri)
{
    if (requireConnected())
        m_grids[0]->FullScreen(uri);
}

void CWndMain::SlotConfigLeftScreen(const QString &uri)
{
    if (requireConnected())
        m_grids[1]->FullScreen(uri);
}

void CWndMain::SlotConfigRightScreen(const QString &uri)
{
    if (requireConnected())
        m_grids[2]->FullScreen(uri);
}

void CWndMain::SlotConfigSingleMainScreen(const QString &uri)
{
    if (requireConnected())
        m_grids[0]->SingleScreens(uri);
}

void CWndMain::SlotConfigRemark(const QString &uri)
{
    m_wndSetRemark->OpenFor(uri);
}

void CWndMain::SlotRemarkConfirm(const QString &uri, const QString &remark)
{
    CLocalConfig::Instance()->SetRemark(uri, remark);
    m_matrixTree->SetRemark(uri, remark);
    m_processorTree->SetRemark(uri, remark);
}

void CWndMain::SlotWndSwitchSignal(int window, int pid)
{
    m_wndSignalSwitch->SetData(window, QString::number(pid), m_processorTree->Sources());
    m_wndSignalSwitch->show();
    m_wndSignalSwitch->raise();
}

void CWndMain::SlotSignalSwitchConfirm()
{
    const QString pid = m_wndSignalSwitch->ChosenPid();
    if (pid.isEmpty())
        return;
    const PP::Built cmd = PP::Switch(m_wndSignalSwitch->WindowNumber(), pid);
    if (!cmd.ok()) {
        ShowLucencyMsg(cmd.error, this, 3);
        return;
    }
    m_link->SendCmd(cmd.text);
    if (const auto src = m_processorTree->FindSource(pid))
        m_canvas->UpdateWindowSource(m_wndSignalSwitch->WindowNumber().toInt(), pid, src->cardId,
                                     QString::number(src->inputType),
                                     CLocalConfig::Instance()->GetRemark(src->id));
}

void CWndMain::SlotBtnMixWallClicked()
{
    m_wndMixSet->Refresh();
    m_wndMixSet->show();
    m_wndMixSet->raise();
}

void CWndMain::SlotMixSetConfirm()
{
    if (m_mode == CMainFrame::ModeProcessor) {
        // A new screen size alone changes no grid, but the next window's coordinates use it.
        relayoutCanvas();
        if (!m_wndMixSet->IsChanged())
            return;
        m_canvas->RemoveAllWindows();
        GridActions::SendProcessorWall(m_link);
        return;
    }
    GridActions::ApplyWallSettings(m_grids[0], m_grids[1], m_grids[2]);
    GridActions::ConfirmFirstMatrixProtocol(m_wndMatrixSet);
}

void CWndMain::SlotBtnMatrixClicked()
{
    m_wndMatrixSet->Refresh();
    m_wndMatrixSet->show();
    m_wndMatrixSet->raise();
}

void CWndMain::SlotMatrixSetConfirm()
{
    MatrixInputs::Store(m_wndMatrixSet->Settings(), CLocalConfig::Instance());
    fillMatrixTree();
}

void CWndMain::fillMatrixTree()
{
    MatrixInputs::Fill(m_matrixTree->Model(), CLocalConfig::Instance());
    for (const char *id : {"ID_SIGNAL", "ID_HDMI", "ID_DVI", "ID_VGA"})
        m_matrixTree->Expand(QLatin1String(id));
}

QMenu *CWndMain::BuildWindowMenu()
{
    delete m_windowMenu;
    m_windowMenu = nullptr;
    const QMap<int, CMixItem *> table = m_canvas->GetWindowTable();
    QList<CMixItem *> items;
    for (CMixItem *item : table)
        if (item)
            items << item;
    if (items.isEmpty()) {
        ShowLucencyMsg(tr("Currently no window！"), this, 3);
        return nullptr;
    }
    m_windowMenu = new QMenu(this);
    connect(m_windowMenu, &QMenu::triggered, this, &CWndMain::SlotMenuSelectWndClick);
    for (CMixItem *item : items) {
        const Wall::WindowRecord &r = item->Record();
        QString text = QStringLiteral("编号:%1\t%2").arg(QString::number(r.number), r.displayName);
        if (!r.remark.isEmpty())
            text += QStringLiteral(" (%1)").arg(r.remark);
        m_windowMenu->addAction(text)->setData(r.number);
    }
    return m_windowMenu;
}

void CWndMain::SlotBtnWndSelectClicked()
{
    if (QMenu *menu = BuildWindowMenu())
        menu->popup(QCursor::pos());
}

void CWndMain::SlotMenuSelectWndClick(QAction *action)
{
    m_canvas->SelectWindow(action->data().toInt());
}

void CWndMain::SlotWndFrameSetClose()
{
    m_grids[0]->SetConfigureMode(false);
}
