/*
 * Draws a screen wall as a grid of numbered cells with source areas on it, and turns drops, area
 * drags, selection drags and menu choices into Grid::GridModel calls. Most gestures follow one
 * order: under m_lock the model is copied as "before", the model changes and returns calls, the
 * widget repaints, then run() checks Grid::Refusal. On a refusal the copy is put back and a toast
 * shown; otherwise m_execute hands the calls to Grid::Execute. m_lock guards m_model in the
 * accessors and in painting. The GridActions functions apply wall settings, screen power, the
 * first matrix protocol and the processor wall commands from the settings.
 */
#include "wall/ui/MixGrid.h"

#include "config/LocalConfig.h"
#include "link/CommunProc.h"
#include "protocols/ProtocolLink.h"
#include "protocols/ProtocolMgr.h"
#include "screens/ScreenPower.h"
#include "protocols/ui/WndMatrixSet.h"
#include "shell/ui/LucencyMsg.h"
#include "sources/InputTypes.h"
#include "sources/SourceDrag.h"
#include "wall/ui/WallColours.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QComboBox>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>

namespace {
// Stored in each menu action's data and switched on in SlotMenuClick; starting at 1 keeps them
// apart from an action with no data, which toInt reads as 0 and the default case ignores.
enum MenuEntry { EntryClearAll = 1, EntryFull, EntryOpen, EntryClose };

int leaveOutId()
{
    // Read fresh on each SetGrid, so a changed setting takes effect with the next grid change.
    return CLocalConfig::Instance()->GetLeaveOutID();
}
} // namespace

CMixGrid::CMixGrid(QWidget *parent) : QWidget(parent), m_menu(new QMenu(this))
{
    setAcceptDrops(true);
    setMouseTracking(false);
    // Areas get their remark text from the settings by source name through this lookup.
    m_model.SetRemarkLookup(
        [](const QString &source) { return CLocalConfig::Instance()->GetRemark(source); });
    // Default executor: Grid::Execute over the screen protocol link and the command link, with the
    // job object held for the whole Execute call.
    m_execute = [](const Grid::Calls &calls) {
        // A drop or a drag over an area is one job: queued whole or refused whole.
        CSendJob job(CCommunProc::Instance(), QStringLiteral("screen area"));
        Grid::Execute(calls, ProtocolLink::Instance(), CCommunProc::Instance());
    };
    // One handler serves every entry; the entry is told apart by the action's data.
    connect(m_menu, &QMenu::triggered, this, &CMixGrid::SlotMenuClick);
}

QString CMixGrid::ConfigureCaption()
{
    // Caption given to ConfigureArea for the area a configure-mode drag marks; translated on each
    // call.
    return tr("Configure selection area");
}

void CMixGrid::run(const Grid::Calls &calls, const Grid::GridModel &before)
{
    // An operation the screen protocol cannot carry is refused whole: nothing is sent and the
    // picture goes back to what it was.
    const QString refused = Grid::Refusal(calls, ProtocolLink::Instance());
    if (!refused.isEmpty()) {
        {
            QMutexLocker lock(&m_lock);
            // Put back under the lock, because painting and the accessors read m_model under it
            // too.
            m_model = before;
        }
        update();
        ShowLucencyMsg(refused, this, 3);
        return;
    }
    // Nothing runs for an empty call list or without an executor, but the refusal check above has
    // still happened.
    if (!calls.isEmpty() && m_execute)
        m_execute(calls);
}

void CMixGrid::SetGrid(int rows, int columns)
{
    {
        QMutexLocker lock(&m_lock);
        // Cells are sized to the widget as it stands; resizeEvent refits them to later sizes.
        m_model.SetGrid(rows, columns, size(), leaveOutId());
    }
    // Hidden and shown again so that a layout picks up the new grid at once.
    const bool wasVisible = isVisible();
    hide();
    if (wasVisible)
        show();
    update();
}

void CMixGrid::ClearAreas()
{
    QMutexLocker lock(&m_lock);
    // Only the picture is cleared; no calls are produced or sent.
    m_model.ClearAreas();
    update();
}

void CMixGrid::FullScreen(const QString &source)
{
    Grid::Calls calls;
    Grid::GridModel before;
    {
        QMutexLocker lock(&m_lock);
        // The copy is taken in the same locked block as the change, so no other locked access can
        // come between them.
        before = m_model;
        calls = m_model.FullScreen(source);
    }
    update();
    run(calls, before);
}

