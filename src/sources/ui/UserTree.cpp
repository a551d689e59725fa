/*
 * A QTreeView over a CContactModel that handles the mouse itself. A left press selects and
 * remembers the row, then toggles a group near its arrow or reports the group otherwise. A move
 * past the drag distance starts a drag of a leaf, built by SourceDrag. Right-click fills one
 * context menu to suit the tree kind and the row: matrix leaves get note and wall actions,
 * processor rows get refresh, note and EDID submenus. Each menu's triggered signal goes to its own
 * slot, which turns the choice into a signal about the row FillMenu recorded. Most editing methods
 * forward to the model by row id.
 */
#include "sources/ui/UserTree.h"

#include "config/LocalConfig.h"
#include "sources/ContactModel.h"
#include "sources/EdidStore.h"
#include "sources/SourceDrag.h"
#include "sources/ui/TreeItemDelegate.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

CUserTree::CUserTree(Kind kind, QWidget *parent)
    : QTreeView(parent), m_kind(kind), m_model(new CContactModel(this)),
      m_delegate(new CTreeItemDelegate(kind == ProcessorTree, this)), m_menu(new QMenu(this)),
      m_menuEdid(new QMenu(this)), m_menuAllEdid(new QMenu(this)), m_menuDelEdid(new QMenu(this))
{
    setObjectName(QStringLiteral("MainUserTree"));
    setFixedWidth(260);
    setHeaderHidden(true);
    setModel(m_model);
    setItemDelegate(m_delegate);
    // The delegate indents by level and draws the expand arrows itself.
    setIndentation(0);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Both trees use the same root name, so the accessible name is what tells a screen reader
    // which tree this is.
    setAccessibleName(accessibleTreeName());
    // Each menu has its own slot, and each slot tells its menu's actions from others by their
    // parent.
    connect(m_menu, &QMenu::triggered, this, &CUserTree::SlotMenuClick);
    connect(m_menuEdid, &QMenu::triggered, this, &CUserTree::SlotMenuEDIDClick);
    connect(m_menuAllEdid, &QMenu::triggered, this, &CUserTree::SlotMenuAllEDIDClick);
    connect(m_menuDelEdid, &QMenu::triggered, this, &CUserTree::SlotMenuDelEDIDClick);
    // The tree is never empty: the root, and for a matrix tree its categories, exist from
    // construction.
    BuildDefaultTree();
}

QString CUserTree::rootName() const
{
    return tr("Signal Source");
}

QString CUserTree::accessibleTreeName() const
{
    // Both trees share their root's name; the two kinds are told apart here.
    return m_kind == ProcessorTree ? tr("Processor signal sources") : tr("Matrix signal sources");
}

void CUserTree::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Only the root's shown name changes; its id stays, so lookups by id still work.
        SetName(SourceTree::RootId(), rootName());
        setAccessibleName(accessibleTreeName());
    }
    QTreeView::changeEvent(event);
}

void CUserTree::BuildDefaultTree()
{
    if (m_kind == ProcessorTree)
        m_model->BuildProcessorDefault(rootName());
    else
        m_model->BuildMatrixDefault(rootName());
    // The pressed row is a copy from the old tree; dropping it keeps a later move from dragging a
    // row the rebuilt tree no longer holds.
    m_pressed.reset();
}

bool CUserTree::AddCard(const ProcessorProtocol::InputCardRecord &card)
{
    const CLocalConfig *cfg = CLocalConfig::Instance();
    // Notes are read from the settings at the moment the card is added; later changes need
    // SetRemark.
    const bool ok = m_model->AddProcessorCard(card, [cfg](const QString &id) { return cfg->GetRemark(id); });
    // The root is expanded so the new ports show at once.
    Expand(SourceTree::RootId());
    return ok;
}

void CUserTree::ClearCards()
{
    // Rebuilding the default tree removes every card, and the root also takes the current
    // language's name.
    BuildDefaultTree();
}

bool CUserTree::ReplaceChildren(const QString &groupId, const QList<CONTACT_ITEM_ST> &rows)
{
    return m_model->ReplaceChildren(groupId, rows);
}

