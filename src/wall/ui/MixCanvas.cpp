/*
 * Turns operator gestures on the processor wall picture into processor commands, and keeps one
 * child item per window in step with Wall::WallModel. Each item signal carries the item's WId,
 * which numberOf maps to a window number before the matching model call. apply sends the Result's
 * commands either to the command sink as one batch or one by one to the link, shows any toast, and
 * rebuilds the items when the window list changed. syncItems creates, updates, deletes and
 * restacks the items from the model's records and refreshes the accessible text. Processor syncs
 * go straight to the model and then to syncItems, without sending anything.
 */
#include "wall/ui/MixCanvas.h"

#include "config/LocalConfig.h"
#include "link/CommunProc.h"
#include "shell/ui/LucencyMsg.h"
#include "sources/SourceDrag.h"
#include "wall/ui/MixItem.h"
#include "wall/ui/WallColours.h"
#include "wall/ui/WndProcesserFrameSet.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyle>

namespace {
// How long, in seconds, a gesture's toast stays up when apply passes it to ShowLucencyMsg.
constexpr int kToastSeconds = 2;
}

CMixCanvas::CMixCanvas(QWidget *parent) : QWidget(parent)
{
    setAcceptDrops(true);
    m_gridPen = QPen(QColor(QStringLiteral("#000000")));
    m_gridPen.setDashPattern({5, 4, 5, 1});
    m_labelPen = QPen(QColor(QStringLiteral("#909090")));
    // Starts as a 4 x 4 grid on a zero size; the first resize or ReLayout supplies the real widget
    // size and the settings.
    m_model.SetScreenGrid(4, 4, QSize(0, 0));
    setAccessibleName(tr("Processor wall"));
    updateAccessibleText();
}

CMixCanvas::~CMixCanvas() = default;

void CMixCanvas::SetScreenGrid(int rows, int columns)
{
    m_model.SetScreenGrid(rows, columns, size());
    updateAccessibleText();
    update();
}

void CMixCanvas::SetWallResolution(int wallWidth, int wallHeight)
{
    const CLocalConfig *cfg = CLocalConfig::Instance();
    // One screen's size comes from the settings, and the current widget size is passed so the
    // usable area matches the canvas as it stands now.
    m_model.SetWallResolution(wallWidth, wallHeight, cfg->GetScreenWidth(), cfg->GetScreenHeight(), size());
}

void CMixCanvas::ReLayout()
{
    const CLocalConfig *cfg = CLocalConfig::Instance();
    const int rows = cfg->GetWallRow(CLocalConfig::WallMain);
    const int cols = cfg->GetWallCol(CLocalConfig::WallMain);
    // The grid goes first, and the wall size is built from the same counts: 1920 x 1080 screens on
    // 2 rows and 3 columns give a 5760 x 2160 wall.
    SetScreenGrid(rows, cols);
    SetWallResolution(cfg->GetScreenWidth() * cols, cfg->GetScreenHeight() * rows);
}

void CMixCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The main window lays the grid out before it is shown, while the canvas is still tiny:
    // every size change rebuilds the cells, or their labels stay piled in the corner.
    const CLocalConfig *cfg = CLocalConfig::Instance();
    SetWallResolution(cfg->GetScreenWidth() * cfg->GetWallCol(CLocalConfig::WallMain),
                      cfg->GetScreenHeight() * cfg->GetWallRow(CLocalConfig::WallMain));
    // Refit runs after the wall resolution is set, so windows are placed from their wall
    // rectangles on the new cells; syncItems then moves the items to match.
    m_model.Refit(size());
    syncItems();
    update();
}

int CMixCanvas::numberOf(WId id) const
{
    // Returns 0 for an id that belongs to no current item, and most slots check for 0 before
    // touching the model.
    return m_numbers.value(id, 0);
}

CMixItem *CMixCanvas::makeItem()
{
    // Parented to the canvas so it draws inside it; every signal below carries the item's WId and
    // lands on the slot of the same gesture.
    auto *item = new CMixItem(this);
    connect(item, &CMixItem::SigDragResizeOver, this, &CMixCanvas::SlotItemResize);
    connect(item, &CMixItem::SigDragMoveOver, this, &CMixCanvas::SlotItemMove);
    connect(item, &CMixItem::SigTile, this, &CMixCanvas::SlotItemTile);
    connect(item, &CMixItem::SigFull, this, &CMixCanvas::SlotItemFull);
    connect(item, &CMixItem::SigClose, this, &CMixCanvas::SlotItemClose);
    connect(item, &CMixItem::SigRestore, this, &CMixCanvas::SlotItemRestore);
    connect(item, &CMixItem::SigClearAll, this, &CMixCanvas::SlotClearAll);
    connect(item, &CMixItem::SigFrame, this, &CMixCanvas::SlotItemFrame);
    connect(item, &CMixItem::SigSwitch, this, &CMixCanvas::SlotItemSwitch);
    connect(item, &CMixItem::SigClicked, this, &CMixCanvas::SlotItemClicked);
    connect(item, &CMixItem::SigDBClick, this, &CMixCanvas::SlotItemDBClick);
    return item;
}