void CMixGrid::SingleScreens(const QString &source)
{
    Grid::Calls calls;
    Grid::GridModel before;
    {
        QMutexLocker lock(&m_lock);
        before = m_model;
        // Besides the source, the model is given the configured screen protocol name.
        calls = m_model.SingleScreens(source, CLocalConfig::Instance()->GetScreenProtocolName());
    }
    update();
    run(calls, before);
}

void CMixGrid::SetConfigureMode(bool on)
{
    // Switching mode in either direction drops every area and any drag in progress, so a half-made
    // selection or area drag does not carry into the other mode.
    m_configure = on;
    {
        QMutexLocker lock(&m_lock);
        m_model.ClearAreas();
    }
    m_dragging = false;
    m_dragAreaId = -1;
    update();
}

int CMixGrid::Rows() const
{
    QMutexLocker lock(&m_lock);
    return m_model.Rows();
}

int CMixGrid::Columns() const
{
    QMutexLocker lock(&m_lock);
    return m_model.Columns();
}

// Returns a copy, so the caller can read it without holding the lock.
Grid::GridModel CMixGrid::Model() const
{
    QMutexLocker lock(&m_lock);
    return m_model;
}

std::optional<std::pair<Grid::Cell, Grid::Cell>> CMixGrid::ConfiguredCorners() const
{
    QMutexLocker lock(&m_lock);
    return m_model.ConfiguredCorners();
}

void CMixGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    QMutexLocker lock(&m_lock);
    // Only the cell geometry follows the new size; nothing is sent.
    m_model.Resize(size());
}

void CMixGrid::SetEnabled(bool enabled)
{
    // Repaints only on a real change; the flag drives HintText and whether FillMenu builds a menu
    // at all.
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    update();
}

QString CMixGrid::HintText() const
{
    // The empty-grid hint is checked before the connection state, so a wall without screens shows
    // the setup hint even when disconnected.
    if (Rows() <= 0 || Columns() <= 0)
        return tr("This wall has no screens yet. Set its rows and columns in Splice Setting.");
    if (!m_enabled)
        return tr("Not connected. Press Connect Device to drive the screens and the matrix; the "
                  "address is in Comm Setting.");
    return QString();
}

QString CMixGrid::AccessibleText() const
{
    // What the picture shows, for screen readers and UI automation: each area with its source
    // and screens, then each screen that shows nothing joined.
    QMutexLocker lock(&m_lock);
    QStringList parts;
    QSet<int> inArea;
    for (const Grid::Area &a : m_model.Areas()) {
        QStringList screens;
        for (int n : a.screens)
            screens << QString::number(n);
        // A cell counts as inside an area when its centre lies in the area rectangle, the same
        // test paint uses to hide the screen number.
        for (const Grid::Cell &c : m_model.Cells())
            if (a.rect.contains(c.rect.center()))
                inArea.insert(c.number);
        parts << tr("Area %1: screens %2").arg(a.source, screens.join(QLatin1Char(',')));
    }
    for (const Grid::Cell &c : m_model.Cells())
        if (!inArea.contains(c.number))
            parts << tr("Screen %1").arg(c.number);
    return parts.join(QStringLiteral("; "));
}

