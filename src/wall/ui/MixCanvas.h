#pragma once

#include <functional>

#include "wall/WallModel.h"

#include <QHash>
#include <QMap>
#include <QPen>
#include <QSet>
#include <QWidget>

class CCommunProc;
class CMixItem;
class CWndProcesserFrameSet;

// The picture of the processor wall. Sources dropped from the processor tree become windows;
// every gesture on a window goes through Wall::WallModel, whose commands are queued on the link
// and announced as SigCommand, and whose records the window items then show. A window sync
// rebuilds the picture from the processor's list without sending anything.
//
// For the main window: ReLayout() after the grid or wall size changed (and on resize),
// SetDropEnabled() with the link state, AddSyncedWindow() for each "<win_sync" reply,
// RemoveAllWindows() before "<clear>" or "<win_sync>", UpdateWindowSource() after a switch,
// GetWindowTable()/SelectWindow() for the window menu, and SigWndSwitchSignal to open the
// signal switch.
class CMixCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit CMixCanvas(QWidget *parent = nullptr);
    ~CMixCanvas() override;

    // The link the commands go to; CCommunProc::Instance() unless set (a separate link in tools).
    void SetLink(CCommunProc *link) { m_link = link; }
    // Where the commands of one gesture go, together; the link of SetLink when unset.
    void SetCommandSink(std::function<void(const QStringList &commands)> sink) { m_sink = std::move(sink); }

    void SetDropEnabled(bool enabled) { m_dropEnabled = enabled; }
    bool IsDropEnabled() const { return m_dropEnabled; }
    void SetScreenGrid(int rows, int columns);
    // Wall size in wall pixels; one screen's size comes from DstScreen/WidthOne and HeightOne.
    void SetWallResolution(int wallWidth, int wallHeight);
    // The grid and wall size of the main group from the settings, both at once.
    void ReLayout();

    // A window reported by the processor; ignored before the first wall resolution. The remark
    // is read from the settings for uri. Sends nothing.
    bool AddSyncedWindow(int number, const QString &uri, const QString &cid, const QString &pid,
                         const QString &ctype, int x, int y, int width, int height);
    bool UpdateWindowSource(int number, const QString &pid, const QString &cid, const QString &ctype,
                            const QString &remark);
    void RemoveAllWindows();
    // Window number -> item, for every number 1..64 (null for a free one).
    QMap<int, CMixItem *> GetWindowTable() const;
    // Ports whose card reports no signal; their windows carry the "no signal" marker.
    void SetPortsWithoutSignal(const QSet<QString> &pids);
    // Raises and selects the window with that number, as a click on it does.
    void SelectWindow(int number);

    const Wall::WallModel &Model() const { return m_model; }
    CMixItem *ItemOf(int number) const { return m_items.value(number); }
    CWndProcesserFrameSet *Trimmer() const { return m_trimmer; }

    // The cell labels as they are painted: only those no window covers.
    struct CellLabelPlace
    {
        int screen = 0;
        QString text;
        QRect rect;
    };
    QList<CellLabelPlace> CellLabels() const;
    static QString CellLabel(const Wall::ScreenCell &cell);

signals:
    void SigWndSwitchSignal(int iWndNo, int iPID);
    // Every command this canvas queues, in order, as it queues it.
    void SigCommand(QString strCmd);
    // A gesture changed the windows (opened, moved, resized, layered, closed).
    void SigWindowsChanged();

public slots:
    void SlotClearAll(WId hWndID);
    void SlotItemRaise(WId hWndID);
    void SlotItemClose(WId hWndID);
    void SlotItemTile(WId hWndID);
    void SlotItemFull(WId hWndID);
    void SlotItemResize(WId hWndID);
    void SlotItemMove(WId hWndID);
    void SlotItemFrame(WId hWndID);
    void SlotItemSwitch(WId hWndID);
    void SlotItemRestore(WId hWndID);
    void SlotItemFrameChange(WId hWndID, QRect rtShow);
    void SlotItemClicked(WId hWndID);
    void SlotItemDBClick(WId hWndID);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    int numberOf(WId id) const;
    CMixItem *makeItem();
    void removeItem(CMixItem *item);
    // Queues the commands, shows the toast and brings the items in line with the model.
    void apply(const Wall::Result &result);
    void syncItems();
    void send(const QString &command);
    void updateAccessibleText();
    QFont labelFont() const;

    Wall::WallModel m_model;
    bool m_dropEnabled = false;
    QHash<int, CMixItem *> m_items; // by window number
    QHash<WId, int> m_numbers;      // item id -> window number
    QList<int> m_shownOrder;        // stacking order the widgets were last given
    QSet<QString> m_noSignal;       // ports without a signal
    QPen m_gridPen;
    QPen m_labelPen;
    CCommunProc *m_link = nullptr;
    CWndProcesserFrameSet *m_trimmer = nullptr;
    std::function<void(const QStringList &commands)> m_sink;
};
