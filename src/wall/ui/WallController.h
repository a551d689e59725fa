#pragma once

#include <QObject>
#include <QString>

#include <functional>

class CMixCanvas;
class CMixGrid;
class CUserTree;
class CWallEngine;
class CWallFrame;
class CWndFrameSet;
class CWndMatrixSet;
class CWndMixSet;
class CWndSetRemark;
class CWndSignalSwitch;
class QMenu;
class QWidget;

// The wall pictures and the source trees as a view of the engine: the processor's canvas and
// card tree draw what the engine reports, the control system's three screen grids and the
// matrix input tree show the settings, and the dialogs that configure them (wall setup, matrix
// setup, frame effect, remark, signal switch) call the engine or the settings and redraw.
// The host only places the widgets and forwards the toolbar's buttons.
class CWallController : public QObject
{
    Q_OBJECT
public:
    // host parents every widget and dialog made here.
    CWallController(CWallEngine *engine, QWidget *host);

    CUserTree *MatrixTree() const { return m_matrixTree; }
    CUserTree *ProcessorTree() const { return m_processorTree; }
    CMixCanvas *Canvas() const { return m_canvas; }
    // The canvas inside its frame, which keeps the wall's aspect.
    CWallFrame *CanvasFrame() const { return m_canvasFrame; }
    // The three screen grids side by side.
    QWidget *GridPage() const { return m_gridPage; }
    CMixGrid *Grid(int wall) const { return m_grids[wall]; }
    CWndMixSet *MixSetDialog() const { return m_wndMixSet; }
    CWndMatrixSet *MatrixSetDialog() const { return m_wndMatrixSet; }
    CWndFrameSet *FrameSetDialog() const { return m_wndFrameSet; }

    // Whether the toolbar shows the picture-adjustment button (the matrix dialog asks).
    void SetScreenPicVisible(std::function<bool()> visible);

    // Processor mode shows the canvas and the card tree, the control system the grids.
    void SetProcessorMode(bool processor);
    bool IsProcessorMode() const { return m_processor; }
    // The canvas follows the main wall's rows, columns and screen size.
    void Relayout();
    // The pictures and the tree menus take gestures only while a device is connected.
    void SetEnabled(bool on);
    // The window menu as it would pop up now; null (and the toast) with no window.
    QMenu *BuildWindowMenu();

public slots:
    void SlotConfigMainScreen(const QString &uri);
    void SlotConfigLeftScreen(const QString &uri);
    void SlotConfigRightScreen(const QString &uri);
    void SlotConfigSingleMainScreen(const QString &uri);
    void SlotConfigRemark(const QString &uri);
    void SlotRemarkConfirm(const QString &uri, const QString &remark);
    void SlotWndSwitchSignal(int window, int pid);
    void SlotSignalSwitchConfirm();
    void OpenMixSet();
    void SlotMixSetConfirm();
    void OpenMatrixSet();
    void SlotMatrixSetConfirm();
    void OpenWindowMenu();
    void OpenFrameSet();
    void SlotWndFrameSetClose();

signals:
    // The wall picture took a new size or layout.
    void SigLayoutChanged();

private:
    bool requireConnected();
    void fillMatrixTree();

    CWallEngine *m_engine;
    QWidget *m_host;
    bool m_processor = false;
    CUserTree *m_matrixTree = nullptr;
    CUserTree *m_processorTree = nullptr;
    CMixCanvas *m_canvas = nullptr;
    CWallFrame *m_canvasFrame = nullptr;
    QWidget *m_gridPage = nullptr;
    CMixGrid *m_grids[3] = {nullptr, nullptr, nullptr};
    QMenu *m_windowMenu = nullptr;
    CWndMixSet *m_wndMixSet = nullptr;
    CWndMatrixSet *m_wndMatrixSet = nullptr;
    CWndFrameSet *m_wndFrameSet = nullptr;
    CWndSetRemark *m_wndSetRemark = nullptr;
    CWndSignalSwitch *m_wndSignalSwitch = nullptr;
};
