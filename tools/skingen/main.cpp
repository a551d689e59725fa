// Draws every picture of the default skin with QPainter: backgrounds, logo, toolbar and
// title-bar buttons, input-type icons and small control glyphs. One palette for all of it:
// dark slate chrome, light content, accent #26A2C8. Run: skingen <output folder>.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

// The skin's palette: chrome, accent, light and content backgrounds, borders and ink for
// dark-on-light glyphs.
const QColor kSlate(0x1E, 0x2A, 0x36);
const QColor kSlateMid(0x2E, 0x3D, 0x4E);
const QColor kAccent(0x26, 0xA2, 0xC8);
const QColor kLight(0xF4, 0xF6, 0xF8);
const QColor kContent(0xE8, 0xEC, 0xF0);
const QColor kBorder(0x8A, 0x96, 0xA3);
const QColor kInk(0x33, 0x40, 0x4D);

// Output folder, set once in main, and the number of pictures written.
QString g_out;
int g_count = 0;

// A failed write is reported and not counted, and drawing goes on, so the final count is only the
// pictures actually saved.
void save(const QImage &img, const QString &name)
{
    const QString path = g_out + QLatin1Char('/') + name;
    if (!img.save(path, "PNG")) {
        fprintf(stderr, "skingen: cannot write %s\n", qPrintable(path));
        return;
    }
    ++g_count;
}

// Premultiplied ARGB filled transparent, so every pixel that is not painted stays see-through in
// the PNG.
QImage canvas(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// A window background for the nine-slice painter: 48-pixel corners, so the title band and the
// border stay sharp at any window size.
QImage background(const QColor &band, int bandHeight, const QColor &body, const QColor &frame,
                  bool accentLine)
{
    // A 160 x 160 source image. With a band height of 44, rows 0 to 43 are band and, with
    // accentLine, rows 44 and 45 are the accent line. The frame uses 159 because a one-pixel
    // outline of a w-wide rectangle covers w + 1 pixels.
    QImage img = canvas(160, 160);
    QPainter p(&img);
    p.fillRect(img.rect(), body);
    p.fillRect(QRect(0, 0, 160, bandHeight), band);
    if (accentLine)
        p.fillRect(QRect(0, bandHeight, 160, 2), kAccent);
    p.setPen(frame);
    p.drawRect(QRect(0, 0, 159, 159));
    return img;
}

// Line icons are designed on a 24-unit grid and drawn at the requested size.
void lineIcon(const QString &name, int size, const QColor &color, const std::function<void(QPainter &)> &draw,
              qreal penWidth = 1.8)
{
    // The painter scale maps the 24-unit grid onto the image, and the pen width scales with it:
    // 1.8 units draws 2.4 px at 32 px and 1.2 px at 16 px.
    QImage img = canvas(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    QPen pen(color, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    draw(p);
    p.end();
    save(img, name);
}

// A screen 18 x 12 units from (3,4), a stand from its lower edge at y 16 down to y 20, and a base
// from x 9 to 15 at y 20.
void monitor(QPainter &p)
{
    p.drawRoundedRect(QRectF(3, 4, 18, 12), 1.5, 1.5);
    p.drawLine(QPointF(9, 20), QPointF(15, 20));
    p.drawLine(QPointF(12, 16), QPointF(12, 20));
}

// Qt arc angles count sixteenths of a degree. Starting at 120° and sweeping 300° leaves the gap
// from 60° to 120°, centred on the top, where the stroke runs from one unit above the circle to
// just above its centre.
void powerGlyph(QPainter &p, QPointF c, qreal r)
{
    p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 120 * 16, 300 * 16);
    p.drawLine(QPointF(c.x(), c.y() - r - 1), QPointF(c.x(), c.y() - 0.5));
}

// Both barbs start at the tip, 150° either side of the heading, which puts them 30° off the
// reverse direction. With a heading of 0 (pointing right), the barbs go up-left and down-left,
// each len units long.
void arrowHead(QPainter &p, QPointF tip, qreal angleDeg, qreal len = 3.5)
{
    QLineF a(tip, tip + QPointF(len, 0));
    a.setAngle(angleDeg + 150);
    QLineF b(tip, tip + QPointF(len, 0));
    b.setAngle(angleDeg - 150);
    p.drawLine(a);
    p.drawLine(b);
}

// save and restore keep the font and pen from leaking into the caller's later line drawing.
void text(QPainter &p, const QRectF &r, const QString &s, int pixelSize, const QColor &c, bool bold = true)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    p.save();
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, s);
    p.restore();
}

