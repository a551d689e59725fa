#pragma once

#include <QPoint>
#include <QWidget>

// Base of the movable, resizable child windows on the wall canvas: dragged by a title band
// (or anywhere when the band height is 0 or less), resized at its edges, reporting clicks,
// double clicks and the end of a move or resize. Return, Enter and Escape are swallowed so
// they never reach the dialog or window below.
//
// The signals carry WndId(), an id unique to each instance for the run. It stands in for the
// native window id on purpose: asking a child widget for winId() would turn it into a native
// window of its own, which breaks stacking and painting of the canvas' windows.
class CJZMoveWnd : public QWidget
{
    Q_OBJECT
public:
    explicit CJZMoveWnd(QWidget *parent = nullptr);

    WId WndId() const { return m_wndId; }

    // Height of the drag band from the top edge; 0 or less makes the whole window a handle.
    void SetTitleHeight(int height) { m_titleHeight = height; }
    int TitleHeight() const { return m_titleHeight; }
    void SetEdgeMargin(int margin) { m_edgeMargin = margin; }
    int EdgeMargin() const { return m_edgeMargin; }
    int EdgeMask() const { return m_edgeMask; }

signals:
    void SigDragResizeOver(WId hWndID);
    void SigDragMoveOver(WId hWndID);
    void SigClicked(WId iWndID);
    void SigDBClick(WId iWndID);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void updateEdge(const QPoint &globalPos);

    QPoint m_pressPos;
    QPoint m_lastPos;
    bool m_dragging = false;
    int m_titleHeight = 0;
    int m_edgeMask = 0;
    int m_edgeMargin = 4;
    bool m_resized = false;
    WId m_wndId;
};
