/*
 * Frameless widget that a user can move by dragging its title strip, or anywhere when the title
 * height is not positive, and resize by dragging within the edge margin. Signals report clicks,
 * double clicks and finished moves or resizes, each carrying an id fixed at construction. Mouse
 * tracking keeps the edge mask and cursor current while no button is held. A press then keeps that
 * mask, and the move handler gives resizing priority over moving.
 */
#include "shell/ui/JZMoveWnd.h"

#include "shell/ui/EdgeResize.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <atomic>

namespace {
WId nextWndId()
{
    // Each construction takes the next value of one process-wide atomic counter, so ids are
    // distinct within the process even when widgets are built on several threads.
    static std::atomic<quintptr> counter {0x10000};
    return static_cast<WId>(++counter);
}

QRect globalRect(const QWidget *w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}
} // namespace

CJZMoveWnd::CJZMoveWnd(QWidget *parent) : QWidget(parent, Qt::FramelessWindowHint), m_wndId(nextWndId())
{
    setMouseTracking(true);
}

void CJZMoveWnd::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // Accepting these keys stops them from propagating to the parent, so Enter or Escape does
    // nothing here.
    case Qt::Key_Escape: event->accept(); return;
    default: QWidget::keyPressEvent(event);
    }
}

void CJZMoveWnd::updateEdge(const QPoint &globalPos)
{
    // The strict test means a pointer exactly m_edgeMargin pixels from an edge counts as inside.
    m_edgeMask = EdgeResize::MaskAt(globalRect(this), globalPos, m_edgeMargin, false);
    setCursor(EdgeResize::CursorFor(m_edgeMask));
}

void CJZMoveWnd::mousePressEvent(QMouseEvent *event)
{
    // Every press, whatever the button, raises the widget and emits SigClicked; only the left
    // button starts a drag.
    raise();
    if (event->button() == Qt::LeftButton) {
        m_pressPos = event->globalPosition().toPoint();
        m_dragging = false;
        // The title test uses the local y, so with a title height of 30 a press at y = 31 starts
        // no move.
        if (m_titleHeight <= 0 || event->position().y() <= m_titleHeight) {
            m_dragging = true;
            m_lastPos = m_pressPos;
        }
    }
    emit SigClicked(m_wndId);
}

void CJZMoveWnd::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint global = event->globalPosition().toPoint();
    if (!(event->buttons() & Qt::LeftButton)) {
        updateEdge(global);
        return;
    }
    // The mask is not recomputed while the button is held, so the edge being dragged stays the
    // same even when the pointer leaves the margin.
    if (m_edgeMask != 0) {
        // Geometry is in the parent's coordinates (the canvas), the mouse too.
        const QPoint inParent = isWindow() ? global : mapToParent(event->position().toPoint());
        const QRect current = isWindow() ? frameGeometry() : geometry();
        const QRect next = EdgeResize::Resized(current, m_edgeMask, inParent, minimumSize(), maximumSize());
        if (next != current) {
            setGeometry(next);
            m_resized = true;
        }
    } else if (m_dragging) {
        // The move is the pointer's step since the last event: from (10, 10) to (13, 8) shifts the
        // widget by (3, -2).
        move(pos() + global - m_lastPos);
        m_lastPos = global;
    }
}

void CJZMoveWnd::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint global = event->globalPosition().toPoint();
    if (m_edgeMask != 0) {
        updateEdge(global);
        // SigDragResizeOver is emitted only when the geometry actually changed during the drag;
        // updateEdge() first resets the mask and cursor for the pointer's final spot.
        if (m_resized)
            emit SigDragResizeOver(m_wndId);
        m_resized = false;
    }
    if (m_dragging) {
        // Pressing and releasing on the same point counts as a click, not a move, and emits no
        // SigDragMoveOver.
        if (global != m_pressPos)
            emit SigDragMoveOver(m_wndId);
        m_dragging = false;
    }
}

void CJZMoveWnd::mouseDoubleClickEvent(QMouseEvent *event)
{
    Q_UNUSED(event);
    emit SigDBClick(m_wndId);
}