// Toolbar buttons: white strokes at 32 px on the 24-unit grid.
void toolbarIcons()
{
    const QColor c = Qt::white;
    const int s = 32;
    lineIcon(QStringLiteral("BtnConnect.png"), s, c, [](QPainter &p) {
        p.drawRoundedRect(QRectF(7, 6, 10, 8), 1.5, 1.5);
        p.drawLine(QPointF(10, 2.5), QPointF(10, 6));
        p.drawLine(QPointF(14, 2.5), QPointF(14, 6));
        QPainterPath cable(QPointF(12, 14));
        cable.cubicTo(QPointF(12, 20), QPointF(18, 17), QPointF(19, 22));
        p.drawPath(cable);
    });
    lineIcon(QStringLiteral("BtnDisconnect.png"), s, c, [](QPainter &p) {
        // Plug and socket pulled apart, with the cut between them.
        p.drawRoundedRect(QRectF(2.5, 8.5, 6, 7), 1.5, 1.5);
        p.drawLine(QPointF(8.5, 10.5), QPointF(10.5, 10.5));
        p.drawLine(QPointF(8.5, 13.5), QPointF(10.5, 13.5));
        p.drawRoundedRect(QRectF(15.5, 8.5, 6, 7), 1.5, 1.5);
        p.drawLine(QPointF(14, 5), QPointF(10, 19));
    });
    lineIcon(QStringLiteral("BtnYuAn.png"), s, c, [](QPainter &p) {
        QPainterPath folder(QPointF(3, 19));
        folder.lineTo(3, 5);
        folder.lineTo(9, 5);
        folder.lineTo(11, 7);
        folder.lineTo(20, 7);
        folder.lineTo(20, 10);
        p.drawPath(folder);
        QPainterPath open(QPointF(3, 19));
        open.lineTo(6.5, 10);
        open.lineTo(22, 10);
        open.lineTo(18.5, 19);
        open.closeSubpath();
        p.drawPath(open);
    });
    lineIcon(QStringLiteral("BtnSaveAs.png"), s, c, [](QPainter &p) {
        QPainterPath disk(QPointF(4, 4));
        disk.lineTo(17, 4);
        disk.lineTo(20, 7);
        disk.lineTo(20, 20);
        disk.lineTo(4, 20);
        disk.closeSubpath();
        p.drawPath(disk);
        p.drawRect(QRectF(8, 4, 7, 5));
        p.drawRect(QRectF(7, 13, 10, 7));
    });
    lineIcon(QStringLiteral("BtnChange.png"), s, c, [](QPainter &p) {
        p.drawLine(QPointF(4, 6), QPointF(20, 6));
        p.drawLine(QPointF(9, 6), QPointF(10, 3.5));
        p.drawLine(QPointF(10, 3.5), QPointF(14, 3.5));
        p.drawLine(QPointF(14, 3.5), QPointF(15, 6));
        QPainterPath can(QPointF(6, 6));
        can.lineTo(7, 21);
        can.lineTo(17, 21);
        can.lineTo(18, 6);
        p.drawPath(can);
        p.drawLine(QPointF(10, 10), QPointF(10, 17));
        p.drawLine(QPointF(14, 10), QPointF(14, 17));
    });
    lineIcon(QStringLiteral("BtnCyclic.png"), s, c, [](QPainter &p) {
        // Two 150° arcs on a radius-8 circle centred at (12,12) leave gaps at 0–30° and 180–210°.
        // The arrowheads sit at the arc ends: 210° is at (5.07, 16) and 30° at (18.93, 8), close
        // to the tips used.
        p.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 150 * 16);
        p.drawArc(QRectF(4, 4, 16, 16), 210 * 16, 150 * 16);
        arrowHead(p, QPointF(4.9, 15.9), -60);
        arrowHead(p, QPointF(19.1, 8.1), 120);
    });
    lineIcon(QStringLiteral("BtnCommun.png"), s, c, [](QPainter &p) {
        p.drawRoundedRect(QRectF(9, 2.5, 6, 5), 1, 1);
        p.drawRoundedRect(QRectF(2.5, 16.5, 6, 5), 1, 1);
        p.drawRoundedRect(QRectF(15.5, 16.5, 6, 5), 1, 1);
        p.drawLine(QPointF(12, 7.5), QPointF(12, 12));
        p.drawLine(QPointF(5.5, 12), QPointF(18.5, 12));
        p.drawLine(QPointF(5.5, 12), QPointF(5.5, 16.5));
        p.drawLine(QPointF(18.5, 12), QPointF(18.5, 16.5));
    });
    lineIcon(QStringLiteral("BtnMixWall.png"), s, c, [](QPainter &p) {
        p.drawRect(QRectF(3, 4, 8.5, 7));
        p.drawRect(QRectF(12.5, 4, 8.5, 7));
        p.drawRect(QRectF(3, 12.5, 8.5, 7));
        p.drawRect(QRectF(12.5, 12.5, 8.5, 7));
    });
    lineIcon(QStringLiteral("BtnMatrix.png"), s, c, [](QPainter &p) {
        for (int i = 0; i < 3; ++i) {
            p.drawEllipse(QPointF(4, 6 + 6 * i), 1.5, 1.5);
            p.drawEllipse(QPointF(20, 6 + 6 * i), 1.5, 1.5);
        }
        p.drawLine(QPointF(5.5, 6), QPointF(18.5, 18));
        p.drawLine(QPointF(5.5, 12), QPointF(18.5, 6));
        p.drawLine(QPointF(5.5, 18), QPointF(18.5, 12));
    });
    lineIcon(QStringLiteral("BtnUser.png"), s, c, [](QPainter &p) {
        p.drawEllipse(QPointF(12, 8), 4, 4);
        p.drawArc(QRectF(4, 14, 16, 14), 0, 180 * 16);
    });
    lineIcon(QStringLiteral("BtnOpenScreen.png"), s, c, [](QPainter &p) {
        monitor(p);
        powerGlyph(p, QPointF(12, 10.5), 3);
    });
    lineIcon(QStringLiteral("BtnCloseScreen.png"), s, c, [](QPainter &p) {
        monitor(p);
        p.drawLine(QPointF(9, 10), QPointF(15, 10));
    });
    lineIcon(QStringLiteral("BtnClockScreen.png"), s, c, [](QPainter &p) {
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(12, 12), QPointF(12, 6.5));
        p.drawLine(QPointF(12, 12), QPointF(16, 14));
    });
    lineIcon(QStringLiteral("BtnIDSetScreen.png"), s, c, [](QPainter &p) {
        monitor(p);
        text(p, QRectF(3, 4, 18, 12), QStringLiteral("ID"), 7, Qt::white);
    });
    lineIcon(QStringLiteral("BtnAdvance.png"), s, c, [](QPainter &p) {
        p.drawEllipse(QPointF(12, 12), 3, 3);
        p.drawEllipse(QPointF(12, 12), 6.5, 6.5);
        // Eight teeth 45° apart. Each runs along a 9-unit ray from radius 6.5, where
        // pointAt(6.5/9) lands on the ring, out to radius 9.
        for (int i = 0; i < 8; ++i) {
            QLineF tooth(QPointF(12, 12), QPointF(21, 12));
            tooth.setAngle(i * 45);
            QLineF outer(tooth.pointAt(6.5 / 9.0), tooth.p2());
            p.drawLine(outer);
        }
    });
    lineIcon(QStringLiteral("BtnScreenText.png"), s, c, [](QPainter &p) {
        monitor(p);
        p.drawLine(QPointF(6.5, 8), QPointF(17.5, 8));
        p.drawLine(QPointF(6.5, 12), QPointF(14, 12));
    });
    lineIcon(QStringLiteral("BtnScreenPic.png"), s, c, [](QPainter &p) {
        p.drawEllipse(QPointF(12, 12), 8, 8);
        QPainterPath half;
        half.moveTo(12, 4);
        // The path starts at the top of the circle, sweeps 180° counter-clockwise through the left
        // side to the bottom and closes back to the top, filling the left half white.
        half.arcTo(QRectF(4, 4, 16, 16), 90, 180);
        half.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(half);
    });
    lineIcon(QStringLiteral("BtnFrameSet.png"), s, c, [](QPainter &p) {
        p.drawRect(QRectF(3.5, 4.5, 17, 15));
        p.drawRect(QRectF(7, 8, 10, 8));
        p.drawLine(QPointF(3.5, 4.5), QPointF(7, 8));
        p.drawLine(QPointF(20.5, 4.5), QPointF(17, 8));
        p.drawLine(QPointF(3.5, 19.5), QPointF(7, 16));
        p.drawLine(QPointF(20.5, 19.5), QPointF(17, 16));
    });
    lineIcon(QStringLiteral("BtnHelp.png"), s, c, [](QPainter &p) {
        p.drawEllipse(QPointF(12, 12), 9, 9);
        QPainterPath q;
        q.moveTo(9.2, 9.5);
        // A negative sweep runs clockwise: 270° from the left of the small circle over the top and
        // round to its bottom, then a stem down to y 14 above the dot.
        q.arcTo(QRectF(9.2, 6.5, 5.6, 5.6), 180, -270);
        q.lineTo(12, 14);
        p.drawPath(q);
        p.drawPoint(QPointF(12, 17));
    });
    lineIcon(QStringLiteral("BtnAutoTest.png"), s, c, [](QPainter &p) {
        p.drawEllipse(QPointF(12, 12), 9, 9);
        QPainterPath play(QPointF(10, 8));
        play.lineTo(16, 12);
        play.lineTo(10, 16);
        play.closeSubpath();
        p.drawPath(play);
    });
    lineIcon(QStringLiteral("BtnIot.png"), s, c, [](QPainter &p) {
        QPainterPath house(QPointF(3, 11));
        house.lineTo(12, 3.5);
        house.lineTo(21, 11);
        p.drawPath(house);
        p.drawLine(QPointF(5.5, 9.5), QPointF(5.5, 20));
        p.drawLine(QPointF(18.5, 9.5), QPointF(18.5, 20));
        p.drawLine(QPointF(5.5, 20), QPointF(18.5, 20));
        p.drawArc(QRectF(8, 11, 8, 8), 45 * 16, 90 * 16);
        p.drawArc(QRectF(10, 13.5, 4, 4), 45 * 16, 90 * 16);
        p.drawPoint(QPointF(12, 17.5));
    });
    lineIcon(QStringLiteral("BtnDownload.png"), s, c, [](QPainter &p) {
        monitor(p);
        // A 240° arc from 60° with a small 2.5-unit arrowhead near its start, inside the monitor's
        // screen.
        p.drawArc(QRectF(8.5, 6.5, 7, 7), 60 * 16, 240 * 16);
        arrowHead(p, QPointF(13.75, 7.0), 10, 2.5);
    });
    lineIcon(QStringLiteral("BtnClearScreen.png"), s, c, [](QPainter &p) {
        monitor(p);
        p.drawLine(QPointF(9.5, 7.5), QPointF(14.5, 12.5));
        p.drawLine(QPointF(14.5, 7.5), QPointF(9.5, 12.5));
    });
    lineIcon(QStringLiteral("BtnUnderMachine.png"), s, c, [](QPainter &p) {
        p.drawRoundedRect(QRectF(6, 6, 12, 12), 1.5, 1.5);
        p.drawRect(QRectF(9.5, 9.5, 5, 5));
        // Pins at 9, 12 and 15 units on each of the four sides, 3 units long, twelve in all.
        for (int i = 0; i < 3; ++i) {
            const qreal t = 9 + 3 * i;
            p.drawLine(QPointF(t, 3), QPointF(t, 6));
            p.drawLine(QPointF(t, 18), QPointF(t, 21));
            p.drawLine(QPointF(3, t), QPointF(6, t));
            p.drawLine(QPointF(18, t), QPointF(21, t));
        }
    });
    lineIcon(QStringLiteral("BtnWndSelect.png"), s, c, [](QPainter &p) {
        p.drawRect(QRectF(3, 3.5, 12, 10));
        p.drawLine(QPointF(3, 6.5), QPointF(15, 6.5));
        // The second window is filled with the chrome colour, so it hides the first where they
        // overlap and reads as being in front.
        p.setBrush(kSlateMid);
        p.drawRect(QRectF(9, 10.5, 12, 10));
        p.drawLine(QPointF(9, 13.5), QPointF(21, 13.5));
    });
}