bool CUserTree::RemoveChildren(const QString &groupId)
{
    return m_model->RemoveChildren(groupId);
}

bool CUserTree::SetRemark(const QString &id, const QString &text)
{
    return m_model->SetRemark(id, text);
}

bool CUserTree::SetName(const QString &id, const QString &text)
{
    return m_model->SetName(id, text);
}

void CUserTree::Expand(const QString &id)
{
    const QModelIndex i = m_model->IndexOf(id);
    if (i.isValid())
        expand(i);
}

void CUserTree::Select(const QString &id)
{
    const QModelIndex i = m_model->IndexOf(id);
    if (i.isValid())
        setCurrentIndex(i);
}

std::optional<CONTACT_ITEM_ST> CUserTree::Find(const QString &id) const
{
    return m_model->Find(id);
}

std::optional<CONTACT_ITEM_ST> CUserTree::FindSource(const QString &pid) const
{
    return m_model->Find(SourceTree::ProcessorLeafId(pid));
}

QList<CONTACT_ITEM_ST> CUserTree::Sources() const
{
    return m_model->Leaves();
}

QMimeData *CUserTree::MimeDataFor(const QString &id) const
{
    const auto row = m_model->Find(id);
    // Unknown ids and groups both give null, since only leaves can be dragged.
    if (!row || row->isGroup)
        return nullptr;
    return SourceDrag::Build(*row);
}

void CUserTree::mousePressEvent(QMouseEvent *event)
{
    // Other buttons keep the view's default handling; left presses skip it, so selection and
    // expansion come only from the code below.
    if (event->button() != Qt::LeftButton) {
        QTreeView::mousePressEvent(event);
        return;
    }
    const QModelIndex i = indexAt(event->position().toPoint());
    // A press outside every row clears the selection and forgets the pressed row, so the next move
    // starts no drag.
    if (!i.isValid()) {
        clearSelection();
        m_pressed.reset();
        return;
    }
    setCurrentIndex(i);
    const CONTACT_ITEM_ST r = m_model->Record(i);
    // A copy of the row is kept; the drag is built from it, not from the model.
    m_pressed = r;
    m_pressPos = event->position().toPoint();
    if (r.isGroup) {
        // The toggle zone holds the delegate's expand arrow.
        if (m_pressPos.x() <= 30 + 25 * r.level)
            setExpanded(i, !isExpanded(i));
        else
            emit SigDepartClicked(r.id, m_unit);
    }
}

