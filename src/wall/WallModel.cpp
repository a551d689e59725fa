/*
 * Keeps the processor's windows as a stack over a grid of screen cells and turns each edit into
 * processor command text. Every window holds both a canvas rect and a wall rect. CanvasToWall and
 * the WallToCanvas conversions move between them using the cell size, the screen size and the
 * scales set by SetScreenGrid and SetWallResolution, so those two must run before windows are
 * placed. Each editing method returns a Result with the commands to send, the window touched and
 * any toast, and most refuse a change that would put a third window on a screen. m_used tracks
 * which window numbers are taken so Drop can reuse the lowest free one.
 */
#include "wall/WallModel.h"

#include <QCoreApplication>

#include "link/ProcessorProtocol.h"
#include "sources/InputTypes.h"

#include <algorithm>

namespace Wall {

namespace {

QString TextLayerFull()
{
    // Translated at each call under the "Wall" context, so a language change shows on the next
    // toast.
    return QCoreApplication::translate("Wall", "All layers are in use");
}
QString TextTooManyWindows()
{
    return QCoreApplication::translate("Wall", "The number of windows has reached its limit");
}

// Keeps 30 pixels of a window on the canvas so the operator can still grab it.
constexpr int kReachable = 30;
// Used for the bottom edge only: a window pushed below the canvas keeps 40 pixels in view rather
// than 30.
constexpr int kReachableBottom = 40;

// Geometry here is in wall pixels. ctype becomes an int through toInt; Drop refuses a ctype that
// does not parse.
ProcessorProtocol::WindowArgs windowArgs(const WindowRecord &w, const QRect &wall)
{
    ProcessorProtocol::WindowArgs a;
    a.window = w.number;
    a.pid = w.pid;
    a.ctype = w.ctype.toInt();
    a.x = wall.x();
    a.y = wall.y();
    a.width = wall.width();
    a.height = wall.height();
    return a;
}

} // namespace

WallModel::WallModel()
{
    // Starts with a 4 by 4 grid on a zero-size widget, which gives 1 by 1 pixel cells until a real
    // size arrives.
    SetScreenGrid(4, 4, QSize(0, 0));
}

void WallModel::SetScreenGrid(int rows, int columns, const QSize &widget)
{
    // A grid of no screens or a widget narrower than its columns would divide by zero below;
    // a grid larger than any wall would only exhaust memory.
    m_rows = std::clamp(rows, 1, kMaxWallSide);
    m_columns = std::clamp(columns, 1, kMaxWallSide);
    // max(1, ...) keeps the later division and modulo by the cell size defined even when the
    // widget is smaller than the grid. Example: 1000 pixels over 3 columns give cells of 333,
    // leaving a 1-pixel strip at the right.
    m_cellW = std::max(1, widget.width() / m_columns);
    m_cellH = std::max(1, widget.height() / m_rows);
    m_screens.clear();
    m_screens.reserve(m_rows * m_columns);
    // Cells are stored column by column and numbered row by row from 1, with no left-out number.
    for (int c = 0; c < m_columns; ++c) {
        for (int r = 0; r < m_rows; ++r) {
            ScreenCell cell;
            cell.number = r * m_columns + c + 1;
            cell.column = c;
            cell.row = r;
            cell.rect = QRect(c * m_cellW, r * m_cellH, m_cellW, m_cellH);
            m_screens.append(cell);
        }
    }
}

void WallModel::SetWallResolution(int wallWidth, int wallHeight, int screenWidth, int screenHeight,
                                  const QSize &widget)
{
    // The usable area covers whole cells only: 1000 pixels over 3 columns give 999. This reads
    // m_columns and m_rows, so SetScreenGrid must have run first.
    m_usableW = (widget.width() / m_columns) * m_columns;
    m_usableH = (widget.height() / m_rows) * m_rows;
    m_wallW = wallWidth;
    m_wallH = wallHeight;
    m_screenW = screenWidth;
    m_screenH = screenHeight;
    // Wall pixels per canvas pixel: a wall 5760 wide over 999 usable pixels gives about 5.77. A
    // scale of 0 marks a widget too small for its grid, and the conversions back to the canvas
    // then give empty rects.
    m_scaleX = m_usableW > 0 ? double(wallWidth) / m_usableW : 0.0;
    m_scaleY = m_usableH > 0 ? double(wallHeight) / m_usableH : 0.0;
}

void WallModel::Refit(const QSize &widget)
{
    // The old cell sizes are kept to rescale the restore rects, which hold canvas pixels only.
    const int oldW = m_cellW;
    const int oldH = m_cellH;
    // The grid is set before the resolution, since SetWallResolution reads the new column and row
    // counts.
    SetScreenGrid(m_rows, m_columns, widget);
    SetWallResolution(m_wallW, m_wallH, m_screenW, m_screenH, widget);
    if (m_scaleX == 0 || m_scaleY == 0)
        return;
    // Wall rects are the fixed reference: each window's canvas geometry is rebuilt from them, so
    // repeated resizes do not pile up rounding.
    for (WindowRecord &w : m_stack) {
        w.geometry = WallToCanvasExact(w.wallRect);
        w.covered = CoveredScreens(w.geometry);
        if (w.restoreRect.width() > 0) {
            const QRect r = w.restoreRect;
            // Scaled by the ratio of new to old cell size: an old cell width of 200 and a new one
            // of 300 move x 100 to 150. SetScreenGrid keeps oldW and oldH at least 1.
            w.restoreRect = QRect(r.x() * m_cellW / oldW, r.y() * m_cellH / oldH, r.width() * m_cellW / oldW,
                                  r.height() * m_cellH / oldH);
        }
    }
}

QRect WallModel::CanvasToWall(const QRect &r) const
{
    // A coordinate on a cell boundary maps to an exact multiple of the screen size, so windows
    // aligned to screens stay aligned on the wall. With cells of 333 and screens of 1920, x 666
    // gives 3840. Other values are scaled and truncated, and a width or height of exactly one cell
    // maps to one screen.
    const int x = r.x() % m_cellW == 0 ? (r.x() / m_cellW) * m_screenW : int(r.x() * m_scaleX);
    const int y = r.y() % m_cellH == 0 ? (r.y() / m_cellH) * m_screenH : int(r.y() * m_scaleY);
    const int w = r.width() == m_cellW ? m_screenW : int(r.width() * m_scaleX);
    const int h = r.height() == m_cellH ? m_screenH : int(r.height() * m_scaleY);
    return QRect(x, y, w, h);
}

QRect WallModel::WallToCanvasExact(const QRect &r) const
{
    // Returns an empty rect while no scale or screen size is known.
    if (m_scaleX == 0 || m_scaleY == 0 || m_screenW <= 0 || m_screenH <= 0)
        return QRect();
    // Inverse of CanvasToWall: screen multiples go back to cell multiples, and other values are
    // divided by the scale.
    const int x = r.x() % m_screenW == 0 ? (r.x() / m_screenW) * m_cellW : int(r.x() / m_scaleX);
    const int y = r.y() % m_screenH == 0 ? (r.y() / m_screenH) * m_cellH : int(r.y() / m_scaleY);
    const int w = r.width() == m_screenW ? m_cellW : int(r.width() / m_scaleX);
    const int h = r.height() == m_screenH ? m_cellH : int(r.height() / m_scaleY);
    return QRect(x, y, w, h);
}

QRect WallModel::WallToCanvasPlain(const QRect &r) const
{
    // Pure scaling with no snapping to cells, for places where the wall rect is taken as given.
    if (m_scaleX == 0 || m_scaleY == 0)
        return QRect();
    return QRect(int(r.x() / m_scaleX), int(r.y() / m_scaleY), int(r.width() / m_scaleX),
                 int(r.height() / m_scaleY));
}

const ScreenCell *WallModel::ScreenAt(const QPoint &p) const
{
    for (const ScreenCell &c : m_screens)
        if (c.rect.contains(p))
            return &c;
    return nullptr;
}

QVector<int> WallModel::CoveredScreens(const QRect &r) const
{
    QVector<int> out;
    // Cells that only touch r's edge are not counted, since QRect edges are inclusive.
    for (const ScreenCell &c : m_screens)
        if (c.rect.intersects(r))
            out.append(c.number);
    return out;
}

bool WallModel::LayerFull(const QRect &r, int except) const
{
    // A screen shows at most two windows whatever their order, so windows above the moving one
    // count as much as those below it.
    const QVector<int> screens = CoveredScreens(r);
    for (int s : screens) {
        int count = 0;
        for (const WindowRecord &w : m_stack) {
            // except skips the window being changed. Drop passes -1, which matches no window
            // because numbers start at 1. Example: if windows 2 and 3 cover screen 5, it is full
            // for a new window but not for moving 3, since only window 2 is counted.
            if (w.number != except && w.covered.contains(s) && ++count >= 2)
                return true;
        }
    }
    return false;
}

int WallModel::LowestFreeNumber() const
{
    // Reuses the lowest number freed by closeAt; 0 means every number up to kMaxWindows is taken.
    for (int n = 1; n <= kMaxWindows; ++n)
        if (!m_used[n])
            return n;
    return 0;
}

int WallModel::indexOf(int number) const
{
    for (int i = 0; i < m_stack.size(); ++i)
        if (m_stack[i].number == number)
            return i;
    return -1;
}

const WindowRecord *WallModel::Find(int number) const
{
    const int i = indexOf(number);
    return i < 0 ? nullptr : &m_stack[i];
}

bool WallModel::IsTopMost(int number) const
{
    // The stack runs bottom to top, so the last entry is the top-most.
    return !m_stack.isEmpty() && m_stack.last().number == number;
}

void WallModel::selectOnly(int number)
{
    // Selecting one window deselects all the others.
    for (WindowRecord &w : m_stack)
        w.selected = w.number == number;
}

QString WallModel::movCommand(const WindowRecord &w, const QRect &wall) const
{
    // pid was checked when the window was made, so the command always builds.
    return ProcessorProtocol::Mov(windowArgs(w, wall)).text;
}

void WallModel::sendGeometry(int i, Result &res)
{
    WindowRecord &w = m_stack[i];
    // The wall rect is stored alongside, so a later Refit or a refused move can rebuild the canvas
    // geometry from it.
    const QRect wall = CanvasToWall(w.geometry);
    res.commands.append(movCommand(w, wall));
    w.wallRect = wall;
    w.covered = CoveredScreens(w.geometry);
    res.changed = true;
    res.window = w.number;
}

void WallModel::closeAt(int i, Result &res)
{
    const int n = m_stack[i].number;
    // The shut command goes into the result, and the number is freed at once for the next Drop.
    res.commands.append(ProcessorProtocol::Shut(n));
    m_stack.removeAt(i);
    m_used[n] = false;
    res.changed = true;
}

Result WallModel::Drop(const QPoint &p, const DropSource &src)
{
    Result res;
    // Checks run in this order, and each failure returns without commands: no free number (with a
    // toast), no cell under p, a ctype that is not an integer, then a New command that fails to
    // build (its error becomes the toast).
    const int number = LowestFreeNumber();
    if (number == 0) {
        res.toast = TextTooManyWindows();
        return res;
    }
    // A drop in the strip right of or below the last whole cell belongs to no screen: it is
    // refused rather than turned into a window of no size.
    const ScreenCell *cell = ScreenAt(p);
    if (!cell)
        return res;
    bool typeOk = false;
    src.ctype.toInt(&typeOk);
    if (!typeOk)
        return res;

    WindowRecord w;
    w.number = number;
    w.uri = src.uri;
    w.cid = src.cid;
    w.pid = src.pid;
    w.ctype = src.ctype;
    w.displayName = InputTypes::DisplayName(src.ctype.toInt(), src.pid);
    w.remark = src.remark;
    // A new window starts as exactly the cell it was dropped on.
    w.geometry = cell->rect;
    const QRect wall = CanvasToWall(w.geometry);
    const ProcessorProtocol::Built cmd = ProcessorProtocol::New(windowArgs(w, wall));
    if (!cmd.ok()) {
        res.toast = cmd.error;
        return res;
    }

    // On a full layer the drop can still go in by replacing a window whose wall rect matches
    // exactly; that window's shut is added before the new command. With no such window the drop is
    // refused.
    if (LayerFull(cell->rect, -1)) {
        int exact = -1;
        for (int i = 0; i < m_stack.size() && exact < 0; ++i)
            if (m_stack[i].wallRect == wall)
                exact = i;
        if (exact < 0) {
            res.toast = TextLayerFull();
            return res;
        }
        closeAt(exact, res);
    }

    res.commands.append(cmd.text);
    w.wallRect = wall;
    w.covered = CoveredScreens(w.geometry);
    // Appended last, so the new window is on top and the only one selected.
    m_stack.append(w);
    m_used[number] = true;
    selectOnly(number);
    res.changed = true;
    res.window = number;
    return res;
}

Result WallModel::Close(int number)
{
    Result res;
    const int i = indexOf(number);
    if (i >= 0) {
        closeAt(i, res);
        res.window = number;
    }
    return res;
}

Result WallModel::Raise(int number)
{
    Result res;
    const int i = indexOf(number);
    // An unknown or already top-most window produces no command.
    if (i < 0 || i == m_stack.size() - 1)
        return res;
    // Moving it to the end of the stack puts it on top.
    m_stack.move(i, m_stack.size() - 1);
    selectOnly(number);
    res.commands.append(ProcessorProtocol::Layer(number));
    res.changed = true;
    res.window = number;
    return res;
}

Result WallModel::ClearAll()
{
    Result res;
    // Local state is wiped, and one clear command tells the processor to do the same.
    RemoveAll();
    res.commands.append(ProcessorProtocol::Clear());
    res.changed = true;
    return res;
}

Result WallModel::Move(int number, const QRect &draggedTo)
{
    Result res;
    const int i = indexOf(number);
    if (i < 0)
        return res;
    QRect g = draggedTo;
    // Snaps only toward the top-left corner of the cell holding the window's corner, where dx and
    // dy are never negative. With a cell at x 200 and a snap distance of at least 3, a drop at x
    // 203 becomes 200.
    if (const ScreenCell *cell = ScreenAt(g.topLeft())) {
        const int dx = g.x() - cell->rect.x();
        const int dy = g.y() - cell->rect.y();
        g.moveTo(dx <= kSnapDistance ? cell->rect.x() : g.x(), dy <= kSnapDistance ? cell->rect.y() : g.y());
    }
    // Keeps part of the window reachable: a window wholly left of the canvas is placed with its
    // right edge at 29, so columns 0 to 29 stay visible. The other three checks do the same for
    // the other edges.
    if (g.right() < 1)
        g.moveLeft(kReachable - g.width());
    if (g.bottom() < 1)
        g.moveTop(kReachable - g.height());
    if (g.left() >= m_usableW)
        g.moveLeft(m_usableW - kReachable);
    if (g.top() >= m_usableH)
        g.moveTop(m_usableH - kReachableBottom);

    WindowRecord &w = m_stack[i];
    res.window = number;
    // changed is set even on refusal, so the view repaints the window back in its old place.
    res.changed = true;
    if (LayerFull(g, number)) {
        // Refused: the window goes back to where its wall rect says, and no command is sent.
        w.geometry = WallToCanvasPlain(w.wallRect);
        res.toast = TextLayerFull();
        return res;
    }
    w.geometry = g;
    sendGeometry(i, res);
    return res;
}

Result WallModel::Resize(int number, const QRect &resizedTo)
{
    // A resize is a move of the edges: the same layer rule, the same "<mov>", so the wall and
    // the picture never disagree. It ends any tile or full, hence no Restore button.
    Result res;
    const int i = indexOf(number);
    if (i < 0)
        return res;
    WindowRecord &w = m_stack[i];
    w.restoreVisible = false;
    res.window = number;
    res.changed = true;
    if (LayerFull(resizedTo, number)) {
        w.geometry = WallToCanvasPlain(w.wallRect);
        res.toast = TextLayerFull();
        return res;
    }
    w.geometry = resizedTo;
    sendGeometry(i, res);
    return res;
}

Result WallModel::Tile(int number)
{
    Result res;
    const int i = indexOf(number);
    if (i < 0)
        return res;
    WindowRecord &w = m_stack[i];
    QRect c = w.geometry;
    // The current geometry is first clipped to the usable canvas.
    if (c.left() < 0)
        c.setLeft(0);
    if (c.right() >= m_usableW)
        c.setRight(m_usableW - 1);
    if (c.top() < 0)
        c.setTop(0);
    if (c.bottom() >= m_usableH)
        c.setBottom(m_usableH - 1);
    // The clipped rect is then grown to whole cells, using the cells under its two corners. With
    // 200-pixel cells, a window at (150, 50) sized 300 by 100 has its corners in cells (0, 0) and
    // (2, 0), so it becomes (0, 0) to (599, 199).
    const ScreenCell *first = ScreenAt(c.topLeft());
    const ScreenCell *last = ScreenAt(c.bottomRight());
    if (!first || !last || c.isEmpty())
        return res;
    const QRect target(first->rect.topLeft(), last->rect.bottomRight());
    // Already aligned: nothing happens and no restore point is set.
    if (target == c)
        return res;
    if (LayerFull(target, number)) {
        res.toast = TextLayerFull();
        return res;
    }
    // The clipped rect, not the original, becomes the restore point.
    w.restoreRect = c;
    w.geometry = target;
    w.restoreVisible = true;
    sendGeometry(i, res);
    return res;
}

Result WallModel::Full(int number)
{
    Result res;
    const int i = indexOf(number);
    if (i < 0)
        return res;
    const QRect target = FullTarget();
    // The layer is checked before the comparison with the target, so a full layer gives its toast
    // even for a window that is already full.
    if (LayerFull(target, number)) {
        res.toast = TextLayerFull();
        return res;
    }
    WindowRecord &w = m_stack[i];
    if (w.geometry == target)
        return res;
    w.restoreRect = w.geometry;
    w.geometry = target;
    w.restoreVisible = true;
    sendGeometry(i, res);
    return res;
}

Result WallModel::Restore(int number)
{
    Result res;
    const int i = indexOf(number);
    if (i < 0)
        return res;
    WindowRecord &w = m_stack[i];
    res.window = number;
    // changed follows the button: hiding it needs a repaint even when there is no rect to go back
    // to.
    res.changed = w.restoreVisible;
    w.restoreVisible = false;
    // The restore rect is kept after use. A refusal leaves the window where it is, with the button
    // already gone.
    if (w.restoreRect.width() > 0) {
        if (LayerFull(w.restoreRect, number)) {
            res.toast = TextLayerFull();
            return res;
        }
        w.geometry = w.restoreRect;
        sendGeometry(i, res);
    }
    return res;
}

Result WallModel::DoubleClick(int number)
{
    const WindowRecord *w = Find(number);
    if (!w)
        return Result();
    // Toggles: a window not at full size goes full, and a full one goes back when it has a restore
    // point; otherwise nothing happens.
    if (w->geometry != FullTarget())
        return Full(number);
    if (w->restoreVisible)
        return Restore(number);
    return Result();
}

QRect WallModel::BoundToWall(const QRect &wallRect) const
{
    // max(1, ...) keeps each clamp range valid while the wall size is still 0. The size is clamped
    // first, then the position, so the whole rect lies on the wall: on a 3840 by 2160 wall, a rect
    // at (3000, 100) sized 2000 by 500 moves to x 1840.
    const int wallW = std::max(1, m_wallW);
    const int wallH = std::max(1, m_wallH);
    const int w = std::clamp(wallRect.width(), 1, wallW);
    const int h = std::clamp(wallRect.height(), 1, wallH);
    const int x = std::clamp(wallRect.x(), 0, wallW - w);
    const int y = std::clamp(wallRect.y(), 0, wallH - h);
    return QRect(x, y, w, h);
}

Result WallModel::FrameChange(int number, const QRect &wallRect)
{
    Result res;
    const int i = indexOf(number);
    if (i < 0)
        return res;
    const QRect bounded = BoundToWall(wallRect);
    // Plain scaling, since typed wall coordinates need not line up with screens.
    const QRect canvas = WallToCanvasPlain(bounded);
    res.window = number;
    // Refused with a toast, and changed stays false because the window was not touched.
    if (LayerFull(canvas, number)) {
        res.toast = TextLayerFull();
        return res;
    }
    WindowRecord &w = m_stack[i];
    w.geometry = canvas;
    w.wallRect = bounded;
    // The command uses the bounded wall rect itself, not one recomputed from the canvas, so the
    // typed values reach the processor without rounding.
    res.commands.append(movCommand(w, bounded));
    w.covered = CoveredScreens(w.geometry);
    res.changed = true;
    return res;
}

bool WallModel::AddSynced(int number, const DropSource &src, const QRect &wallRect)
{
    // Nothing can be placed before the wall resolution gives a scale.
    if (m_scaleX == 0 || m_scaleY == 0)
        return false;
    // The processor's list is the truth, but a number outside the table or a window of no size
    // cannot be shown; a number already on the canvas is replaced by the processor's window.
    if (number < 1 || number > kMaxWindows || wallRect.width() <= 0 || wallRect.height() <= 0)
        return false;
    if (!ProcessorProtocol::FieldError(src.pid).isEmpty() ||
        !ProcessorProtocol::FieldError(src.ctype).isEmpty())
        return false;
    // The replaced window is removed and the new one appended, so a synced window ends on top.
    const int old = indexOf(number);
    if (old >= 0)
        m_stack.removeAt(old);

    // Mirrors the processor: no command is produced and the selection is untouched.
    WindowRecord w;
    w.number = number;
    w.uri = src.uri;
    w.cid = src.cid;
    w.pid = src.pid;
    w.ctype = src.ctype;
    w.displayName = InputTypes::DisplayName(src.ctype.toInt(), src.pid);
    w.remark = src.remark;
    w.geometry = WallToCanvasExact(wallRect);
    w.wallRect = wallRect;
    w.covered = CoveredScreens(w.geometry);
    m_stack.append(w);
    m_used[number] = true;
    return true;
}

bool WallModel::UpdateSource(int number, const QString &pid, const QString &cid, const QString &ctype,
                             const QString &remark)
{
    const int i = indexOf(number);
    // Only the source fields change; geometry and stack order stay as they are, and no command is
    // produced.
    if (i < 0 || !ProcessorProtocol::FieldError(pid).isEmpty())
        return false;
    WindowRecord &w = m_stack[i];
    w.pid = pid;
    w.cid = cid;
    w.ctype = ctype;
    w.displayName = InputTypes::DisplayName(ctype.toInt(), pid);
    w.remark = remark;
    return true;
}

void WallModel::RemoveAll()
{
    m_stack.clear();
    // Frees every number without sending anything; ClearAll adds the command.
    std::fill(std::begin(m_used), std::end(m_used), false);
}

} // namespace Wall