void CMixCanvas::removeItem(CMixItem *item)
{
    // The item may be the sender of the signal being handled: cut it off now, delete it later.
    disconnect(item, nullptr, this, nullptr);
    // Hidden at once, so it disappears before the deferred delete actually runs.
    item->hide();
    item->deleteLater();
}

void CMixCanvas::syncItems()
{
    const QList<Wall::WindowRecord> &windows = m_model.Windows();
    // Window numbers bottom first, compared below with the order last given to the widgets, so
    // raise() is only called when the layering changed.
    QList<int> order;
    order.reserve(windows.size());
    for (const Wall::WindowRecord &w : windows)
        order.append(w.number);

    // First pass: an item whose number the model no longer has is removed from both maps and
    // deleted, so m_items and m_numbers stay in step.
    for (auto it = m_items.begin(); it != m_items.end();) {
        const Wall::WindowRecord *rec = m_model.Find(it.key());
        // A window replaced under the same number (a sync) keeps its item; a gone one loses it.
        if (!rec) {
            m_numbers.remove(it.value()->WndId());
            removeItem(it.value());
            it = m_items.erase(it);
        } else {
            ++it;
        }
    }
    // Second pass: missing items are made and each record is pushed in; the no-signal marker is
    // worked out again from the port set every time.
    for (const Wall::WindowRecord &w : windows) {
        CMixItem *item = m_items.value(w.number);
        if (!item) {
            item = makeItem();
            m_items.insert(w.number, item);
            m_numbers.insert(item->WndId(), w.number);
        }
        item->SetRecord(w);
        item->SetNoSignal(m_noSignal.contains(w.pid));
        if (item->isHidden())
            item->show();
    }
    if (order != m_shownOrder) {
        // Each item is raised in bottom-first order, so the last one raised, the topmost window,
        // ends up on top, as in the model.
        for (int n : order)
            m_items.value(n)->raise();
        m_shownOrder = order;
    }
    updateAccessibleText();
    update(); // the cell labels follow the windows
}

void CMixCanvas::send(const QString &command)
{
    emit SigCommand(command);
    // A link given through SetLink is used; otherwise the shared instance.
    CCommunProc *link = m_link ? m_link : CCommunProc::Instance();
    link->SendCmd(command);
}

void CMixCanvas::apply(const Wall::Result &result)
{
    // With a sink, one gesture's commands go to it as a single list and are still announced one at
    // a time; an empty list takes the per-command path, which then sends nothing.
    if (m_sink && !result.commands.isEmpty()) {
        for (const QString &c : result.commands)
            emit SigCommand(c);
        m_sink(result.commands);
    } else {
        for (const QString &c : result.commands)
            send(c);
    }
    if (!result.toast.isEmpty())
        ShowLucencyMsg(result.toast, this, kToastSeconds);
    // Items are rebuilt, and SigWindowsChanged emitted, only when the model reports a change;
    // processor syncs rebuild items without emitting it.
    if (result.changed) {
        syncItems();
        emit SigWindowsChanged();
    }
}

bool CMixCanvas::AddSyncedWindow(int number, const QString &uri, const QString &cid, const QString &pid,
                                 const QString &ctype, int x, int y, int width, int height)
{
    // The remark is looked up by uri the same way a drop looks it up, so synced and dropped
    // windows carry the same text.
    const Wall::DropSource src {uri, cid, pid, ctype, CLocalConfig::Instance()->GetRemark(uri)};
    // When the model rejects the window, the items are left untouched and the caller gets false.
    if (!m_model.AddSynced(number, src, QRect(x, y, width, height)))
        return false;
    syncItems();
    return true;
}

bool CMixCanvas::UpdateWindowSource(int number, const QString &pid, const QString &cid, const QString &ctype,
                                    const QString &remark)
{
    if (!m_model.UpdateSource(number, pid, cid, ctype, remark))
        return false;
    syncItems();
    return true;
}

void CMixCanvas::RemoveAllWindows()
{
    m_model.RemoveAll();
    syncItems();
}

