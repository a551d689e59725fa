/*
 * Builds the wall part of the main window and wires it together: the matrix and processor source
 * trees, the processor canvas in its frame, the three control-system grids (main, left, right) and
 * the setup dialogs, all parented to the host. Source-tree gestures reach the grids only while the
 * link is connected, the canvas reports its windows to the engine, and the engine's cards, windows
 * and layout changes come back to the tree and the canvas. m_processor decides what confirming the
 * wall setup does: relayout and engine setup in processor mode, grid resizing and the matrix
 * protocol otherwise.
 */
#include "wall/ui/WallController.h"

#include "config/LocalConfig.h"
#include "engine/WallEngine.h"
#include "link/ProcessorProtocol.h"
#include "protocols/ui/WndMatrixSet.h"
#include "shell/ui/LucencyMsg.h"
#include "sources/MatrixInputs.h"
#include "sources/ui/UserTree.h"
#include "sources/ui/WndSetRemark.h"
#include "wall/ui/MixCanvas.h"
#include "wall/ui/MixGrid.h"
#include "wall/ui/MixItem.h"
#include "wall/ui/WallFrame.h"
#include "wall/ui/WallReplies.h"
#include "wall/ui/WndFrameSet.h"
#include "wall/ui/WndMixSet.h"
#include "wall/ui/WndSignalSwitch.h"

#include <QAction>
#include <QCursor>
#include <QHBoxLayout>
#include <QMenu>

namespace PP = ProcessorProtocol;

CWallController::CWallController(CWallEngine *engine, QWidget *host)
    : QObject(host), m_engine(engine), m_host(host)
{
    // Source trees: the matrix inputs (control system) and the processor's cards.
    m_matrixTree = new CUserTree(CUserTree::MatrixTree, host);
    // The default tree is built first; fillMatrixTree() then fills its model from the stored
    // matrix settings and expands the signal and family nodes.
    m_matrixTree->BuildDefaultTree();
    fillMatrixTree();
    m_processorTree = new CUserTree(CUserTree::ProcessorTree, host);
    m_processorTree->BuildDefaultTree();
    // Both trees feed the same slots, so a gesture from either tree reaches the same grids and
    // remark dialog.
    for (CUserTree *tree : {m_matrixTree, m_processorTree}) {
        connect(tree, &CUserTree::SigConfigMainScreen, this, &CWallController::SlotConfigMainScreen);
        connect(tree, &CUserTree::SigConfigLeftScreen, this, &CWallController::SlotConfigLeftScreen);
        connect(tree, &CUserTree::SigConfigRightScreen, this, &CWallController::SlotConfigRightScreen);
        connect(tree, &CUserTree::SigConfigSingleMainScreen, this,
                &CWallController::SlotConfigSingleMainScreen);
        connect(tree, &CUserTree::SigConfigRemark, this, &CWallController::SlotConfigRemark);
    }
    // The engine is the context object, so this connection ends when the engine is destroyed.
    connect(m_processorTree, &CUserTree::SigRefreshList, m_engine, [this] { m_engine->RefreshCards(); });

    // Wall pictures: the processor canvas, and the three screen grids of the control system.
    m_canvas = new CMixCanvas(host);
    m_canvas->SetLink(m_engine->Link());
    // A gesture's commands go out as one job, and the engine keeps the windows it left.
    m_canvas->SetCommandSink([this](const QStringList &commands) { m_engine->SendWindowCommands(commands); });
    // On every change the whole window list is sent, not a difference: each record becomes number,
    // pid, x, y, width and height on the wall.
    connect(m_canvas, &CMixCanvas::SigWindowsChanged, this, [this] {
        QList<PP::WinSyncRecord> windows;
        for (const Wall::WindowRecord &r : m_canvas->Model().Windows())
            windows.append(
                {r.number, r.pid, r.wallRect.x(), r.wallRect.y(), r.wallRect.width(), r.wallRect.height()});
        m_engine->ReportWindows(windows);
    });
    connect(m_canvas, &CMixCanvas::SigWndSwitchSignal, this, &CWallController::SlotWndSwitchSignal);
    m_gridPage = new QWidget(host);
    auto *grids = new QHBoxLayout(m_gridPage);
    grids->setContentsMargins(0, 0, 0, 0);
    // The loop takes a reference so that each new grid is stored in m_grids. The main grid gets
    // stretch 3 and the side grids 1, so with all three shown on 1000 pixels the split is about
    // 600, 200 and 200.
    for (CMixGrid *&g : m_grids) {
        g = new CMixGrid(m_gridPage);
        grids->addWidget(g, g == m_grids[0] ? 3 : 1);
    }
    m_canvasFrame = new CWallFrame(m_canvas, host);
    // Run only once all three grids exist; it shows, sizes and clears each grid from the stored
    // wall settings.
    GridActions::ApplyWallSettings(m_grids[0], m_grids[1], m_grids[2]);

    // Dialogs, created once, owned by the host.
    m_wndMixSet = new CWndMixSet(host);
    connect(m_wndMixSet, &CCommonDialog::SigConfirm, this, &CWallController::SlotMixSetConfirm);
    m_wndMatrixSet = new CWndMatrixSet(host);
    m_wndMatrixSet->SetLink(m_engine->Link());
    connect(m_wndMatrixSet, &CCommonDialog::SigConfirm, this, &CWallController::SlotMatrixSetConfirm);
    m_wndFrameSet = new CWndFrameSet(host);
    // The frame dialog works on the main grid, which OpenFrameSet() and SlotWndFrameSetClose()
    // switch into and out of configure mode.
    m_wndFrameSet->SetGrid(m_grids[0]);
    connect(m_wndFrameSet, &CWndFrameSet::SigClose, this, &CWallController::SlotWndFrameSetClose);
    m_wndSetRemark = new CWndSetRemark(host);
    connect(m_wndSetRemark, &CWndSetRemark::SigConfirm, this, &CWallController::SlotRemarkConfirm);
    m_wndSignalSwitch = new CWndSignalSwitch(host);
    connect(m_wndSignalSwitch, &CCommonDialog::SigConfirm, this, &CWallController::SlotSignalSwitchConfirm);

    // The engine's state drawn: the processor's cards in the tree, its windows on the canvas,
    // the wall's size on the picture.
    connect(m_engine, &CWallEngine::SigCardAdded, this,
            [this](const PP::InputCardRecord &card) { ShowCard(card, m_processorTree, m_canvas); });
    connect(m_engine, &CWallEngine::SigCardsCleared, this, [this] { m_processorTree->ClearCards(); });
    connect(m_engine, &CWallEngine::SigWindowSynced, this,
            [this](const PP::WinSyncRecord &window) { ShowWindow(window, m_processorTree, m_canvas); });
    connect(m_engine, &CWallEngine::SigWindowsCleared, this, [this] { m_canvas->RemoveAllWindows(); });
    // A relayout follows both a wall-size change in the engine and a confirmed processor on the
    // link.
    connect(m_engine, &CWallEngine::SigWallLayoutChanged, this, &CWallController::Relayout);
    connect(m_engine->Controller(), &CLinkController::SigProcessorConfirmed, this,
            &CWallController::Relayout);
}

