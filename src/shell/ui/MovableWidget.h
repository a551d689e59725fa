#pragma once

#include <QPoint>
#include <QWidget>

// Base of every top-level window and dialog: frameless, moved by dragging anywhere that no
// child takes the mouse, resized at its borders once a derived class sets a border width.
// Moving and resizing go through the window manager (QWindow::startSystemMove/Resize) where
// one answers; without one (offscreen, a bare X server) the geometry is changed by hand.
// A maximised or full-screen window neither moves nor resizes.
class CMovableWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CMovableWidget(QWidget *parent = nullptr);

    // Width of the resize border in pixels; -1 (the default) disables border resizing.
    void SetBorderWidth(int width) { m_borderWidth = width; }
    int BorderWidth() const { return m_borderWidth; }
    void SetMoveLocked(bool locked) { m_moveLocked = locked; }
    bool IsMoveLocked() const { return m_moveLocked; }

    // Edge mask (1 left, 2 top, 4 bottom, 8 right) of a global position on the window's
    // frame, 0 when border resizing is off or the window is maximised or full screen.
    int EdgeMaskAt(const QPoint &globalPos) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool isMaxOrFull() const;

    bool m_dragging = false;
    QPoint m_lastPos;
    int m_edgeMask = 0;
    int m_borderWidth = -1;
    bool m_moveLocked = false;
    // The window manager is asked once per press; after a refusal the press is handled by hand.
    bool m_askedSystem = false;
};