void CMixGrid::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    // Built before the lock is taken here, because AccessibleText locks m_lock itself; it is set
    // only when it differs, since every paint rebuilds it.
    const QString accessible = AccessibleText();
    if (accessible != accessibleDescription())
        setAccessibleDescription(accessible);

    const CWallColours &colours = CWallColours::Get();
    QMutexLocker lock(&m_lock);
    QPainter p(this);
    const int cw = m_model.CellWidth();
    const int ch = m_model.CellHeight();
    const int cols = m_model.Columns();
    const int rows = m_model.Rows();
    // Covers columns times cell width and rows times cell height, which can fall short of the
    // widget; any pixels beyond are left unpainted.
    const QRect wall(0, 0, cw * cols, ch * rows);
    p.fillRect(wall, colours.Screen());

    // Screens: a thin line between them, and the number of each screen no area covers.
    QFont font(QStringLiteral("Microsoft Yahei"));
    font.setBold(true);
    // A third of the shorter cell side, kept to 12..48 px: a 90 x 150 cell gives 30.
    font.setPixelSize(qBound(12, qMin(cw, ch) / 3, 48));
    p.setFont(font);
    for (const Grid::Cell &c : m_model.Cells()) {
        p.setPen(colours.ScreenLine());
        p.setBrush(Qt::NoBrush);
        // Shrunk by one pixel on the right and bottom so the 1 px outline stays inside the cell's
        // own rectangle.
        p.drawRect(c.rect.adjusted(0, 0, -1, -1));
        bool covered = false;
        for (const Grid::Area &a : m_model.Areas())
            covered = covered || a.rect.contains(c.rect.center());
        if (!covered) {
            p.setPen(colours.ScreenText());
            p.drawText(c.rect, Qt::AlignCenter, QString::number(c.number));
        }
    }

    // Areas: the source's family colour, its name centred in a size that follows the area.
    constexpr int kInset = 3;
    for (const Grid::Area &a : m_model.Areas()) {
        const QColor family = colours.Family(InputTypes::FamilyOf(a.source));
        // Inset by 3 px on each side, so neighbouring areas show a gap of the screen colour
        // between them.
        const QRect r = a.rect.adjusted(kInset, kInset, -kInset, -kInset);
        p.setPen(QPen(family.lighter(140), 1));
        p.setBrush(family);
        p.drawRect(r);
        // The smaller of a quarter of the height and a seventh of the width, kept to 12..56: a 280
        // x 200 inset area gives min(50, 40) = 40.
        const int size = qBound(12, qMin(r.height() / 4, r.width() / 7), 56);
        font.setPixelSize(size);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        const QFontMetrics fm(font);
        const int nameH = fm.height();
        QRect nameRect = r;
        // With a remark, the name box ends half a line below the centre, so the name sits just
        // above the middle and the remark fills the space below.
        if (!a.remark.isEmpty())
            nameRect.setBottom(r.center().y() + nameH / 2);
        p.drawText(nameRect, Qt::AlignCenter | Qt::TextWordWrap, a.source);
        if (!a.remark.isEmpty()) {
            // The remark is half the name size, never under 11 px, and not bold.
            font.setPixelSize(qMax(11, size / 2));
            font.setBold(false);
            p.setFont(font);
            p.drawText(QRect(r.left(), nameRect.bottom() + 2, r.width(), r.bottom() - nameRect.bottom() - 2),
                       Qt::AlignHCenter | Qt::AlignTop, a.remark);
        }
    }

    const QColor accent = colours.Select();
    // Cell boundaries are drawn in the accent colour while a drag is under way or a source hovers
    // over the wall.
    if (m_dragging || m_sourceHover) {
        p.setPen(accent);
        for (int j = 1; j < cols; ++j)
            p.drawLine(cw * j, 0, cw * j, ch * rows - 1);
        for (int i = 1; i < rows; ++i)
            p.drawLine(0, ch * i, cw * cols - 1, ch * i);
    }
    QColor band = accent;
    band.setAlpha(90);
    if (m_dragging) {
        p.setPen(QPen(accent, 2));
        p.setBrush(band);
        // Normalized, so a drag up or to the left still gives a rectangle with a positive size.
        p.drawRect(QRect(m_dragStart, m_dragEnd).normalized());
    }
    // The cell under the context menu is banded only while the menu is open; the rectangle is null
    // when the click missed every cell.
    if (m_menuHighlight && !m_menuCellRect.isNull()) {
        p.setPen(QPen(accent, 2));
        p.setBrush(band);
        p.drawRect(m_menuCellRect);
    }
    // The wall's outer frame.
    p.setPen(QPen(colours.Frame(), 2));
    p.setBrush(Qt::NoBrush);
    // Inset by 1, so the 2 px pen falls fully inside the wall rectangle.
    p.drawRect(QRectF(wall).adjusted(1, 1, -1, -1));

    // The lock is released before HintText, which takes it again through Rows() and Columns().
    lock.unlock();
    const QString hint = HintText();
    if (!hint.isEmpty()) {
        // A band across the middle, so the screens stay visible around it.
        QFont hintFont = QApplication::font();
        hintFont.setPixelSize(qBound(12, height() / 24, 18));
        p.setFont(hintFont);
        const QRect area = rect().adjusted(12, 0, -12, 0);
        QRect band = p.fontMetrics().boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, hint);
        // The wrapped text's box, grown by 10 x 8 px and clipped to the widget, so a long hint
        // never spills outside it.
        band = band.adjusted(-10, -8, 10, 8).intersected(rect());
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 150));
        p.drawRoundedRect(band, 6, 6);
        p.setPen(Qt::white);
        p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, hint);
    }
}