QMap<int, CMixItem *> CMixCanvas::GetWindowTable() const
{
    QMap<int, CMixItem *> table;
    // Every number from 1 to kMaxWindows is inserted, so a free number maps to null instead of
    // being absent.
    for (int n = 1; n <= Wall::kMaxWindows; ++n)
        table.insert(n, m_items.value(n));
    return table;
}

void CMixCanvas::SetPortsWithoutSignal(const QSet<QString> &pids)
{
    // Kept for items that syncItems makes later, and applied now to the existing items by their
    // record's port.
    m_noSignal = pids;
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
        it.value()->SetNoSignal(pids.contains(it.value()->Record().pid));
}

void CMixCanvas::SelectWindow(int number)
{
    // Goes through the click path, so the model's Raise decides the selection and layer, and its
    // commands are queued.
    if (CMixItem *item = m_items.value(number))
        SlotItemRaise(item->WndId());
}

void CMixCanvas::SlotClearAll(WId hWndID)
{
    // The id only has to belong to a live item; ClearAll acts on every window, not just this one.
    if (numberOf(hWndID))
        apply(m_model.ClearAll());
}

void CMixCanvas::SlotItemRaise(WId hWndID)
{
    if (const int n = numberOf(hWndID))
        apply(m_model.Raise(n));
}

void CMixCanvas::SlotItemClicked(WId hWndID)
{
    SlotItemRaise(hWndID);
}

void CMixCanvas::SlotItemClose(WId hWndID)
{
    if (const int n = numberOf(hWndID))
        apply(m_model.Close(n));
}

void CMixCanvas::SlotItemTile(WId hWndID)
{
    if (const int n = numberOf(hWndID))
        apply(m_model.Tile(n));
}

void CMixCanvas::SlotItemFull(WId hWndID)
{
    if (const int n = numberOf(hWndID))
        apply(m_model.Full(n));
}

void CMixCanvas::SlotItemRestore(WId hWndID)
{
    if (const int n = numberOf(hWndID))
        apply(m_model.Restore(n));
}

void CMixCanvas::SlotItemDBClick(WId hWndID)
{
    if (const int n = numberOf(hWndID))
        apply(m_model.DoubleClick(n));
}

void CMixCanvas::SlotItemMove(WId hWndID)
{
    // The window base also reports a move after an edge drag; by then the resize has been sent
    // and the item stands where the model has it, so there is nothing left to move.
    const int n = numberOf(hWndID);
    if (!n)
        return;
    const QRect g = m_items.value(n)->geometry();
    // Compared with the model's canvas geometry; only a real difference reaches Move.
    if (g != m_model.Find(n)->geometry)
        apply(m_model.Move(n, g));
}

void CMixCanvas::SlotItemResize(WId hWndID)
{
    // The edges moved by hand: tell the processor as a move does, so wall and picture agree.
    if (const int n = numberOf(hWndID))
        apply(m_model.Resize(n, m_items.value(n)->geometry()));
}

void CMixCanvas::SlotItemFrame(WId hWndID)
{
    const int n = numberOf(hWndID);
    if (!n)
        return;
    // The trimmer is made once, on first use, as a top-level window owned by the canvas's window;
    // later calls reuse it and only reload its data.
    if (!m_trimmer) {
        m_trimmer = new CWndProcesserFrameSet(window());
        m_trimmer->setWindowFlags(m_trimmer->windowFlags() | Qt::Window);
        connect(m_trimmer, &CWndProcesserFrameSet::SigFrameChange, this, &CMixCanvas::SlotItemFrameChange);
    }
    // The trimmer gets the wall rectangle in wall pixels, not the canvas geometry; its
    // SigFrameChange comes back to SlotItemFrameChange with the same id.
    const QRect wall = m_model.Find(n)->wallRect;
    m_trimmer->SetData(hWndID, wall.x(), wall.y(), wall.width(), wall.height());
    m_trimmer->RefreshTexts();
    m_trimmer->show();
    m_trimmer->raise();
}

void CMixCanvas::SlotItemFrameChange(WId hWndID, QRect rtShow)
{
    if (const int n = numberOf(hWndID))
        apply(m_model.FrameChange(n, rtShow));
}

void CMixCanvas::SlotItemSwitch(WId hWndID)
{
    // The port id is converted with toInt, so a port that is not a number reaches the signal as 0.
    if (const Wall::WindowRecord *w = m_model.Find(numberOf(hWndID)))
        emit SigWndSwitchSignal(w->number, w->pid.toInt());
}

