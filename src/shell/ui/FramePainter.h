#pragma once

class QPainter;
class QPixmap;

// Paints pixmap over (0, 0, width, height) as a nine-slice frame: the 48 x 48 corners are
// copied unscaled, the edge bands stretch along their edge and the centre stretches both ways,
// so one small background picture serves windows of every size. A pixmap too small to hold
// two corners, or a target smaller than two corners, is simply stretched over the rectangle.
void DrawFramePixmap(int width, int height, QPainter *painter, const QPixmap &pixmap);