void CWallController::SetScreenPicVisible(std::function<bool()> visible)
{
    m_wndMatrixSet->SetScreenPicVisible(std::move(visible));
}

void CWallController::SetProcessorMode(bool processor)
{
    m_processor = processor;
    // Only entering processor mode relays the canvas; leaving it changes nothing here.
    if (processor)
        Relayout();
}

void CWallController::Relayout()
{
    const CLocalConfig *cfg = CLocalConfig::Instance();
    // The frame takes the aspect of the whole main wall: 1920 by 1080 screens in 3 columns and 2
    // rows give 5760 by 2160, which is 8 to 3.
    m_canvasFrame->SetAspect(QSize(cfg->GetScreenWidth() * cfg->GetWallCol(CLocalConfig::WallMain),
                                   cfg->GetScreenHeight() * cfg->GetWallRow(CLocalConfig::WallMain)));
    m_canvas->ReLayout();
    emit SigLayoutChanged();
}

void CWallController::SetEnabled(bool on)
{
    m_canvas->SetDropEnabled(on);
    for (CMixGrid *g : m_grids)
        g->SetEnabled(on);
    m_matrixTree->SetMenuEnabled(on);
    m_processorTree->SetMenuEnabled(on);
}

bool CWallController::requireConnected()
{
    // Shows the toast and returns false when not connected, so each caller simply skips its
    // action.
    if (m_engine->IsConnected())
        return true;
    ShowLucencyMsg(tr("Please connect the device first！"), m_host, 1);
    return false;
}

// ---- source tree gestures -----------------------------------------------------------------------

void CWallController::SlotConfigMainScreen(const QString &uri)
{
    if (requireConnected())
        m_grids[0]->FullScreen(uri);
}

void CWallController::SlotConfigLeftScreen(const QString &uri)
{
    if (requireConnected())
        m_grids[1]->FullScreen(uri);
}

void CWallController::SlotConfigRightScreen(const QString &uri)
{
    if (requireConnected())
        m_grids[2]->FullScreen(uri);
}

void CWallController::SlotConfigSingleMainScreen(const QString &uri)
{
    if (requireConnected())
        m_grids[0]->SingleScreens(uri);
}

void CWallController::SlotConfigRemark(const QString &uri)
{
    // No connection check: remarks are stored locally in the configuration.
    m_wndSetRemark->OpenFor(uri);
}

void CWallController::SlotRemarkConfirm(const QString &uri, const QString &remark)
{
    // Stored first, then shown in both trees, so a source keeps the same remark in each.
    CLocalConfig::Instance()->SetRemark(uri, remark);
    m_matrixTree->SetRemark(uri, remark);
    m_processorTree->SetRemark(uri, remark);
}

