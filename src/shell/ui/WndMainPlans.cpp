// The main window's plan buttons: recall menu, save and delete dialog, polling dialog.
#include "shell/ui/WndMain.h"

#include "engine/SchedulerTicker.h"
#include "engine/WallEngine.h"

#include "config/LocalConfig.h"
#include "link/CommunProc.h"
#include "link/ProcessorProtocol.h"
#include "plans/PlanCore.h"
#include "plans/PlanNames.h"
#include "plans/ui/WndYuanCyclic.h"
#include "plans/ui/WndYuanSet.h"
#include "protocols/ProtocolLink.h"
#include "protocols/ProtocolMgr.h"
#include "shell/ui/LucencyMsg.h"
#include "shell/ui/MainFrame.h"
#include "wall/ui/MixCanvas.h"
#include "wall/ui/MixGrid.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

namespace {
// The recall menu opens this far below the plan button.
constexpr int kPlanMenuGap = 10;
} // namespace

void CWndMain::buildPlans()
{
    CPlanCore::Outlets out;
    out.sendCmd = [this](const QString &cmd) { m_link->SendCmd(cmd); };
    out.sender = ProtocolLink::Instance();
    out.screenFactory = [] { return CProtocolMgr::Instance()->GetScreenFactory(); };
    out.link = m_link;
    m_planCore = std::make_shared<CPlanCore>(out);

    m_wndYuanSet = new CWndYuanSet;
    connect(m_wndYuanSet, &CWndYuanSet::SigConfirm, this, &CWndMain::SlotYuanConfirm);

    connect(m_buttons[Control::YuAn], &QPushButton::clicked, this, &CWndMain::SlotBtnYuAnClicked);
    connect(m_buttons[Control::SaveAs], &QPushButton::clicked, this, &CWndMain::SlotBtnSaveAsClicked);
    connect(m_buttons[Control::Change], &QPushButton::clicked, this, &CWndMain::SlotBtnChangeClicked);
    connect(m_buttons[Control::Cyclic], &QPushButton::clicked, this, &CWndMain::SlotBtnCyclicClicked);
    for (Control c : {Control::YuAn, Control::SaveAs, Control::Change, Control::Cyclic})
        m_targets.insert(c);
}

QMenu *CWndMain::BuildPlanMenu()
{
    delete m_planMenu;
    m_planMenu = nullptr;
    const QMap<int, QString> names = Plans::Names(m_mode);
    const QList<int> planSlots = Plans::NamedSlots(names);
    if (planSlots.isEmpty()) {
        ShowLucencyMsg(tr("The plan is not currently configured！"), this, 3);
        return nullptr;
    }
    m_planMenu = new QMenu(this);
    connect(m_planMenu, &QMenu::triggered, this, &CWndMain::SlotMenuYuanClick);
    for (int slot : planSlots)
        m_planMenu->addAction(names.value(slot))->setData(slot);
    return m_planMenu;
}

void CWndMain::SlotBtnYuAnClicked()
{
    QMenu *menu = BuildPlanMenu();
    if (!menu)
        return;
    QPushButton *b = m_buttons[Control::YuAn];
    menu->popup(b->mapToGlobal(QPoint(0, b->height() + kPlanMenuGap)));
}

void CWndMain::SlotMenuYuanClick(QAction *pAc)
{
    const int slot = pAc->data().toInt();
    const CPlanCore::Result r = m_planCore->Recall(m_mode, slot, [this] { m_engine->ForgetWindows(); });
    reportPlanResult(slot, static_cast<int>(r.outcome), r.detail);
}

void CWndMain::SlotBtnSaveAsClicked()
{
    const std::optional<int> slot = Plans::LowestFreeSlot(Plans::Names(m_mode));
    if (!slot) {
        ShowLucencyMsg(tr("The plan exceeded the upper limit by 16"), this, 1);
        return;
    }
    m_wndYuanSet->OpenSave(m_mode, *slot, Plans::ProposedName(*slot, CLocalConfig::Instance()->IsEnglish()));
}

void CWndMain::SlotYuanConfirm(int iNo)
{
    CPlanCore::Wall wall;
    const Grid::GridModel grid = m_grids[0]->Model();
    wall.areas = grid.Areas();
    wall.rows = grid.Rows();
    wall.cols = grid.Columns();
    const CPlanCore::Result r = m_planCore->Save(m_mode, iNo, wall);
    reportPlanResult(iNo, static_cast<int>(r.outcome), r.detail);
}

void CWndMain::SlotBtnChangeClicked()
{
    if (Plans::NamedSlots(Plans::Names(m_mode)).isEmpty()) {
        ShowLucencyMsg(tr("The plan is not currently configured！"), this, 3);
        return;
    }
    m_wndYuanSet->OpenDelete(m_mode);
}

void CWndMain::reportPlanResult(int slot, int outcome, const QString &detail)
{
    using O = CPlanCore::Outcome;
    QString text;
    switch (static_cast<O>(outcome)) {
    case O::Done:
    case O::BadSlot: return;
    case O::FileWriteFailed: text = tr("The layout of plan %1 could not be saved").arg(slot); break;
    case O::FileMissing:
    case O::FileUnreadable:
        text = tr("The layout of plan %1 cannot be read; only the matrix was recalled").arg(slot);
        break;
    case O::Refused: text = detail; break;
    }
    const QString line = text == detail ? text : QStringLiteral("%1 (%2)").arg(text, detail);
    qCWarning(lcPlans).noquote() << line;
    SlotOutputCmdPrint(line);
    // A refused job is toasted once, by the link controller that refused it.
    if (static_cast<O>(outcome) != O::Refused)
        ShowLucencyMsg(text, this, 3);
}

void CWndMain::SlotBtnCyclicClicked()
{
    if (Plans::NamedSlots(Plans::Names(m_mode)).isEmpty()) {
        ShowLucencyMsg(tr("The plan is not currently configured"), this, 3);
        return;
    }
    if (m_wndYuanCyclic)
        return;
    auto *dlg = new CWndYuanCyclic(
        m_mode, m_planCore.get(),
        m_planTickerFactory ? m_planTickerFactory() : std::make_unique<CSchedulerTicker>(), this);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    connect(dlg, &QDialog::finished, this, &CWndMain::afterPolling);
    connect(dlg, &QObject::destroyed, this, [this] { m_wndYuanCyclic = nullptr; });
    m_wndYuanCyclic = dlg;
    dlg->open();
}

void CWndMain::afterPolling()
{
    if (m_mode != CMainFrame::ModeProcessor)
        return;
    // The processor's wall is whatever the loop left: read it back.
    m_engine->Sync();
}