void CMixGrid::mousePressEvent(QMouseEvent *event)
{
    // Only the left button starts a drag; other buttons go on to QWidget.
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    // In configure mode any press starts a selection, whether or not an area is under it.
    if (m_configure) {
        m_dragStart = m_dragEnd = pos;
        m_dragging = true;
        update();
        return;
    }
    QMutexLocker lock(&m_lock);
    // Outside configure mode a drag starts only on an area; its id is kept for DragArea at
    // release.
    const int index = m_model.AreaIndexAt(pos);
    if (index >= 0) {
        const Grid::Area &a = m_model.Areas()[index];
        m_dragAreaId = a.id;
        m_dragSource = a.source;
        m_dragRemark = a.remark;
        m_dragStart = m_dragEnd = pos;
        m_dragging = true;
    }
}

void CMixGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    m_dragEnd = event->position().toPoint();
    update();
}

void CMixGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    Grid::Calls calls;
    Grid::GridModel before;
    if (m_dragging) {
        m_dragEnd = event->position().toPoint();
        QMutexLocker lock(&m_lock);
        before = m_model;
        // A configure drag marks an area and yields no calls; an area drag yields calls only if
        // the pointer moved, so a plain click on an area sends nothing.
        if (m_configure)
            m_model.ConfigureArea(m_dragStart, m_dragEnd, ConfigureCaption());
        else if (m_dragStart != m_dragEnd)
            calls = m_model.DragArea(m_dragAreaId, m_dragStart, m_dragEnd);
    }
    // Drag state is cleared before run, so the repaint after a refusal shows no band.
    m_dragAreaId = -1;
    m_dragSource.clear();
    m_dragRemark.clear();
    m_dragging = false;
    update();
    run(calls, before);
}

QMenu *CMixGrid::FillMenu(const QPoint &pos)
{
    // No menu while disconnected or in configure mode; contextMenuEvent then shows nothing.
    if (!m_enabled || m_configure)
        return nullptr;
    m_menu->clear();
    // The position and area under it are kept for SlotMenuClick when an entry is triggered.
    m_menuPos = pos;
    bool inCell = false;
    {
        QMutexLocker lock(&m_lock);
        m_menuAreaIndex = m_model.AreaIndexAt(pos);
        m_menuAreaSource = m_menuAreaIndex >= 0 ? m_model.Areas()[m_menuAreaIndex].source : QString();
        const Grid::Cell *cell = m_model.CellAt(pos);
        inCell = cell != nullptr;
        m_menuCellRect = cell ? cell->rect : QRect();
    }
    const CLocalConfig *cfg = CLocalConfig::Instance();
    // Clear-all is offered only when the setting is exactly 1; full screen only over an area
    // inside a cell; the power entries only in a cell under the protocol named by Grid::TembName.
    if (cfg->GetShowClearAll() == 1)
        m_menu->addAction(tr("Clear all screen"))->setData(EntryClearAll);
    if (inCell && m_menuAreaIndex >= 0) {
        m_menu->addSeparator();
        m_menu->addAction(tr("Fully screen"))->setData(EntryFull);
    }
    if (inCell && cfg->GetScreenProtocolName() == Grid::TembName()) {
        m_menu->addSeparator();
        m_menu->addAction(tr("Open screen"))->setData(EntryOpen);
        m_menu->addAction(tr("Close screen"))->setData(EntryClose);
    }
    return m_menu;
}

void CMixGrid::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = FillMenu(event->pos());
    // A menu with no entries is not shown, and no highlight is drawn.
    if (!menu || menu->isEmpty())
        return;
    // The highlight is on only while exec blocks, then cleared and repainted.
    m_menuHighlight = true;
    update();
    menu->exec(QCursor::pos());
    m_menuHighlight = false;
    update();
}

void CMixGrid::SlotMenuClick(QAction *action)
{
    if (!action)
        return;
    Grid::Calls calls;
    Grid::GridModel before;
    {
        QMutexLocker lock(&m_lock);
        before = m_model;
        switch (action->data().toInt()) {
        case EntryClearAll: calls = m_model.ClearAll(); break;
        case EntryFull: calls = m_model.FullScreen(m_menuAreaSource); break;
        case EntryOpen: calls = m_model.ScreenPower(m_menuPos, true); break;
        case EntryClose: calls = m_model.ScreenPower(m_menuPos, false); break;
        // Unknown data returns before update and run, so the model stays as it was.
        default: return;
        }
    }
    update();
    run(calls, before);
}

