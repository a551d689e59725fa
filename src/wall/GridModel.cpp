/*
 * Turns gestures on the screen grid into ordered link calls while keeping the grid's cells and
 * selection areas. SetGrid stores the cells column by column but numbers them row by row, and
 * CellAt(column, row) depends on that storage order. Resize and recomputeAreaRects keep the pixel
 * rects in step with the widget. Drop, DragArea, FullScreen and SingleScreens each change m_areas
 * and return Calls, which Refusal and Execute check as a whole and then hand to the protocol
 * sender in order. Free functions beside the model give screen numbering, input codes, the
 * resolution table and the power plan.
 */
#include "wall/GridModel.h"
#include "wall/WallModel.h"

#include "link/CommunProc.h"
#include "link/ProcessorProtocol.h"
#include "protocols/ProtocolSender.h"
#include "protocols/TemplateEngine.h"
#include "screens/ScreenFrames.h"

#include <atomic>

namespace Grid {

namespace {

// Every area ever made takes the next id, across all grids, so an id never names two areas.
std::atomic<int> g_nextAreaId {0};

// Ids start at 1: fetch_add returns the value before the increment, so the first call gives 0 + 1.
// An Area that never went through MakeArea keeps the header's -1 and so never matches a real id.
int takeAreaId()
{
    return g_nextAreaId.fetch_add(1) + 1;
}

// The walls' bound on rows and columns keeps a bad settings file from asking for millions of
// cells.
constexpr int kMaxSide = Wall::kMaxWallSide;

} // namespace

// Each factory sets only the fields its kind uses; matrix stays 0 in all of them.
Call Call::Change(int input, int output, bool over)
{
    Call c;
    c.kind = MatrixChange;
    c.input = input;
    c.output = output;
    c.over = over;
    return c;
}

Call Call::AllConfig(int input)
{
    Call c;
    c.kind = MatrixAllConfig;
    c.input = input;
    return c;
}

Call Call::ClearAll()
{
    Call c;
    c.kind = MatrixClearAll;
    return c;
}

Call Call::Mix(int first, int last, int x1, int y1, int x2, int y2, int rows, int cols, const QString &source)
{
    Call c;
    c.kind = ScreenMix;
    c.first = first;
    c.last = last;
    c.x1 = x1;
    c.y1 = y1;
    c.x2 = x2;
    c.y2 = y2;
    c.rows = rows;
    c.cols = cols;
    c.source = source;
    return c;
}

Call Call::RawBytes(const QByteArray &bytes)
{
    Call c;
    c.kind = Raw;
    c.bytes = bytes;
    return c;
}

// Renders only the fields each kind uses. Since operator== compares these strings, two calls that
// differ only in a field the text omits, such as the source of a change, count as equal. For
// example Mix(1, 6, 1, 1, 2, 2, 2, 4, "HDMI1") gives "mix 1 6 1,1 2,2 2x4 HDMI1".
QString Call::toString() const
{
    switch (kind) {
    case MatrixChange:
        return QStringLiteral("change %1 %2 %3%4")
            .arg(QString::number(matrix), QString::number(input), QString::number(output),
                 QLatin1String(over ? " over" : ""));
    case MatrixAllConfig:
        // AllConfig sets no output, so for calls from the factory this line always carries output
        // 0.
        return QStringLiteral("all %1 %2 %3")
            .arg(QString::number(matrix), QString::number(input), QString::number(output));
    case MatrixClearAll: return QStringLiteral("clearall %1").arg(matrix);
    case ScreenMix:
        return QStringLiteral("mix %1 %2 %3,%4 %5,%6 %7x%8 %9")
            .arg(QString::number(first), QString::number(last), QString::number(x1), QString::number(y1),
                 QString::number(x2), QString::number(y2), QString::number(rows), QString::number(cols),
                 source);
    // toHex(' ') writes each byte as two hex digits with a space between bytes.
    case Raw: return QStringLiteral("raw ") + QString::fromLatin1(bytes.toHex(' '));
    }
    // Reached only for a kind value outside the enum.
    return QString();
}

// Only ScreenMix calls are asked about. The first non-empty MixRefusal wins and later calls are
// not checked. With no sender there is nothing to refuse, so the result is empty.
QString Refusal(const Calls &calls, const CProtocolSender *sender)
{
    if (!sender)
        return QString();
    for (const Call &c : calls) {
        if (c.kind != Call::ScreenMix)
            continue;
        const QString refused = sender->MixRefusal(c.first, c.last);
        if (!refused.isEmpty())
            return refused;
    }
    return QString();
}

QString Execute(const Calls &calls, CProtocolSender *sender, CCommunProc *proc)
{
    // The whole list is checked before the first call goes out, which keeps a refused batch from
    // being half sent.
    const QString refused = Refusal(calls, sender);
    if (!refused.isEmpty())
        return refused;
    for (const Call &c : calls) {
        switch (c.kind) {
        // Matrix and mix calls need the sender; without one they are skipped silently and the
        // result is still empty.
        case Call::MatrixChange:
            if (sender)
                sender->MatrixChange(c.matrix, c.input, c.output, c.over);
            break;
        case Call::MatrixAllConfig:
            if (sender)
                sender->MatrixAllConfig(c.matrix, c.input, c.output);
            break;
        case Call::MatrixClearAll:
            if (sender)
                sender->MatrixClearAll(c.matrix);
            break;
        case Call::ScreenMix:
            if (sender)
                sender->ScreenMix(c.first, c.last, c.x1, c.y1, c.x2, c.y2, c.rows, c.cols, c.source);
            break;
        // Raw frames are the one kind with a fallback: the sender when present, otherwise the
        // processor's raw send; with neither they are dropped.
        case Call::Raw:
            if (sender)
                sender->ScreenFrame(c.bytes);
            else if (proc)
                proc->SendRaw(c.bytes);
            break;
        }
    }
    return QString();
}

// -1 and 0 both mean nothing is left out. Otherwise positions from leaveOut on move up by one, so
// with leaveOut 5 the positions 4, 5 and 7 become 4, 6 and 8, and no cell is numbered 5.
int Number(int n, int leaveOut)
{
    if (leaveOut != -1 && leaveOut != 0 && n >= leaveOut)
        return n + 1;
    return n;
}

// Matched with contains, not equality, so "HDMI 2" gives 5. A name holding both "DVI" and "HDMI"
// gives 3 because DVI is tested first.
unsigned char InputCode(const QString &source)
{
    if (source.contains(QLatin1String("DVI")))
        return 3;
    if (source.contains(QLatin1String("VGA")))
        return 2;
    if (source.contains(QLatin1String("HDMI")))
        return 5;
    return 0;
}

const QList<Resolution> &Resolutions()
{
    // Built once on the first call as a function-local static and shared by reference. The codes
    // are not in list order, which is why ResolutionIndex searches.
    static const QList<Resolution> table = {
        {"4096x2160p 30Hz", 23, 4096, 2160}, {"3840x2160p 30Hz", 20, 3840, 2160},
        {"1920x1080p 60Hz", 15, 1920, 1080}, {"1920x1080p 30Hz", 17, 1920, 1080},
        {"1366x768p 60Hz", 48, 1366, 768},   {"1280x720p 60Hz", 8, 1280, 720},
        {"1024x768p 60Hz", 33, 1024, 768},
    };
    return table;
}

// Linear search for the code's position; code 15, for example, is at index 2. A code listed twice
// would give its first index.
int ResolutionIndex(int code)
{
    const QList<Resolution> &t = Resolutions();
    for (int i = 0; i < t.size(); ++i)
        if (t[i].code == code)
            return i;
    return -1;
}

QStringList ProcessorWallCommands(int cols, int rows, int resolutionCode)
{
    // The wall is cleared before its new size and resolution are set.
    return {ProcessorProtocol::Clear(), ProcessorProtocol::MSet(cols, rows),
            ProcessorProtocol::ResSet(resolutionCode)};
}

PowerPlan ScreenPowerPlan(int mode, bool mainGridVisible, int gridRows, int gridCols, int mainRows,
                          int mainCols)
{
    // The plan is only data; the caller performs the calls. In mode 0 with the main grid hidden it
    // is empty. In mode 1 with the grid shown it holds two calls: first the grid one with baud 0,
    // then the main wall at 9600.
    PowerPlan plan;
    if (mainGridVisible)
        plan.calls.append({gridRows, gridCols, 0});
    if (mode == 1) {
        // Behind the processor the screens hang on its pass-through port, which runs at 9600.
        plan.calls.append({mainRows, mainCols, 9600});
        plan.toast = true;
    }
    return plan;
}

// ---------------------------------------------------------------------------------------

GridModel::GridModel() = default;

QRect GridModel::cellRect(int column, int row) const
{
    // Cells tile from the widget's origin without gaps, so column c starts at c * m_cellW.
    return QRect(column * m_cellW, row * m_cellH, m_cellW, m_cellH);
}

void GridModel::SetGrid(int rows, int columns, const QSize &widget, int leaveOut)
{
    // Clamping happens before the product m_rows * m_cols below, so reserve never sees more than
    // kMaxSide squared cells.
    m_rows = qBound(0, rows, kMaxSide);
    m_cols = qBound(0, columns, kMaxSide);
    m_cells.clear();
    // Cell positions may change, so the configured corners are forgotten; areas are kept and only
    // re-measured at the end.
    m_configured.reset();
    if (m_rows == 0 || m_cols == 0) {
        m_cellW = m_cellH = 0;
        return;
    }
    // One pixel is taken off each dimension before dividing. Example: a widget 801 by 601 with 4
    // columns and 3 rows gives cells of 200 by 200.
    m_cellW = qMax(0, widget.width() - 1) / m_cols;
    m_cellH = qMax(0, widget.height() - 1) / m_rows;
    m_cells.reserve(m_rows * m_cols);
    // Storage is column-major while numbers are row-major. In a 3-row, 4-column grid the cell at
    // column 1, row 2 is stored at index 1 * 3 + 2 = 5 and numbered 2 * 4 + 1 + 1 = 10.
    for (int c = 0; c < m_cols; ++c) {
        for (int r = 0; r < m_rows; ++r) {
            Cell cell;
            cell.number = Number(r * m_cols + c + 1, leaveOut);
            cell.column = c;
            cell.row = r;
            cell.rect = cellRect(c, r);
            m_cells.append(cell);
        }
    }
    // An area whose corner cells no longer exist in the new grid keeps its old rect.
    recomputeAreaRects();
}

void GridModel::Resize(const QSize &widget)
{
    // With no grid there are no cells to move, and this also avoids dividing by zero rows or
    // columns.
    if (m_rows == 0 || m_cols == 0)
        return;
    m_cellW = qMax(0, widget.width() - 1) / m_cols;
    m_cellH = qMax(0, widget.height() - 1) / m_rows;
    for (Cell &cell : m_cells)
        cell.rect = cellRect(cell.column, cell.row);
    recomputeAreaRects();
}

void GridModel::recomputeAreaRects()
{
    // Areas store corner cells, not pixels, so their rects follow the cells. If either corner is
    // outside the grid, the rect stays as it was.
    for (Area &a : m_areas) {
        const Cell *tl = CellAt(a.left, a.top);
        const Cell *br = CellAt(a.right, a.bottom);
        if (tl && br)
            a.rect = QRect(tl->rect.topLeft(), br->rect.bottomRight());
    }
}

void GridModel::ClearAreas()
{
    m_areas.clear();
    m_configured.reset();
}

// Returns the first cell whose rect holds p. Points in the strip past the last whole cell fall in
// no cell and give null.
const Cell *GridModel::CellAt(const QPoint &p) const
{
    for (const Cell &c : m_cells)
        if (c.rect.contains(p))
            return &c;
    return nullptr;
}

const Cell *GridModel::CellAt(int column, int row) const
{
    if (column < 0 || row < 0 || column >= m_cols || row >= m_rows)
        return nullptr;
    // Index into the column-major storage that SetGrid builds.
    return &m_cells[column * m_rows + row];
}

int GridModel::AreaIndexAt(const QPoint &p) const
{
    // Walks from the end because later areas lie on top, so where areas overlap the one painted
    // last is picked.
    for (int i = m_areas.size() - 1; i >= 0; --i)
        if (m_areas[i].rect.contains(p))
            return i;
    return -1;
}

const Area *GridModel::AreaById(int id) const
{
    for (const Area &a : m_areas)
        if (a.id == id)
            return &a;
    return nullptr;
}

QString GridModel::remarkOf(const QString &source) const
{
    return m_remark ? m_remark(source) : QString();
}

Area GridModel::MakeArea(const Cell &topLeft, const Cell &bottomRight, const QString &source,
                         const QString &remark) const
{
    Area a;
    // Every call uses up an id, even when the caller throws the area away.
    a.id = takeAreaId();
    a.first = topLeft.number;
    a.last = bottomRight.number;
    a.left = topLeft.column;
    a.top = topLeft.row;
    a.right = bottomRight.column;
    a.bottom = bottomRight.row;
    a.rect = QRect(topLeft.rect.topLeft(), bottomRight.rect.bottomRight());
    a.source = source;
    a.remark = remark;
    // QRect's right and bottom are inclusive, so cells that only touch the area's edge do not
    // intersect it. The list is exactly the cells in the span, in storage order: for a 2 by 2 area
    // at the top left of a 4-column grid that is 1, 5, 2, 6.
    for (const Cell &c : m_cells)
        if (c.rect.intersects(a.rect))
            a.screens.append(c.number);
    return a;
}

bool GridModel::CornerCells(const QPoint &a, const QPoint &b, const Cell **topLeft,
                            const Cell **bottomRight) const
{
    if (m_cells.isEmpty() || m_cellW <= 0 || m_cellH <= 0)
        return false;
    // normalized() makes the drag direction irrelevant: dragging up-left gives the same corners as
    // dragging down-right.
    const QRect r = QRect(a, b).normalized();
    // Last pixel covered by whole cells. With 4 columns of 200, maxX is 799, so a release at x =
    // 950 is clamped to 799 and still lands in the last column.
    const int maxX = m_cols * m_cellW - 1;
    const int maxY = m_rows * m_cellH - 1;
    const QPoint tl(qBound(0, r.left(), maxX), qBound(0, r.top(), maxY));
    const QPoint br(qBound(0, r.right(), maxX), qBound(0, r.bottom(), maxY));
    *topLeft = CellAt(tl);
    *bottomRight = CellAt(br);
    return *topLeft && *bottomRight;
}

Calls GridModel::Drop(const QPoint &p, const QString &source)
{
    const Cell *cell = CellAt(p);
    if (!cell)
        return {};
    Calls calls;
    // The switch goes before the join, and this single change carries the over flag. Mix
    // coordinates count from 1, hence the + 1.
    calls << Call::Change(TemplateEngine::InputNumber(source), cell->number, true);
    calls << Call::Mix(cell->number, cell->number, cell->column + 1, cell->row + 1, cell->column + 1,
                       cell->row + 1, m_rows, m_cols, source);

    const QString remark = remarkOf(source);
    bool replaced = false;
    // Every area lying exactly on this cell takes the new source, not just the first. A one-screen
    // area is added only when none matches.
    for (Area &a : m_areas) {
        if (a.rect == cell->rect) {
            a.source = source;
            a.remark = remark;
            replaced = true;
        }
    }
    if (!replaced) {
        Area a = MakeArea(*cell, *cell, source, remark);
        // Sets the screen list to the dropped cell's number alone.
        a.screens = {cell->number};
        m_areas.append(a);
    }
    return calls;
}

// Click test: the Manhattan distance of a move of (3, 1) is 4 and counts as a click, while (3, 2)
// is 5 and counts as a drag.
Calls GridModel::DragArea(int areaId, const QPoint &from, const QPoint &to)
{
    // A hand that shakes by a pixel while clicking must not collapse a join into one screen.
    if ((to - from).manhattanLength() <= kClickDistance)
        return {};
    const Area *dragged = AreaById(areaId);
    if (!dragged)
        return {};
    // Copied because the removal below can delete the area that dragged points into, which would
    // leave the pointer dangling.
    const QString source = dragged->source;
    const QString remark = dragged->remark;
    const Cell *tl = nullptr;
    const Cell *br = nullptr;
    if (!CornerCells(from, to, &tl, &br))
        return {};

    Area made = MakeArea(*tl, *br, source, remark);
    // Walks backwards so removeAt does not shift entries still to be visited. The dragged area is
    // removed, as is every area wholly inside the new one; areas only partly covered stay
    // underneath.
    for (int i = m_areas.size() - 1; i >= 0; --i)
        if (m_areas[i].id == areaId || made.rect.contains(m_areas[i].rect))
            m_areas.removeAt(i);
    m_areas.append(made);

    Calls calls;
    const int input = TemplateEngine::InputNumber(source);
    // One change per covered screen, in MakeArea's order, with over set only on the last: for
    // three screens the flags run false, false, true.
    for (int i = 0; i < made.screens.size(); ++i)
        calls << Call::Change(input, made.screens[i], i == made.screens.size() - 1);
    calls << Call::Mix(made.first, made.last, made.left + 1, made.top + 1, made.right + 1, made.bottom + 1,
                       m_rows, m_cols, source);
    return calls;
}

void GridModel::ConfigureArea(const QPoint &from, const QPoint &to, const QString &caption)
{
    // Areas are cleared first, so a gesture that finds no corner cells still leaves the grid with
    // no area.
    m_areas.clear();
    m_configured.reset();
    const Cell *tl = nullptr;
    const Cell *br = nullptr;
    if (!CornerCells(from, to, &tl, &br))
        return;
    Area a = MakeArea(*tl, *br, caption, QString());
    // A configured area names no screens.
    a.screens.clear();
    m_areas.append(a);
    // Stored as column and row rather than pixels, so a Resize keeps it valid; SetGrid and
    // ClearAreas reset it.
    m_configured = std::make_pair(QPoint(tl->column, tl->row), QPoint(br->column, br->row));
}

std::optional<std::pair<Cell, Cell>> GridModel::ConfiguredCorners() const
{
    if (!m_configured)
        return std::nullopt;
    // Cells are looked up again on each call, so the returned copies carry the current rects.
    const Cell *tl = CellAt(m_configured->first.x(), m_configured->first.y());
    const Cell *br = CellAt(m_configured->second.x(), m_configured->second.y());
    if (!tl || !br)
        return std::nullopt;
    return std::make_pair(*tl, *br);
}

Calls GridModel::ClearAll()
{
    // The cells stay; only the areas go, and a single clear-all call is returned.
    m_areas.clear();
    return {Call::ClearAll()};
}

Calls GridModel::FullScreen(const QString &source)
{
    if (m_cells.isEmpty())
        return {};
    // In column-major storage the first cell is the top-left and the last is the bottom-right, so
    // these two span the whole grid.
    const Cell &first = m_cells.first();
    const Cell &last = m_cells.last();
    Calls calls;
    // One all-config switch replaces per-screen changes, followed by a mix over every screen.
    calls << Call::AllConfig(TemplateEngine::InputNumber(source));
    calls << Call::Mix(first.number, last.number, first.column + 1, first.row + 1, last.column + 1,
                       last.row + 1, m_rows, m_cols, source);
    m_areas.clear();
    m_areas.append(MakeArea(first, last, source, QString()));
    return calls;
}

Calls GridModel::SingleScreens(const QString &source, const QString &protocolName)
{
    if (m_cells.isEmpty())
        return {};
    // Exact, case-sensitive match against the TEMB name.
    const bool temb = protocolName == TembName();
    Calls calls;
    calls << Call::AllConfig(TemplateEngine::InputNumber(source));
    // For TEMB, one raw frame sets the input on all screens and no per-screen mix calls are added.
    // Other protocols get one one-screen mix per cell instead.
    if (temb)
        calls << Call::RawBytes(ScreenFrames::InputAllFrame(InputCode(source)));
    // Built aside and assigned at the end, so m_areas changes in one step. as_const keeps the loop
    // on the const iterators of the cell vector.
    QList<Area> singles;
    for (const Cell &c : std::as_const(m_cells)) {
        if (!temb)
            calls << Call::Mix(c.number, c.number, c.column + 1, c.row + 1, c.column + 1, c.row + 1, m_rows,
                               m_cols, source);
        Area a = MakeArea(c, c, source, QString());
        a.screens = {c.number};
        singles.append(a);
    }
    m_areas = singles;
    return calls;
}

Calls GridModel::ScreenPower(const QPoint &p, bool on) const
{
    const Cell *cell = CellAt(p);
    if (!cell)
        return {};
    // The frame is addressed by the cell's column and row, not its screen number, so a left-out
    // number has no effect here.
    return {Call::RawBytes(ScreenFrames::PowerFrame(ScreenFrames::Address(cell->column, cell->row), on))};
}

} // namespace Grid