void CMixCanvas::dragEnterEvent(QDragEnterEvent *event)
{
    // While drops are disabled, the drag is refused and the cursor shows no drop target.
    if (m_dropEnabled && SourceDrag::Accepts(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CMixCanvas::dragMoveEvent(QDragMoveEvent *event)
{
    if (m_dropEnabled && SourceDrag::Accepts(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CMixCanvas::dropEvent(QDropEvent *event)
{
    // Checked again at drop time, because the enabled state can change during a drag.
    if (!m_dropEnabled || !SourceDrag::Accepts(event->mimeData())) {
        event->ignore();
        return;
    }
    const SourceDrag::Source s = SourceDrag::Read(event->mimeData());
    const Wall::DropSource src {s.uri, s.cid, s.pid, s.ctype, CLocalConfig::Instance()->GetRemark(s.uri)};
    // The drop point is in canvas pixels; the model works out the window from it and the source.
    apply(m_model.Drop(event->position().toPoint(), src));
    event->acceptProposedAction();
    update();
}

QString CMixCanvas::CellLabel(const Wall::ScreenCell &cell)
{
    // Row, then column, both 1-based: row index 0 with column index 2 reads "1 - 3".
    return QStringLiteral("%1 - %2").arg(QString::number(cell.row + 1), QString::number(cell.column + 1));
}

QFont CMixCanvas::labelFont() const
{
    // Readable from the desk: the label grows with the cells.
    QFont f(QStringLiteral("Microsoft Yahei"));
    // One seventh of the cell height, kept to 12..28 px: a 140 px cell gives 20, a 56 px cell is
    // raised to 12, and a 280 px cell is capped at 28.
    f.setPixelSize(qBound(12, m_model.CellHeight() / 7, 28));
    return f;
}

QList<CMixCanvas::CellLabelPlace> CMixCanvas::CellLabels() const
{
    // A label goes where a window leaves it readable: where one covers it, it is not drawn, so
    // it never shows through a window nor runs into the window's own text.
    const QFontMetrics fm(labelFont());
    QList<CellLabelPlace> out;
    for (const Wall::ScreenCell &c : m_model.Screens()) {
        const QString text = CellLabel(c);
        // The text's size plus 2 px of width, centred in the cell; this one box is used both for
        // the cover test and as the paint rectangle.
        const QRect box = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                              fm.boundingRect(text).size() + QSize(2, 0), c.rect);
        bool covered = false;
        for (const Wall::WindowRecord &w : m_model.Windows())
            covered = covered || w.geometry.intersects(box);
        if (!covered)
            out.append({c.number, text, box});
    }
    return out;
}

void CMixCanvas::updateAccessibleText()
{
    // What the picture shows, for screen readers and UI automation: each screen's label and
    // each window with its number and source, bottom first.
    QStringList parts;
    for (const Wall::ScreenCell &c : m_model.Screens())
        parts << tr("Screen %1").arg(CellLabel(c));
    for (const Wall::WindowRecord &w : m_model.Windows())
        parts << tr("Window %1: %2").arg(QString::number(w.number), w.displayName);
    setAccessibleDescription(parts.join(QStringLiteral("; ")));
}

void CMixCanvas::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Both strings are set again here, because they are translated when built and would
        // otherwise stay in the old language.
        setAccessibleName(tr("Processor wall"));
        updateAccessibleText();
    }
    QWidget::changeEvent(event);
}

void CMixCanvas::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter p(this);
    const CWallColours &colours = CWallColours::Get();
    const int rows = m_model.Rows();
    const int cols = m_model.Columns();
    const int cw = m_model.CellWidth();
    const int ch = m_model.CellHeight();
    // The screens dark, as a wall is when nothing is on it; the lines and labels from the skin.
    p.fillRect(rect(), colours.Screen());
    m_gridPen.setColor(colours.ScreenLine());
    m_labelPen.setColor(colours.ScreenText());
    p.setPen(m_gridPen);
    // Only the inner lines are drawn, from index 1 to count-1, and each stops at the last cell
    // pixel, so the outer edges and any spare widget pixels stay unlined.
    for (int i = 1; i < rows; ++i)
        p.drawLine(0, ch * i, cw * cols - 1, ch * i);
    for (int j = 1; j < cols; ++j)
        p.drawLine(cw * j, 0, cw * j, ch * rows - 1);

    p.setPen(m_labelPen);
    p.setFont(labelFont());
    // Only the labels that CellLabels left uncovered, drawn in the same box it measured.
    for (const CellLabelPlace &l : CellLabels())
        p.drawText(l.rect, Qt::AlignCenter, l.text);
}
