#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

// The processor wall as the console sees it: the screen cells of the main group, the windows in
// layer order (bottom first) and the rules that turn an operator's gesture into processor
// commands. No widgets here: the canvas feeds gestures in, applies the resulting window records
// to its items and queues the returned commands, so every rule can be checked without a screen.
namespace Wall {

constexpr int kMaxWindows = 64;
// Rows and columns of a screen group, on the canvas and in the wall setup alike.
constexpr int kMaxWallSide = 64;
// One screen's size in pixels, as the wall setup accepts it.
constexpr int kMaxScreenPixels = 16384;
// A window edge this close to a cell edge (or closer) snaps onto it after a move.
constexpr int kSnapDistance = 10;

struct ScreenCell
{
    int number = 0; // 1-based, row-major
    int column = 0;
    int row = 0;
    QRect rect; // canvas pixels
};

struct WindowRecord
{
    int number = 0;
    QString uri;
    QString cid;
    QString pid;
    QString ctype;
    QString displayName;
    QString remark;
    QRect geometry;    // canvas pixels, where the item is drawn
    QRect wallRect;    // wall pixels, as last sent to or read from the processor
    QRect restoreRect; // canvas pixels saved by tile/full; width 0 = none
    QVector<int> covered;
    bool selected = false;
    bool restoreVisible = false;
};

struct DropSource
{
    QString uri;
    QString cid;
    QString pid;
    QString ctype;
    QString remark;
};

// What one operation did: the commands to queue in order, a toast to show (Chinese only, as the
// processor console always had them), and whether the window list changed at all.
struct Result
{
    QStringList commands;
    QString toast;
    bool changed = false;
    int window = 0; // the window made or acted on, 0 if none
};

class WallModel
{
public:
    WallModel();

    // Rebuilds the screen cells for a grid on a widget of the given size.
    void SetScreenGrid(int rows, int columns, const QSize &widget);
    // Wall size in wall pixels and one screen's size; the usable area follows the widget size.
    void SetWallResolution(int wallWidth, int wallHeight, int screenWidth, int screenHeight,
                           const QSize &widget);

    int Rows() const { return m_rows; }
    int Columns() const { return m_columns; }
    int CellWidth() const { return m_cellW; }
    int CellHeight() const { return m_cellH; }
    int UsableWidth() const { return m_usableW; }
    int UsableHeight() const { return m_usableH; }
    double ScaleX() const { return m_scaleX; }
    double ScaleY() const { return m_scaleY; }
    const QVector<ScreenCell> &Screens() const { return m_screens; }
    // Follows a new widget size: rebuilds the cells for the same grid and wall, and puts every
    // window back where its wall rectangle lies on the new cells. Sends nothing.
    void Refit(const QSize &widget);

    // Coordinate rules.
    QRect CanvasToWall(const QRect &r) const;
    QRect WallToCanvasExact(const QRect &r) const; // windows read back from the processor
    QRect WallToCanvasPlain(const QRect &r) const; // trimmer and undoing a refused move

    const ScreenCell *ScreenAt(const QPoint &p) const;
    QVector<int> CoveredScreens(const QRect &r) const;
    // True when some screen under r already shows two windows, counting every window on it
    // except window `except` (the one being moved; -1 for a new window).
    bool LayerFull(const QRect &r, int except) const;
    // Lowest free window number, 0 when all 64 are taken.
    int LowestFreeNumber() const;

    const QList<WindowRecord> &Windows() const { return m_stack; }
    const WindowRecord *Find(int number) const;
    bool IsTopMost(int number) const;
    QRect FullTarget() const { return QRect(0, 0, m_usableW, m_usableH); }

    // Operator gestures.
    Result Drop(const QPoint &p, const DropSource &src);
    Result Close(int number);
    Result Raise(int number); // raise and click alike
    Result ClearAll();
    Result Move(int number, const QRect &draggedTo);
    Result Resize(int number, const QRect &resizedTo);
    Result Tile(int number);
    Result Full(int number);
    Result Restore(int number);
    Result DoubleClick(int number);
    // The trimmer's rectangle in wall pixels; kept at least 1 x 1 and inside the wall.
    Result FrameChange(int number, const QRect &wallRect);
    QRect BoundToWall(const QRect &wallRect) const;

    // From the processor; they send nothing.
    bool AddSynced(int number, const DropSource &src, const QRect &wallRect);
    bool UpdateSource(int number, const QString &pid, const QString &cid, const QString &ctype,
                      const QString &remark);
    void RemoveAll();

private:
    int indexOf(int number) const;
    void selectOnly(int number);
    // Sends the current geometry of window i as a move (the common tail of move-type gestures).
    void sendGeometry(int i, Result &res);
    void closeAt(int i, Result &res);
    QString movCommand(const WindowRecord &w, const QRect &wall) const;

    int m_rows = 4;
    int m_columns = 4;
    int m_cellW = 1;
    int m_cellH = 1;
    int m_usableW = 0;
    int m_usableH = 0;
    int m_wallW = 0;
    int m_wallH = 0;
    int m_screenW = 0;
    int m_screenH = 0;
    double m_scaleX = 0;
    double m_scaleY = 0;
    QVector<ScreenCell> m_screens;
    QList<WindowRecord> m_stack;
    bool m_used[kMaxWindows + 1] = {};
};

} // namespace Wall
