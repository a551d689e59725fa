/*
 * Implements the nine-slice drawing by cutting the pixmap into nine source rectangles, each drawn
 * into its matching target rectangle.
 */
#include "shell/ui/FramePainter.h"

#include <QPainter>
#include <QPixmap>

namespace {
constexpr int kCorner = 48;
}

void DrawFramePixmap(int width, int height, QPainter *painter, const QPixmap &pixmap)
{
    if (!painter || pixmap.isNull() || width <= 0 || height <= 0)
        return;
    // Device-independent size: a high-DPI pixmap is sliced in its logical pixels.
    const qreal dpr = pixmap.devicePixelRatio();
    // Example: a 200 x 150 pixmap at ratio 2 counts as 100 x 75 here; 75 is below 96, so it is
    // stretched whole. Source rectangles are scaled back up by dpr when drawn.
    const int pw = qRound(pixmap.width() / dpr);
    const int ph = qRound(pixmap.height() / dpr);
    if (pw < 2 * kCorner || ph < 2 * kCorner || width < 2 * kCorner || height < 2 * kCorner) {
        painter->drawPixmap(QRect(0, 0, width, height), pixmap);
        return;
    }
    const int c = kCorner;
    const int srcMidW = pw - 2 * c;
    const int srcMidH = ph - 2 * c;
    const int dstMidW = width - 2 * c;
    const int dstMidH = height - 2 * c;
    auto part = [&](int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh) {
        // A target exactly 96 pixels wide leaves the middle bands 0 wide, and this guard skips
        // them instead of drawing empty rectangles.
        if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
            return;
        painter->drawPixmap(QRectF(dx, dy, dw, dh), pixmap, QRectF(sx * dpr, sy * dpr, sw * dpr, sh * dpr));
    };
    // Corners, unscaled.
    part(0, 0, c, c, 0, 0, c, c);
    part(width - c, 0, c, c, pw - c, 0, c, c);
    part(0, height - c, c, c, 0, ph - c, c, c);
    part(width - c, height - c, c, c, pw - c, ph - c, c, c);
    // Top and bottom bands stretch horizontally, left and right bands vertically.
    part(c, 0, dstMidW, c, c, 0, srcMidW, c);
    part(c, height - c, dstMidW, c, c, ph - c, srcMidW, c);
    part(0, c, c, dstMidH, 0, c, c, srcMidH);
    part(width - c, c, c, dstMidH, pw - c, c, c, srcMidH);
    // Centre stretches both ways.
    part(c, c, dstMidW, dstMidH, c, c, srcMidW, srcMidH);
}