void CUserTree::mouseMoveEvent(QMouseEvent *event)
{
    // A drag needs an earlier left press on a row and the button still held.
    if (!(event->buttons() & Qt::LeftButton) || !m_pressed)
        return;
    // Small jitter below the platform's drag distance is not a drag.
    if ((event->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    if (m_pressed->isGroup)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(SourceDrag::Build(*m_pressed));
    // Reset before exec, so one press starts at most one drag; exec runs its own loop until the
    // drop ends.
    m_pressed.reset();
    drag->exec(Qt::MoveAction);
}

QMenu *CUserTree::FillMenu(const QModelIndex &index)
{
    // The menu is cleared on every call; while disabled it stays empty, and contextMenuEvent then
    // shows nothing.
    m_menu->clear();
    if (!m_menuEnabled)
        return m_menu;
    // The row is kept so the slots can still name it after the menu has closed.
    m_menuRow = m_model->Record(index);
    const bool onLeaf = index.isValid() && !m_menuRow.isGroup;
    if (m_kind == MatrixTree) {
        if (!onLeaf)
            return m_menu;
        const CLocalConfig *cfg = CLocalConfig::Instance();
        m_menu->addAction(tr("Set note"));
        m_menu->addSeparator();
        // A wall action is offered only while that wall's open flag is 1.
        if (cfg->GetWallOpen(CLocalConfig::WallMain) == 1) {
            m_menu->addAction(tr("Fully main screen"));
            m_menu->addAction(tr("Single main screen"));
        }
        if (cfg->GetWallOpen(CLocalConfig::WallLeft) == 1)
            m_menu->addAction(tr("Fully left screen"));
        if (cfg->GetWallOpen(CLocalConfig::WallRight) == 1)
            m_menu->addAction(tr("Fully right screen"));
        return m_menu;
    }
    // The EDID submenus are refilled on each opening, so they list the folder as it is now.
    fillEdidMenus();
    m_menu->addAction(tr("Refresh the list"));
    m_menu->addSeparator();
    if (onLeaf) {
        m_menu->addAction(tr("Set note"));
        if (m_edidAllowed) {
            m_menu->addMenu(m_menuEdid);
            m_menu->addAction(tr("Restore the factory EDID"));
        }
    } else if (m_edidAllowed) {
        m_menu->addMenu(m_menuAllEdid);
        m_menu->addAction(tr("Restore all factory EDID"));
    }
    return m_menu;
}

void CUserTree::fillEdidMenus()
{
    m_menuEdid->clear();
    m_menuAllEdid->clear();
    m_menuDelEdid->clear();
    m_menuEdid->setTitle(tr("Replace the EDID"));
    m_menuAllEdid->setTitle(tr("Replace all EDID"));
    m_menuDelEdid->setTitle(tr("Delete the EDID"));
    const QString folder = m_edidFolder.isEmpty() ? EdidStore::Folder() : m_edidFolder;
    for (const EdidStore::Entry &e : EdidStore::List(folder)) {
        // Each file gets one action in all three submenus, carrying the file name as data, so any
        // submenu can act on the same choice.
        for (QMenu *m : {m_menuEdid, m_menuAllEdid, m_menuDelEdid})
            m->addAction(e.label)->setData(e.fileName);
    }
    // The upload entry carries no file name: that is how the slots tell it from a file.
    for (QMenu *m : {m_menuEdid, m_menuAllEdid}) {
        m->addAction(tr("Upload the EDID"));
        // The delete submenu is nested inside both replace submenus.
        m->addMenu(m_menuDelEdid);
    }
}

void CUserTree::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = FillMenu(indexAt(event->pos()));
    // popup does not block; the chosen action arrives through the triggered connections.
    if (!menu->isEmpty())
        menu->popup(QCursor::pos());
}

void CUserTree::SlotMenuClick(QAction *action)
{
    // Actions of the submenus reach this menu's signal too; they are handled by their own slots.
    if (!action || action->parent() != m_menu)
        return;
    const QString text = action->text();
    const QString id = m_menuRow.id;
    // Actions are recognised by their translated text, so these strings must match the ones
    // FillMenu adds, word for word.
    if (text == tr("Fully main screen"))
        emit SigConfigMainScreen(id);
    else if (text == tr("Single main screen"))
        emit SigConfigSingleMainScreen(id);
    else if (text == tr("Fully left screen"))
        emit SigConfigLeftScreen(id);
    else if (text == tr("Fully right screen"))
        emit SigConfigRightScreen(id);
    else if (text == tr("Set note"))
        emit SigConfigRemark(id);
    else if (text == tr("Refresh the list"))
        emit SigRefreshList();
    else if (text == tr("Restore the factory EDID"))
        emit SigRestoreEDID(m_menuRow.cardId, m_menuRow.portId);
    else if (text == tr("Restore all factory EDID"))
        emit SigRestoreAllEDID();
}

void CUserTree::SlotMenuEDIDClick(QAction *action)
{
    if (!action || action->parent() != m_menuEdid)
        return;
    const QString file = action->data().toString();
    // The upload entry carries no data, so an empty file name means "upload".
    if (file.isEmpty())
        emit SigUploadEDID(m_menuRow.portId);
    else
        emit SigReplaceEDID(m_menuRow.portId, file);
}

void CUserTree::SlotMenuAllEDIDClick(QAction *action)
{
    if (!action || action->parent() != m_menuAllEdid)
        return;
    const QString file = action->data().toString();
    // These entries target all inputs through port "0".
    if (file.isEmpty())
        emit SigUploadEDID(QStringLiteral("0"));
    else
        emit SigReplaceEDID(QStringLiteral("0"), file);
}

void CUserTree::SlotMenuDelEDIDClick(QAction *action)
{
    if (!action || action->parent() != m_menuDelEdid)
        return;
    // No confirmation happens here; the signal only names the file.
    emit SigDeleteEDID(action->data().toString());
}
