#pragma once

#include <QRect>
#include <QSize>
#include <Qt>

// Edge masks shared by the frameless window bases: 1 left, 2 top, 4 bottom, 8 right; corners
// are sums (3 top-left, 10 top-right, 5 bottom-left, 12 bottom-right).
namespace EdgeResize {

enum Edge { EdgeLeft = 1, EdgeTop = 2, EdgeBottom = 4, EdgeRight = 8 };

// The mask of the edges whose distance from pos is at most margin (inclusive) or below it
// (strict), rect and pos in the same coordinates.
int MaskAt(const QRect &rect, const QPoint &pos, int margin, bool inclusive);
// rect with the edges of mask moved to pos. A moving edge stops where the size reaches min or
// max, so at the minimum an edge can only move outward and at the maximum only inward.
QRect Resized(const QRect &rect, int mask, const QPoint &pos, const QSize &min, const QSize &max);
Qt::Edges ToQtEdges(int mask);
Qt::CursorShape CursorFor(int mask);

} // namespace EdgeResize
