/*
 * Geometry helpers for frameless windows. MaskAt() turns a pointer position into an edge mask, and
 * CursorFor() and ToQtEdges() translate that mask for Qt. Resized() moves the edges in the mask to
 * the pointer within size limits.
 */
#include "shell/ui/EdgeResize.h"

#include <QtGlobal>

namespace EdgeResize {

int MaskAt(const QRect &rect, const QPoint &pos, int margin, bool inclusive)
{
    // Strict mode excludes a point exactly margin pixels away; inclusive mode takes it.
    auto near = [&](int distance) { return inclusive ? distance <= margin : distance < margin; };
    int mask = 0;
    // With else-if a mask never holds two opposite edges: for margin 5 and a rect spanning x 0 to
    // 3, x = 2 is near both sides and yields left only.
    if (near(qAbs(pos.x() - rect.left())))
        mask |= EdgeLeft;
    else if (near(qAbs(pos.x() - rect.right())))
        mask |= EdgeRight;
    if (near(qAbs(pos.y() - rect.top())))
        mask |= EdgeTop;
    else if (near(qAbs(pos.y() - rect.bottom())))
        mask |= EdgeBottom;
    return mask;
}

QRect Resized(const QRect &rect, int mask, const QPoint &pos, const QSize &min, const QSize &max)
{
    QRect r = rect;
    // The minimum is raised to at least 1 and the maximum to at least the minimum, because
    // qBound() needs its lower bound not above its upper one.
    const int minW = qMax(1, min.width());
    const int minH = qMax(1, min.height());
    const int maxW = qMax(minW, max.width());
    const int maxH = qMax(minH, max.height());
    if (mask & EdgeLeft) {
        // Example: left 100, right 299, pos.x 150 and minW 50 give width 150 and a new left of
        // 150; pos.x 280 asks for width 20, is clamped to 50 and puts left at 250.
        const int width = qBound(minW, rect.right() - pos.x() + 1, maxW);
        r.setLeft(rect.right() - width + 1);
    } else if (mask & EdgeRight) {
        const int width = qBound(minW, pos.x() - rect.left() + 1, maxW);
        r.setRight(rect.left() + width - 1);
    }
    if (mask & EdgeTop) {
        const int height = qBound(minH, rect.bottom() - pos.y() + 1, maxH);
        r.setTop(rect.bottom() - height + 1);
    } else if (mask & EdgeBottom) {
        const int height = qBound(minH, pos.y() - rect.top() + 1, maxH);
        r.setBottom(rect.top() + height - 1);
    }
    return r;
}

Qt::Edges ToQtEdges(int mask)
{
    Qt::Edges edges;
    if (mask & EdgeLeft)
        edges |= Qt::LeftEdge;
    if (mask & EdgeTop)
        edges |= Qt::TopEdge;
    if (mask & EdgeBottom)
        edges |= Qt::BottomEdge;
    if (mask & EdgeRight)
        edges |= Qt::RightEdge;
    return edges;
}

Qt::CursorShape CursorFor(int mask)
{
    switch (mask) {
    case EdgeLeft | EdgeTop:
    case EdgeRight | EdgeBottom: return Qt::SizeFDiagCursor;
    case EdgeRight | EdgeTop:
    case EdgeLeft | EdgeBottom: return Qt::SizeBDiagCursor;
    case EdgeLeft:
    case EdgeRight: return Qt::SizeHorCursor;
    case EdgeTop:
    case EdgeBottom: return Qt::SizeVerCursor;
    // Zero and any other combination, such as left with right, fall back to the arrow.
    default: return Qt::ArrowCursor;
    }
}

} // namespace EdgeResize
