/*
 * Links the main window's plan buttons to the plan names, the plan core and the plan dialogs. The
 * recall menu is rebuilt from the named slots on each open, and each entry carries its slot, which
 * Recall reads back. Saving goes through the save dialog at the lowest free slot, whose
 * confirmation calls Save with the main grid's areas. At most one polling dialog exists at a time.
 * report turns a core outcome into a log line and, unless the link already reported it, a message
 * over the window.
 */
#include "plans/ui/PlanController.h"

#include "config/LocalConfig.h"
#include "engine/SchedulerTicker.h"
#include "engine/WallEngine.h"
#include "plans/PlanCore.h"
#include "plans/PlanNames.h"
#include "plans/ui/WndYuanCyclic.h"
#include "plans/ui/WndYuanSet.h"
#include "shell/ui/LucencyMsg.h"
#include "wall/ui/MixGrid.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

namespace {
// The recall menu opens this far below the plan button.
constexpr int kPlanMenuGap = 10;
} // namespace

CPlanController::CPlanController(Host host)
    : QObject(host.window), m_host(std::move(host)), m_wndYuanSet(new CWndYuanSet(m_host.window))
{
    // The dialog's confirmation carries the chosen slot.
    connect(m_wndYuanSet, &CWndYuanSet::SigConfirm, this, &CPlanController::Save);
}

QMenu *CPlanController::BuildPlanMenu()
{
    // The previous menu and its connection go away first, so only one menu lives at a time.
    delete m_planMenu;
    m_planMenu = nullptr;
    const QMap<int, QString> names = Plans::Names(m_host.mode());
    const QList<int> planSlots = Plans::NamedSlots(names);
    if (planSlots.isEmpty()) {
        ShowLucencyMsg(tr("The plan is not currently configured！"), m_host.window, 3);
        return nullptr;
    }
    m_planMenu = new QMenu(m_host.window);
    connect(m_planMenu, &QMenu::triggered, this, &CPlanController::Recall);
    for (int slot : planSlots)
        m_planMenu->addAction(Plans::ShownAsTyped(names.value(slot)))->setData(slot);
    return m_planMenu;
}

void CPlanController::OpenRecallMenu()
{
    QMenu *menu = BuildPlanMenu();
    if (!menu)
        return;
    QPushButton *b = m_host.recallButton;
    // Without a recall button the menu opens at the cursor.
    menu->popup(b ? b->mapToGlobal(QPoint(0, b->height() + kPlanMenuGap)) : QCursor::pos());
}

void CPlanController::Recall(QAction *action)
{
    const int slot = action->data().toInt();
    CWallEngine *engine = m_host.engine;
    const CPlanCore::Result r =
        engine->Plans()->Recall(m_host.mode(), slot, [engine] { engine->ForgetWindows(); });
    report(slot, static_cast<int>(r.outcome), r.detail);
}

void CPlanController::OpenSave()
{
    const int mode = m_host.mode();
    const std::optional<int> slot = Plans::LowestFreeSlot(Plans::Names(mode));
    // All sixteen slots are named: a message is shown and no dialog opens.
    if (!slot) {
        ShowLucencyMsg(tr("The plan exceeded the upper limit by 16"), m_host.window, 1);
        return;
    }
    m_wndYuanSet->OpenSave(mode, *slot, Plans::ProposedName(*slot, CLocalConfig::Instance()->IsEnglish()));
}

void CPlanController::Save(int slot)
{
    CPlanCore::Wall wall;
    // Without a main grid the wall is saved as default-constructed.
    if (CMixGrid *main = m_host.mainGrid ? m_host.mainGrid() : nullptr) {
        const Grid::GridModel grid = main->Model();
        wall.areas = grid.Areas();
        wall.rows = grid.Rows();
        wall.cols = grid.Columns();
    }
    const CPlanCore::Result r = m_host.engine->Plans()->Save(m_host.mode(), slot, wall);
    report(slot, static_cast<int>(r.outcome), r.detail);
}

void CPlanController::OpenDelete()
{
    const int mode = m_host.mode();
    if (Plans::NamedSlots(Plans::Names(mode)).isEmpty()) {
        ShowLucencyMsg(tr("The plan is not currently configured！"), m_host.window, 3);
        return;
    }
    m_wndYuanSet->OpenDelete(mode);
}

void CPlanController::report(int slot, int outcome, const QString &detail)
{
    using O = CPlanCore::Outcome;
    QString text;
    switch (static_cast<O>(outcome)) {
    case O::Done:
    // A recall or save that succeeded, or a bad slot, reports nothing.
    case O::BadSlot: return;
    case O::FileWriteFailed: text = tr("The layout of plan %1 could not be saved").arg(slot); break;
    case O::FileMissing:
    case O::FileUnreadable:
        text = tr("The layout of plan %1 cannot be read; only the matrix was recalled").arg(slot);
        break;
    case O::Refused: text = detail; break;
    }
    // A refusal's text is its detail, so it is not repeated; a missing file with detail "x" gives
    // "The layout of plan 3 cannot be read; only the matrix was recalled (x)".
    const QString line = text == detail ? text : QStringLiteral("%1 (%2)").arg(text, detail);
    qCWarning(lcPlans).noquote() << line;
    if (m_host.log)
        m_host.log(line);
    // A refused job is toasted once, by the link controller that refused it.
    if (static_cast<O>(outcome) != O::Refused)
        ShowLucencyMsg(text, m_host.window, 3);
}

void CPlanController::OpenPolling()
{
    const int mode = m_host.mode();
    if (Plans::NamedSlots(Plans::Names(mode)).isEmpty()) {
        ShowLucencyMsg(tr("The plan is not currently configured"), m_host.window, 3);
        return;
    }
    // A second open while the dialog exists does nothing; the destroyed handler clears the pointer
    // once the dialog deletes itself on close.
    if (m_wndYuanCyclic)
        return;
    auto *dlg = new CWndYuanCyclic(mode, m_host.engine->Plans(),
                                   m_tickerFactory ? m_tickerFactory() : std::make_unique<CSchedulerTicker>(),
                                   m_host.window);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    connect(dlg, &QDialog::finished, this, &CPlanController::afterPolling);
    connect(dlg, &QObject::destroyed, this, [this] { m_wndYuanCyclic = nullptr; });
    m_wndYuanCyclic = dlg;
    dlg->open();
}

void CPlanController::afterPolling()
{
    // The processor's wall is whatever its loop left: read it back.
    if (m_host.mode() == 1)
        m_host.engine->Sync();
}
