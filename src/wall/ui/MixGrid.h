#pragma once

#include "engine/WallEngine.h"

#include "wall/GridModel.h"

#include <QMutex>
#include <QPoint>
#include <QWidget>

#include <functional>

class QMenu;
class CMixGrid;

// The picture of one screen group in the control system (main, left or right wall): a cell per
// screen, selection areas, drops from the matrix source tree, area drags and the per-screen
// menu. Every layout change leaves through Grid::Execute in the order the model gives.
//
// For the main window: SetGrid() from the wall settings, SetEnabled() with the link state,
// SetConfigureMode() around the frame and screen-setting dialogs, FullScreen() and
// SingleScreens() from the source tree's menu.
class CMixGrid : public QWidget
{
    Q_OBJECT
public:
    explicit CMixGrid(QWidget *parent = nullptr);

    // Where the calls go; the console's sender and link unless replaced (tests).
    using Executor = std::function<void(const Grid::Calls &)>;
    void SetExecutor(Executor executor) { m_execute = std::move(executor); }

    void SetGrid(int rows, int columns);
    void ClearAreas();
    void FullScreen(const QString &source);
    void SingleScreens(const QString &source);
    void SetEnabled(bool enabled);
    bool IsGridEnabled() const { return m_enabled; }
    void SetConfigureMode(bool on);
    bool IsConfigureMode() const { return m_configure; }

    int Rows() const;
    int Columns() const;
    // A copy of the model under the lock, for the frame effect and tests.
    Grid::GridModel Model() const;
    std::optional<std::pair<Grid::Cell, Grid::Cell>> ConfiguredCorners() const;

    // The context menu for a point, filled as a right click there would fill it; null when the
    // grid offers none (disabled or in configure mode). The menu's actions call MenuAction().
    QMenu *FillMenu(const QPoint &pos);
    QMenu *Menu() const { return m_menu; }

    static QString ConfigureCaption();
    // The areas with their sources and screens, and every screen outside them, as text; kept
    // as the widget's accessible description.
    QString AccessibleText() const;
    // What the operator should do next when the picture cannot be used yet (no screens, or not
    // connected); empty when it can. Drawn over the picture.
    QString HintText() const;

public slots:
    void SlotMenuClick(QAction *action);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Executes the calls of an operation; before is the model as it was before the operation.
    void run(const Grid::Calls &calls, const Grid::GridModel &before);

    mutable QMutex m_lock; // the model's cells and areas
    Grid::GridModel m_model;
    Executor m_execute;
    QMenu *m_menu;
    bool m_enabled = false;
    bool m_configure = false;
    bool m_dragging = false;
    bool m_sourceHover = false;
    bool m_menuHighlight = false;
    int m_dragAreaId = -1;
    QString m_dragSource;
    QString m_dragRemark;
    QPoint m_dragStart;
    QPoint m_dragEnd;
    QPoint m_menuPos;
    QRect m_menuCellRect;
    int m_menuAreaIndex = -1;
    QString m_menuAreaSource;
};

class CWndMatrixSet;

// Whole-wall operations the main window runs on its three grids.
namespace GridActions {

// Screen power of one wall (0 main, 1 left, 2 right) through the engine, which decides from the
// mode and the settings alone, then in processor mode the confirmation toast over toastParent.
// No widget's visibility plays a part: the main window may be hidden behind the control panel.
void WallScreenPower(CWallEngine *engine, bool on, int wall, QWidget *toastParent, CWallEngine::Actor actor);

// The wall setup confirmed in the control system: each grid shown only when its group is open,
// sized by its rows and columns, its areas cleared. Null grids are skipped.
void ApplyWallSettings(CMixGrid *mainGrid, CMixGrid *leftGrid, CMixGrid *rightGrid);
// ... and when the loaded screen protocol is not a TEMB one, the first matrix protocol is
// chosen and the matrix setup confirmed as if its button were pressed. True when it was.
bool ConfirmFirstMatrixProtocol(CWndMatrixSet *matrixSet);

// The wall setup confirmed in processor mode with the main group changed: "<clear>",
// "<m_set,cols,rows,1>", "<res_set,code>" from the stored settings, queued in that order.
void SendProcessorWall(CCommunProc *proc);

} // namespace GridActions
