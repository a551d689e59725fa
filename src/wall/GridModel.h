#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

class CProtocolSender;
class CCommunProc;

// The screen grid of the control system: one cell per LCD screen, selection areas of screens,
// and the rules that turn a drop or an area drag into matrix switches and a screen join. No
// widgets here: CMixGrid feeds gestures in, paints what the model holds and hands the returned
// calls to the link, so every rule can be checked without a screen or a device.
namespace Grid {

struct Cell
{
    int number = 0; // 1-based, row-major, raised past the left-out number
    int column = 0; // 0-based
    int row = 0;    // 0-based
    QRect rect;     // widget pixels
};

struct Area
{
    int id = -1;
    int first = 0;                                // number of the top-left screen
    int last = 0;                                 // number of the bottom-right screen
    int left = 0, top = 0, right = 0, bottom = 0; // corner cells' column and row, 0-based
    QRect rect;
    QString source;
    QString remark;
    QVector<int> screens;
};

// One operation on the link, in the order the grid issues them.
struct Call
{
    enum Kind { MatrixChange, MatrixAllConfig, MatrixClearAll, ScreenMix, Raw };
    Kind kind = Raw;
    int matrix = 0;
    int input = 0;
    int output = 0;
    bool over = false;
    // ScreenMix: corner screens' numbers, their columns and rows counted from 1, the grid.
    int first = 0, last = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0, rows = 0, cols = 0;
    QString source;
    QByteArray bytes; // Raw

    static Call Change(int input, int output, bool over);
    static Call AllConfig(int input);
    static Call ClearAll();
    static Call Mix(int first, int last, int x1, int y1, int x2, int y2, int rows, int cols,
                    const QString &source);
    static Call RawBytes(const QByteArray &bytes);

    // One line, e.g. "change 0 3 5 over" or "raw d5 11 ff 21 05 aa"; for logs and tests.
    QString toString() const;
    bool operator==(const Call &o) const { return toString() == o.toString(); }
};
using Calls = QList<Call>;

// Why the sender would refuse these calls (a screen the protocol in use cannot address); empty
// when they can all go out.
QString Refusal(const Calls &calls, const CProtocolSender *sender);
// Hands the calls to the protocol sender, in order: matrix and screen operations and the fixed
// screen frames alike, so LinkCtrl/Ctrl filters each of them. Calls the sender would refuse are
// not sent at all, not even in part: the refusal is returned. Without a sender, the fixed frames
// go to the communication processor as they are.
QString Execute(const Calls &calls, CProtocolSender *sender, CCommunProc *proc);

// The number of the screen at row-major position n (from 1) when `leaveOut` is left out.
int Number(int n, int leaveOut);
// The input code the TEMB screens take for a source: DVI 3, VGA 2, HDMI 5, anything else 0,
// matched case-sensitively in that order.
unsigned char InputCode(const QString &source);
// The protocol name that has the fixed TEMB frames.
inline QString TembName()
{
    return QStringLiteral("TEMB");
}

// Output resolutions of the wall setup, in list order.
struct Resolution
{
    const char *name;
    int code;
    int width;
    int height;
};
const QList<Resolution> &Resolutions();
// List index of a resolution code, -1 when the code is not in the list.
int ResolutionIndex(int code);

// What the processor is told when the main wall's grid or resolution changed in the setup.
QStringList ProcessorWallCommands(int cols, int rows, int resolutionCode);

// Screens switched on or off from the toolbar: which open/close operations go out.
struct PowerCall
{
    int rows = 0;
    int cols = 0;
    quint32 baud = 0;
};
struct PowerPlan
{
    QList<PowerCall> calls;
    bool toast = false; // the confirmation toast follows
};
// mode 0 control system, 1 processor terminal.
PowerPlan ScreenPowerPlan(int mode, bool mainGridVisible, int gridRows, int gridCols, int mainRows,
                          int mainCols);

class GridModel
{
public:
    using RemarkLookup = std::function<QString(const QString &source)>;

    GridModel();

    // Rebuilds the cells for a grid on a widget of the given size; areas are kept.
    void SetGrid(int rows, int columns, const QSize &widget, int leaveOut);
    // Recomputes the cell rects for a new widget size (numbers kept) and each area's rect from
    // its corner cells.
    void Resize(const QSize &widget);
    void SetRemarkLookup(RemarkLookup lookup) { m_remark = std::move(lookup); }

    int Rows() const { return m_rows; }
    int Columns() const { return m_cols; }
    int CellWidth() const { return m_cellW; }
    int CellHeight() const { return m_cellH; }
    const QVector<Cell> &Cells() const { return m_cells; }
    const QList<Area> &Areas() const { return m_areas; }
    // Removes every area and forgets the configured corners.
    void ClearAreas();

    const Cell *CellAt(const QPoint &p) const;
    const Cell *CellAt(int column, int row) const;
    // Index of the top-most area containing p, -1 when none.
    int AreaIndexAt(const QPoint &p) const;
    const Area *AreaById(int id) const;

    // An area spanning the two corner cells: rect from the first cell's top-left to the second's
    // bottom-right, screens = every cell whose rect meets it, in cell order. Takes a new id.
    Area MakeArea(const Cell &topLeft, const Cell &bottomRight, const QString &source,
                  const QString &remark) const;
    // The corner cells of the rectangle between two points (corners ordered, clamped into the
    // grid so a drag that ends past the edge still names its last screen); false with no cells.
    bool CornerCells(const QPoint &a, const QPoint &b, const Cell **topLeft, const Cell **bottomRight) const;

    // A source dropped at p: one screen switched and joined alone; empty when p is on no cell.
    Calls Drop(const QPoint &p, const QString &source);
    // The area with areaId dragged from one point to another: the covered screens switched
    // one by one (over flag on the last only), then joined. Nothing for a click (see below).
    // A release within kClickDistance pixels of the press is a click and changes nothing.
    Calls DragArea(int areaId, const QPoint &from, const QPoint &to);
    static constexpr int kClickDistance = 4;
    // Configure mode: the one configured area between the two points; nothing is sent.
    void ConfigureArea(const QPoint &from, const QPoint &to, const QString &caption);
    // Corner cells of the configured area (the last area made), if there is one.
    std::optional<std::pair<Cell, Cell>> ConfiguredCorners() const;

    Calls ClearAll();
    Calls FullScreen(const QString &source);
    Calls SingleScreens(const QString &source, const QString &protocolName);
    // The single-screen power frame for the cell at p; empty when p is on no cell.
    Calls ScreenPower(const QPoint &p, bool on) const;

private:
    QRect cellRect(int column, int row) const;
    QString remarkOf(const QString &source) const;
    void recomputeAreaRects();

    int m_rows = 0;
    int m_cols = 0;
    int m_cellW = 0;
    int m_cellH = 0;
    QVector<Cell> m_cells; // column by column, each column top to bottom
    QList<Area> m_areas;   // creation order; later areas lie on top
    RemarkLookup m_remark;
    std::optional<std::pair<QPoint, QPoint>> m_configured; // corner cells as (column, row)
};

} // namespace Grid