void CWallController::SlotWndSwitchSignal(int window, int pid)
{
    // The pid is passed as text along with the processor tree's sources; the dialog is non-modal,
    // and its confirm arrives in SlotSignalSwitchConfirm().
    m_wndSignalSwitch->SetData(window, QString::number(pid), m_processorTree->Sources());
    m_wndSignalSwitch->show();
    m_wndSignalSwitch->raise();
}

void CWallController::SlotSignalSwitchConfirm()
{
    const QString pid = m_wndSignalSwitch->ChosenPid();
    // No chosen pid means nothing is sent.
    if (pid.isEmpty())
        return;
    const QString error = m_engine->SwitchSignal(m_wndSignalSwitch->WindowNumber(), pid);
    // On an engine error the toast shows it and the canvas keeps the old source.
    if (!error.isEmpty()) {
        ShowLucencyMsg(error, m_host, 3);
        return;
    }
    // The canvas tile is updated only when the pid is found in the processor tree; WindowNumber()
    // is text, hence toInt().
    if (const auto src = m_processorTree->FindSource(pid))
        m_canvas->UpdateWindowSource(m_wndSignalSwitch->WindowNumber().toInt(), pid, src->cardId,
                                     QString::number(src->inputType),
                                     CLocalConfig::Instance()->GetRemark(src->id));
}

// ---- wall and matrix setup ----------------------------------------------------------------------

void CWallController::OpenMixSet()
{
    m_wndMixSet->Refresh();
    m_wndMixSet->show();
    m_wndMixSet->raise();
}

void CWallController::SlotMixSetConfirm()
{
    // In processor mode the grids are left alone.
    if (m_processor) {
        // A new screen size alone changes no grid, but the next window's coordinates use it.
        Relayout();
        if (!m_wndMixSet->IsChanged())
            return;
        // Runs only when the dialog reports a change to the main group.
        m_engine->SetupProcessorWall();
        return;
    }
    GridActions::ApplyWallSettings(m_grids[0], m_grids[1], m_grids[2]);
    // In the control system the grids are reapplied first, then the first matrix protocol is
    // confirmed when the loaded protocol calls for it.
    GridActions::ConfirmFirstMatrixProtocol(m_wndMatrixSet);
}

void CWallController::OpenMatrixSet()
{
    m_wndMatrixSet->Refresh();
    m_wndMatrixSet->show();
    m_wndMatrixSet->raise();
}

void CWallController::SlotMatrixSetConfirm()
{
    // Stored before the tree is refilled, since fillMatrixTree() reads the configuration.
    MatrixInputs::Store(m_wndMatrixSet->Settings(), CLocalConfig::Instance());
    fillMatrixTree();
}

void CWallController::fillMatrixTree()
{
    MatrixInputs::Fill(m_matrixTree->Model(), CLocalConfig::Instance());
    for (const char *id : {"ID_SIGNAL", "ID_HDMI", "ID_DVI", "ID_VGA"})
        m_matrixTree->Expand(QLatin1String(id));
}

// ---- windows ------------------------------------------------------------------------------------

QMenu *CWallController::BuildWindowMenu()
{
    // The previous menu is deleted on each call, so at most one window menu exists at a time.
    delete m_windowMenu;
    m_windowMenu = nullptr;
    QList<CMixItem *> items;
    // Empty entries in the canvas table are skipped; with no window left, a toast is shown and
    // null is returned.
    for (CMixItem *item : m_canvas->GetWindowTable())
        if (item)
            items << item;
    if (items.isEmpty()) {
        ShowLucencyMsg(tr("Currently no window！"), m_host, 3);
        return nullptr;
    }
    m_windowMenu = new QMenu(m_host);
    // Each action carries its window number in data(), which the canvas uses to select that
    // window.
    connect(m_windowMenu, &QMenu::triggered, this,
            [this](QAction *action) { m_canvas->SelectWindow(action->data().toInt()); });
    for (CMixItem *item : items) {
        const Wall::WindowRecord &r = item->Record();
        // In a menu action's text, the part after the tab is right-aligned like a shortcut, so the
        // display name lines up in a column.
        QString text = tr("No. %1\t%2").arg(QString::number(r.number), r.displayName);
        if (!r.remark.isEmpty())
            text += QStringLiteral(" (%1)").arg(r.remark);
        m_windowMenu->addAction(text)->setData(r.number);
    }
    return m_windowMenu;
}

void CWallController::OpenWindowMenu()
{
    if (QMenu *menu = BuildWindowMenu())
        menu->popup(QCursor::pos());
}

void CWallController::OpenFrameSet()
{
    // Configure mode is switched on before the dialog shows; SlotWndFrameSetClose() switches it
    // off again.
    m_grids[0]->SetConfigureMode(true);
    m_wndFrameSet->show();
    m_wndFrameSet->raise();
}

void CWallController::SlotWndFrameSetClose()
{
    m_grids[0]->SetConfigureMode(false);
}