// Title-bar buttons are 16 px, so the 24-unit grid is scaled by two thirds.
void titleIcons()
{
    const QColor c = Qt::white;
    lineIcon(QStringLiteral("TitleMin.png"), 16, c,
             [](QPainter &p) { p.drawLine(QPointF(6, 12), QPointF(18, 12)); });
    lineIcon(QStringLiteral("TitleMax.png"), 16, c, [](QPainter &p) { p.drawRect(QRectF(6, 6, 12, 12)); });
    lineIcon(QStringLiteral("TitleRestore.png"), 16, c, [](QPainter &p) {
        p.drawRect(QRectF(5, 9, 10, 10));
        p.drawLine(QPointF(9, 9), QPointF(9, 5));
        p.drawLine(QPointF(9, 5), QPointF(19, 5));
        p.drawLine(QPointF(19, 5), QPointF(19, 15));
        p.drawLine(QPointF(19, 15), QPointF(15, 15));
    });
    lineIcon(QStringLiteral("TitleClose.png"), 16, c, [](QPainter &p) {
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
    });
}

// Input-type badges of the source tree: a coloured connector plate with the type name.
void inputIcon(const QString &name, const QColor &color, const QString &label, bool crossed = false)
{
    // A trapezoid plate 26 units wide at the top and 22 at the bottom. Labels longer than three
    // characters, such as "HDMI", use 7 px text and the rest 8 px.
    QImage img = canvas(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    QPainterPath plate;
    plate.moveTo(3, 9);
    plate.lineTo(29, 9);
    plate.lineTo(27, 23);
    plate.lineTo(5, 23);
    plate.closeSubpath();
    p.drawPath(plate);
    text(p, QRectF(3, 9, 26, 14), label, label.size() > 3 ? 7 : 8, Qt::white);
    // The cross is a red diagonal from lower left to upper right, drawn over the plate and label.
    if (crossed) {
        p.setPen(QPen(QColor(0xD9, 0x48, 0x3B), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 27), QPointF(26, 5));
    }
    p.end();
    save(img, name);
}

void inputIcons()
{
    inputIcon(QStringLiteral("InterfaceVGA.png"), QColor(0x3B, 0x6E, 0xA8), QStringLiteral("VGA"));
    inputIcon(QStringLiteral("InterfaceDVI.png"), QColor(0x7A, 0x5C, 0xA8), QStringLiteral("DVI"));
    inputIcon(QStringLiteral("InterfaceHDMI.png"), kAccent, QStringLiteral("HDMI"));
    inputIcon(QStringLiteral("InterfaceYPB.png"), QColor(0x3E, 0x9A, 0x6B), QStringLiteral("YPB"));
    inputIcon(QStringLiteral("InterfaceNoSignal.png"), QColor(0xA0, 0xA8, 0xB0), QStringLiteral("---"), true);
    // The tree's root: a signal-source glyph rather than a connector.
    lineIcon(QStringLiteral("InterfaceVedio.png"), 32, kInk, [](QPainter &p) {
        p.drawRoundedRect(QRectF(3, 6, 13, 12), 2, 2);
        QPainterPath lens(QPointF(16, 10));
        lens.lineTo(21, 7);
        lens.lineTo(21, 17);
        lens.lineTo(16, 14);
        p.drawPath(lens);
    });
}

void controlGlyphs()
{
    lineIcon(QStringLiteral("expand.png"), 16, kInk, [](QPainter &p) {
        p.drawLine(QPointF(7, 9), QPointF(12, 14));
        p.drawLine(QPointF(12, 14), QPointF(17, 9));
    });
    lineIcon(QStringLiteral("collapse.png"), 16, kInk, [](QPainter &p) {
        p.drawLine(QPointF(9, 7), QPointF(14, 12));
        p.drawLine(QPointF(14, 12), QPointF(9, 17));
    });
    lineIcon(QStringLiteral("nochild.png"), 16, kBorder,
             [](QPainter &p) { p.drawEllipse(QPointF(12, 12), 2, 2); });
    // Drawn at 12 px with a 2.4-unit pen, which scales to 1.2 px.
    lineIcon(
        QStringLiteral("ComboArrow.png"), 12, kInk,
        [](QPainter &p) {
            p.drawLine(QPointF(6, 9), QPointF(12, 15));
            p.drawLine(QPointF(12, 15), QPointF(18, 9));
        },
        2.4);
    // Check box indicator, both states, drawn on the same square.
    for (bool on : {false, true}) {
        QImage img = canvas(16, 16);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(on ? kAccent : kBorder, 1.2));
        p.setBrush(on ? kAccent : QColor(Qt::white));
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2.5, 2.5);
        if (on) {
            p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            QPainterPath tick(QPointF(4.5, 8.5));
            tick.lineTo(7, 11);
            tick.lineTo(11.5, 5.5);
            p.drawPath(tick);
        }
        p.end();
        save(img, on ? QStringLiteral("CheckOn.png") : QStringLiteral("CheckOff.png"));
    }
    // Login field icons: the device list and the password.
    lineIcon(QStringLiteral("LoginDevice.png"), 20, kInk, [](QPainter &p) { monitor(p); });
    lineIcon(QStringLiteral("LoginLock.png"), 20, kInk, [](QPainter &p) {
        p.drawRoundedRect(QRectF(5, 11, 14, 10), 1.5, 1.5);
        p.drawArc(QRectF(8, 4, 8, 12), 0, 180 * 16);
        p.drawLine(QPointF(8, 10), QPointF(8, 11));
        p.drawLine(QPointF(16, 10), QPointF(16, 11));
        p.drawLine(QPointF(12, 15), QPointF(12, 17));
    });
}

