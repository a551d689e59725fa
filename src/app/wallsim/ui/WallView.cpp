/*
 * Paints the simulated wall from the processor, matrix and screen states held by SimDevices, and
 * repaints whenever SimDevices reports a change. Each paint fits the wall's pixel size into the
 * widget, then draws four layers, each covering the ones before it: screen backgrounds with
 * position and input, then processor windows clipped to the wall, then each screen's own overlays
 * (off, subtitle, matrix chip, ID), then the bezel lines. Window rectangles use the same scale as
 * the screens, so a window given in wall pixels lands on the screens it spans.
 */
#include "WallView.h"
#include "sources/InputTypes.h"

#include "SimDevices.h"

#include <QPainter>
#include <QFontMetricsF>
#include <QPainterPath>

#include <algorithm>

namespace {

// Inputs take the palette in card order, so neighbouring inputs never share a colour.
QColor sourceColor(const SimProcessor *proc, const QString &pid)
{
    static const QColor palette[] = {
        QColor(0x3b, 0x82, 0xf6), QColor(0x10, 0xb9, 0x81), QColor(0xf5, 0x9e, 0x0b),
        QColor(0xef, 0x44, 0x44), QColor(0x8b, 0x5c, 0xf6), QColor(0x06, 0xb6, 0xd4),
        QColor(0xec, 0x48, 0x99), QColor(0x84, 0xcc, 0x16),
    };
    // Counts two slots per card, port1 then port2, up to the port equal to pid: with cards (A,B)
    // and (C,D), pid C gives index 2. A pid on no card gets twice the card count, and the modulo
    // wraps so that ports eight slots apart share a colour.
    int index = 0;
    for (const SimCard &c : proc->cards()) {
        if (c.port1 == pid)
            break;
        ++index;
        if (c.port2 == pid)
            break;
        ++index;
    }
    return palette[index % (sizeof palette / sizeof palette[0])];
}

QString screenInputName(int code)
{
    switch (code) {
    case 2: return QStringLiteral("VGA");
    case 3: return QStringLiteral("DVI");
    case 5: return QStringLiteral("HDMI");
    default: return QStringLiteral("IN %1").arg(code);
    }
}

QColor subtitleColor(int code)
{
    switch (code) {
    case 1: return QColor(0xff, 0x4d, 0x4d);
    case 2: return QColor(0x4a, 0xde, 0x80);
    case 3: return QColor(0x60, 0xa5, 0xfa);
    default: return Qt::white;
    }
}

} // namespace

WallView::WallView(SimDevices *devices, QWidget *parent) : QWidget(parent), m_devices(devices)
{
    // paintEvent fills the whole rect first, so Qt need not clear the background before each
    // paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(tr("Simulated wall"));
    // qOverload picks the no-argument update slot, so any change in the devices schedules one
    // repaint.
    connect(devices, &SimDevices::changed, this, qOverload<>(&QWidget::update));
}