void CMixGrid::dragEnterEvent(QDragEnterEvent *event)
{
    // Only drags that carry a source uri are accepted; the hover flag makes paint draw the cell
    // lines.
    if (event->mimeData()->hasFormat(SourceDrag::FormatUri())) {
        m_sourceHover = true;
        update();
        event->acceptProposedAction();
    }
}

void CMixGrid::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(SourceDrag::FormatUri()))
        event->acceptProposedAction();
}

void CMixGrid::dragLeaveEvent(QDragLeaveEvent *event)
{
    // A drag that leaves without a drop must not leave the grid lines painted.
    m_sourceHover = false;
    update();
    QWidget::dragLeaveEvent(event);
}

void CMixGrid::dropEvent(QDropEvent *event)
{
    // Hover is cleared first, so the lines go away whether or not the drop is accepted.
    m_sourceHover = false;
    if (!event->mimeData()->hasFormat(SourceDrag::FormatUri())) {
        update();
        return;
    }
    // A source name is a few characters; anything longer is not one of ours.
    const QByteArray uri = event->mimeData()->data(SourceDrag::FormatUri()).left(256);
    Grid::Calls calls;
    Grid::GridModel before;
    {
        QMutexLocker lock(&m_lock);
        before = m_model;
        // The model gets the drop point and the source name read as Latin-1 from the cut bytes.
        calls = m_model.Drop(event->position().toPoint(), QString::fromLatin1(uri));
    }
    event->acceptProposedAction();
    update();
    run(calls, before);
}

// ---------------------------------------------------------------------------------------

namespace GridActions {

void WallScreenPower(CWallEngine *engine, bool on, int wall, QWidget *toastParent, CWallEngine::Actor actor)
{
    // The toast appears only when the engine reports success, and its text names the direction.
    if (engine->ScreenPower(on, wall, actor))
        ShowLucencyMsg(on ? CMixGrid::tr("The control screen is turned on")
                          : CMixGrid::tr("The control screen is turned off"),
                       toastParent, 2);
}

void ApplyWallSettings(CMixGrid *mainGrid, CMixGrid *leftGrid, CMixGrid *rightGrid)
{
    const CLocalConfig *cfg = CLocalConfig::Instance();
    // The same steps run for each of the three walls; a null grid is skipped, so a caller may pass
    // only some of them.
    const struct
    {
        CMixGrid *grid;
        CLocalConfig::Wall wall;
    } walls[] = {{mainGrid, CLocalConfig::WallMain},
                 {leftGrid, CLocalConfig::WallLeft},
                 {rightGrid, CLocalConfig::WallRight}};
    for (const auto &w : walls) {
        if (!w.grid)
            continue;
        w.grid->SetGrid(cfg->GetWallRow(w.wall), cfg->GetWallCol(w.wall));
        // Areas are dropped on every settings apply, and a grid is shown only when its wall's open
        // setting is 1.
        w.grid->ClearAreas();
        w.grid->setVisible(cfg->GetWallOpen(w.wall) == 1);
    }
}

bool ConfirmFirstMatrixProtocol(CWndMatrixSet *matrixSet)
{
    // Does nothing and returns false without a dialog or when the screen factory is the one named
    // by Grid::TembName; otherwise the first protocol is picked and confirmed through the dialog's
    // own confirm slot.
    if (!matrixSet || CProtocolMgr::Instance()->GetScreenFactory() == Grid::TembName())
        return false;
    // The dialog may never have been opened: fill it from the settings first, or its blank
    // controls would be stored over every matrix input setting.
    matrixSet->Refresh();
    matrixSet->ProtocolCombo()->setCurrentIndex(0);
    matrixSet->SlotConfirmClk();
    return true;
}

void SendProcessorWall(CCommunProc *proc)
{
    const CLocalConfig *cfg = CLocalConfig::Instance();
    // The main wall's columns, rows and configured resolution become processor commands, sent in
    // order on the given link.
    for (const QString &cmd :
         Grid::ProcessorWallCommands(cfg->GetWallCol(CLocalConfig::WallMain),
                                     cfg->GetWallRow(CLocalConfig::WallMain), cfg->GetResolution()))
        proc->SendCmd(cmd);
}

} // namespace GridActions