void logo()
{
    // w 11, h 9 and gap 2 give x0 = 24 − 37/2 = 5.5 and y0 = 24 − 20/2 = 14, so the 3 x 2 block
    // spans 5.5 to 42.5 across and 14 to 34 down, centred on the 48-pixel plate.
    QImage img = canvas(48, 48);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawRoundedRect(QRectF(2, 2, 44, 44), 10, 10);
    p.setBrush(Qt::white);
    // A 3 x 2 wall of screens.
    const qreal w = 11, h = 9, gap = 2, x0 = 24 - (3 * w + 2 * gap) / 2, y0 = 24 - (2 * h + gap) / 2;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            p.drawRoundedRect(QRectF(x0 + c * (w + gap), y0 + r * (h + gap), w, h), 1.5, 1.5);
    p.end();
    save(img, QStringLiteral("logo.png"));
}

// A contact sheet of every picture in folder, twice their size, on the toolbar colour and on
// the content colour, for reviewing the skin at a glance.
int contactSheet(const QString &folder, const QString &file)
{
    // Names are sorted, and each appears in both halves: the top on slate, the bottom on the
    // content colour. With 30 files, rows is 4 and the sheet is 880 x 880. An empty folder gives
    // zero rows and a zero-height sheet.
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    const int cell = 110, cols = 8;
    const int rows = (names.size() + cols - 1) / cols;
    QImage sheet(cols * cell, rows * cell * 2, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(kContent);
    QPainter p(&sheet);
    p.fillRect(QRect(0, 0, sheet.width(), rows * cell), kSlate);
    for (int i = 0; i < names.size(); ++i) {
        QImage img(folder + QLatin1Char('/') + names[i]);
        // boundedTo caps each side at 48 before doubling, so a 32-pixel icon shows at 64 and a
        // 160-pixel background at 96.
        const QSize sz = img.size().boundedTo(QSize(48, 48)) * 2;
        for (int half = 0; half < 2; ++half) {
            const QRect r((i % cols) * cell, half * rows * cell + (i / cols) * cell, cell, cell);
            // The picture is raised 8 px above the cell centre to leave room for its name, shown
            // without the four-character ".png".
            p.drawImage(QRect(r.center() - QPoint(sz.width() / 2, sz.height() / 2 + 8), sz), img);
            text(p, QRectF(r.x(), r.bottom() - 18, cell, 16), names[i].chopped(4), 9, half ? kInk : Qt::white,
                 false);
        }
    }
    p.end();
    return sheet.save(file) ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // The offscreen platform is set before QGuiApplication is made, so no display is needed, and
    // it replaces any value already in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // --sheet needs exactly two more arguments; any other use needs exactly one folder. Usage
    // errors exit with 2 and an uncreatable folder with 1.
    if (argc == 4 && QByteArray(argv[1]) == "--sheet")
        return contactSheet(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc != 2) {
        fprintf(stderr, "usage: skingen <output folder>\n       skingen --sheet <folder> <file.png>\n");
        return 2;
    }
    g_out = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(g_out)) {
        fprintf(stderr, "skingen: cannot create %s\n", argv[1]);
        return 1;
    }
    // Three window backgrounds differ in band colour, band height (44 or 48), body colour, frame
    // and whether the accent line is drawn.
    save(background(kSlateMid, 44, kLight, kBorder, true), QStringLiteral("bkwndcommon.png"));
    save(background(kSlate, 48, kContent, kSlate, false), QStringLiteral("bkmain.png"));
    save(background(kSlate, 48, QColor(0xD5, 0xDB, 0xE1), kSlate, true), QStringLiteral("bkiot.png"));
    logo();
    toolbarIcons();
    titleIcons();
    inputIcons();
    controlGlyphs();
    // The count covers only the pictures that were saved successfully.
    printf("skingen: %d pictures in %s\n", g_count, argv[1]);
    return 0;
}
