/*
 * Moves and resizes a frameless window with the left button. A press records the cursor and the
 * edge under it; each move with the button down either hands the drag to the window manager once
 * or changes the geometry by hand; a release ends it. Moves without a press only set the cursor
 * shape.
 */
#include "shell/ui/MovableWidget.h"

#include "shell/ui/EdgeResize.h"

#include <QMouseEvent>
#include <QWindow>

CMovableWidget::CMovableWidget(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    // Tracking lets the cursor show the resize shape before a button is pressed.
    setMouseTracking(true);
}

bool CMovableWidget::isMaxOrFull() const
{
    return windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
}

int CMovableWidget::EdgeMaskAt(const QPoint &globalPos) const
{
    if (m_borderWidth < 0 || isMaxOrFull())
        return 0;
    return EdgeResize::MaskAt(frameGeometry(), globalPos, m_borderWidth, true);
}

void CMovableWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_lastPos = event->globalPosition().toPoint();
        // A press on no edge gives mask 0, which makes the drag a move rather than a resize.
        m_edgeMask = EdgeMaskAt(m_lastPos);
        m_dragging = true;
        m_askedSystem = false;
    }
    QWidget::mousePressEvent(event);
}

void CMovableWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint global = event->globalPosition().toPoint();
    if (!m_dragging || !(event->buttons() & Qt::LeftButton)) {
        if (m_borderWidth >= 0)
            setCursor(EdgeResize::CursorFor(EdgeMaskAt(global)));
        QWidget::mouseMoveEvent(event);
        return;
    }
    if (!isMaxOrFull()) {
        QWindow *window = windowHandle();
        if (m_edgeMask != 0) {
            if (!m_askedSystem) {
                m_askedSystem = true;
                // A true return means the window manager now runs the drag, so this press stops
                // here; after a refusal, every later move of the press resizes by hand.
                if (window && window->startSystemResize(EdgeResize::ToQtEdges(m_edgeMask))) {
                    m_dragging = false;
                    return;
                }
            }
            setGeometry(EdgeResize::Resized(geometry(), m_edgeMask, global, minimumSize(), maximumSize()));
        } else if (!m_moveLocked) {
            if (!m_askedSystem) {
                m_askedSystem = true;
                if (window && window->startSystemMove()) {
                    m_dragging = false;
                    return;
                }
            }
            // Moves by the cursor's travel since the last event: from (100,100) to (110,95) the
            // window shifts by (10,-5).
            move(pos() + global - m_lastPos);
            m_lastPos = global;
        }
    }
    QWidget::mouseMoveEvent(event);
}

void CMovableWidget::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    m_edgeMask = 0;
    QWidget::mouseReleaseEvent(event);
}

void CMovableWidget::leaveEvent(QEvent *event)
{
    if (!m_dragging)
        unsetCursor();
    QWidget::leaveEvent(event);
}