void WallView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0x16, 0x19, 0x1e));

    const SimProcessor *proc = m_devices->processor();
    const SimMatrix *matrix = m_devices->matrix();
    const SimScreens *screens = m_devices->screens();
    const int cols = proc->cols(), rows = proc->rows();
    const ScreenSize size = proc->screenSize();
    const double wallW = double(size.width) * cols, wallH = double(size.height) * rows;

    // Fit the wall into the widget, keeping the screens' shape.
    const QRectF avail = QRectF(rect()).adjusted(16, 16, -16, -16);
    // The smaller ratio wins so the whole wall fits: a 2×2 wall of 1920×1080 screens (3840×2160)
    // in a 960×560 area gives min(0.25, 0.259) = 0.25, a 960×540 wall centred with 10 px above and
    // below.
    const double scale = std::min(avail.width() / wallW, avail.height() / wallH);
    const QRectF wall(avail.x() + (avail.width() - wallW * scale) / 2,
                      avail.y() + (avail.height() - wallH * scale) / 2, wallW * scale, wallH * scale);
    const double cellW = wall.width() / cols, cellH = wall.height() / rows;
    auto cellRect = [&](int c, int r) {
        return QRectF(wall.x() + c * cellW, wall.y() + r * cellH, cellW, cellH);
    };

    QFont small = font();
    // Text follows the cell height but stays within a readable band: with 270 px cells, 270/12 =
    // 22.5 is cut to 9 pt.
    small.setPointSizeF(std::max(6.0, std::min(9.0, cellH / 12)));
    QFont label = font();
    label.setPointSizeF(std::max(7.0, std::min(13.0, cellH / 9)));
    label.setBold(true);

    // Screens.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const QRectF cr = cellRect(c, r);
            QLinearGradient g(cr.topLeft(), cr.bottomRight());
            g.setColorAt(0, QColor(0x2a, 0x33, 0x3f));
            g.setColorAt(1, QColor(0x1f, 0x26, 0x2f));
            p.fillRect(cr, g);
            p.setFont(small);
            p.setPen(QColor(0x7a, 0x85, 0x94));
            // Screens are labelled row - column, both counted from 1.
            p.drawText(cr.adjusted(6, 4, -6, -4), Qt::AlignLeft | Qt::AlignTop,
                       QStringLiteral("%1 - %2").arg(QString::number(r + 1), QString::number(c + 1)));
            const SimScreenState s = screens->screen(c, r);
            // A negative input means none is set, so no input line is drawn.
            if (s.input >= 0) {
                p.drawText(cr.adjusted(6, 4, -6, -4), Qt::AlignLeft | Qt::AlignBottom,
                           tr("input %1").arg(screenInputName(s.input)));
            }
        }
    }

    // Processor windows, bottom layer first, clipped to the wall.
    p.save();
    p.setClipRect(wall);
    const QList<SimWindow> &windows = proc->windows();
    for (int i = 0; i < windows.size(); ++i) {
        const SimWindow &w = windows[i];
        // Window rectangles are in wall pixels; the same scale and offset as the cells put them
        // over the screens they cover.
        const QRectF wr(wall.x() + w.rect.x() * scale, wall.y() + w.rect.y() * scale, w.rect.width() * scale,
                        w.rect.height() * scale);
        const QColor base = sourceColor(proc, w.pid);
        const QColor fill = base.darker(170);
        // The last window in the list is painted last and so lies on top; it alone gets a white
        // outline.
        p.setPen(QPen(i == windows.size() - 1 ? QColor(Qt::white) : base.lighter(130), 2));
        p.setBrush(fill);
        p.drawRect(wr.adjusted(1, 1, -1, -1));
        // A port whose signal is 0 gets a hatched overlay here and a "no signal" note below.
        if (proc->signalOfPort(w.pid) == 0) {
            p.setBrush(QBrush(base.darker(120), Qt::BDiagPattern));
            p.setPen(Qt::NoPen);
            p.drawRect(wr.adjusted(2, 2, -2, -2));
        }
        const QRectF text = wr.adjusted(8, 6, -8, -6);
        p.setPen(Qt::white);
        p.setFont(label);
        p.drawText(
            text, Qt::AlignLeft | Qt::AlignTop,
            QStringLiteral("%1  %2_%3").arg(QString::number(w.number), InputTypes::Name(w.ctype), w.pid));
        p.setFont(small);
        p.setPen(QColor(0xe5, 0xe7, 0xeb));
        QString info = tr("layer %1 of %2").arg(QString::number(i + 1), QString::number(windows.size()));
        if (proc->signalOfPort(w.pid) == 0)
            info += QStringLiteral(" \u00b7 ") + tr("no signal");
        p.drawText(text, Qt::AlignLeft | Qt::AlignBottom, info);
    }
    p.restore();

    // What each screen itself puts on top: darkness when off, subtitles, its ID.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const QRectF cr = cellRect(c, r);
            const SimScreenState s = screens->screen(c, r);
            // A switched-off screen covers the windows under it and skips its subtitle, chip and
            // ID.
            if (!s.power) {
                p.fillRect(cr, QColor(0x05, 0x06, 0x08));
                p.setFont(label);
                p.setPen(QColor(0x3a, 0x40, 0x48));
                p.drawText(cr, Qt::AlignCenter, tr("OFF"));
                continue;
            }
            if (s.subtitleOn && !screens->subtitleText().isEmpty()) {
                // Size 0..2 makes the band 12%, 15% or 18% of the cell: a 270 px cell at size 2
                // gets a 48.6 px band, and its font is 45% of that, about 21.9 pt.
                const double h = cr.height() * (0.12 + 0.03 * std::clamp(s.subtitleSize, 0, 2));
                // Position 1 puts the band at the top of the screen; any other value puts it at
                // the bottom.
                const QRectF band(cr.x(), s.subtitlePosition == 1 ? cr.y() : cr.bottom() - h, cr.width(), h);
                // Each background step makes the band more see-through: 0 gives alpha 220, 2 gives
                // 100, and 4 or more gives 0.
                p.fillRect(band, QColor(0, 0, 0, std::clamp(220 - 60 * s.subtitleBackground, 0, 255)));
                QFont f = label;
                f.setPointSizeF(std::max(6.0, h * 0.45));
                p.setFont(f);
                p.setPen(subtitleColor(s.subtitleColor));
                p.drawText(band.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignHCenter,
                           screens->subtitleText());
            }
            // The matrix output that feeds this screen (outputs are numbered like the screens).
            const int output = r * cols + c + 1;
            // With 4 columns, the screen in 0-based row 1, column 2 is output 1×4+2+1 = 7. A chip
            // appears only when that output has a route; it is sized to its text plus padding and
            // set in the cell's top-right corner.
            if (matrix->routes().contains(output)) {
                const QString chip =
                    QStringLiteral("IN %1 \u2192 OUT %2")
                        .arg(QString::number(matrix->routes().value(output)), QString::number(output));
                p.setFont(small);
                const QFontMetricsF fm(small);
                const QSizeF chipSize(fm.horizontalAdvance(chip) + 10, fm.height() + 4);
                const QRectF chipRect(QPointF(cr.right() - 6 - chipSize.width(), cr.top() + 5), chipSize);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(0xf5, 0x9e, 0x0b, 230));
                p.drawRoundedRect(chipRect, 3, 3);
                p.setPen(QColor(0x1a, 0x1a, 0x1a));
                p.drawText(chipRect, Qt::AlignCenter, chip);
            }
            // The ID is drawn only while IDs are shown; a screen whose id1 is negative shows "ID
            // ?".
            if (screens->idsShown() || s.id1 >= 0) {
                if (screens->idsShown()) {
                    const QString id =
                        s.id1 >= 0 ? QStringLiteral("ID %1").arg(s.id1) : QStringLiteral("ID ?");
                    p.setFont(label);
                    p.setPen(QColor(0xfa, 0xcc, 0x15));
                    p.drawText(cr, Qt::AlignCenter, id);
                }
            }
        }
    }

    // Bezels; a switched-on frame effect draws them wider.
    p.setPen(QPen(QColor(0x0b, 0x0d, 0x10), proc->gapOn() ? 4 : 2));
    // The loops draw cols + 1 and rows + 1 lines, so the outer edges get a bezel too; because they
    // are drawn last, they sit over the windows and overlays.
    for (int c = 0; c <= cols; ++c)
        p.drawLine(QPointF(wall.x() + c * cellW, wall.top()), QPointF(wall.x() + c * cellW, wall.bottom()));
    for (int r = 0; r <= rows; ++r)
        p.drawLine(QPointF(wall.left(), wall.y() + r * cellH), QPointF(wall.right(), wall.y() + r * cellH));
}
