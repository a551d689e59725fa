/*
 * Checks WallModel, the widget-free rules of a video wall, by calling its public methods and
 * comparing the protocol commands, toasts and window records it returns. Each case builds a fresh
 * model through wall() or layout(), which set the screen grid before the wall resolution. Windows
 * come in either by Drop, which picks the lowest free number and returns a <new,...> command, or
 * by AddSynced, which takes the processor's number and wall rect and returns only a bool. Later
 * calls such as Move, Resize, Tile, Full, Restore and FrameChange return a Result whose commands
 * are empty and whose toast is set whenever a rule refuses the change.
 */
#include "link/ProcessorProtocol.h"
#include "wall/WallModel.h"

#include <QtTest>

using Wall::DropSource;
using Wall::WallModel;

Q_DECLARE_METATYPE(QRect)

// The wall's rules without widgets: a 4 x 4 wall of 1920 x 1080 screens drawn on an 800 x 600
// canvas unless a case says otherwise (cells of 200 x 150, scales 9.6 and 7.2).
class TestWallModel : public QObject
{
    Q_OBJECT

    static void layout(WallModel &m, int rows, int cols, QSize widget)
    {
        // The grid is set before the resolution, the order syncIgnoredBeforeTheFirstWallResolution
        // relies on; each screen is 1920 x 1080, so a 4 x 4 wall is 7680 x 4320.
        m.SetScreenGrid(rows, cols, widget);
        m.SetWallResolution(1920 * cols, 1080 * rows, 1920, 1080, widget);
    }
    // Returned by value, so every test starts from its own model with no windows.
    static WallModel wall(int rows = 4, int cols = 4, QSize widget = QSize(800, 600))
    {
        WallModel m;
        layout(m, rows, cols, widget);
        return m;
    }
    // Builds a drop source: an id of ID_SIGNAL_ plus the pid, a fixed second field, the pid and
    // ctype that commands carry right after the window number, and an empty last field.
    static DropSource src(const QString &pid = QStringLiteral("3"),
                          const QString &ctype = QStringLiteral("131"))
    {
        return DropSource {QStringLiteral("ID_SIGNAL_") + pid, QStringLiteral("c1"), pid, ctype, QString()};
    }
    // Centre of the cell at (row, column) of an 800 x 600 canvas with 4 x 4 cells.
    static QPoint cellCentre(int row, int col) { return QPoint(col * 200 + 100, row * 150 + 75); }

private slots:
    void canvasToWall_data()
    {
        QTest::addColumn<QSize>("widget");
        QTest::addColumn<QRect>("canvas");
        QTest::addColumn<QRect>("wall");
        QTest::newRow("whole cell") << QSize(800, 600) << QRect(200, 150, 200, 150)
                                    << QRect(1920, 1080, 1920, 1080);
        // Each coordinate is multiplied by its scale and truncated: 210 x 9.6 = 2016, 160 x 7.2 =
        // 1152, 100 x 9.6 = 960, 50 x 7.2 = 360.
        QTest::newRow("off grid") << QSize(800, 600) << QRect(210, 160, 100, 50)
                                  << QRect(2016, 1152, 960, 360);
        QTest::newRow("on grid, odd size")
            << QSize(800, 600) << QRect(400, 0, 300, 150) << QRect(3840, 0, 2880, 1080);
        // -11 x 9.6 is -105.6 and -1 x 7.2 is -7.2; both truncate toward zero to -105 and -7, not
        // down to -106 and -8.
        QTest::newRow("negative truncates toward zero")
            << QSize(800, 600) << QRect(-11, -1, 200, 150) << QRect(-105, -7, 1920, 1080);
        // 805 x 603: cells 201 x 150, usable 804 x 600, so the scale is 7680 / 804, not / 805;
        // 402 x 7680 / 804 is 3840 on paper but just under it in doubles, and truncation keeps 3839.
        QTest::newRow("widget not a multiple")
            << QSize(805, 603) << QRect(100, 150, 402, 150) << QRect(955, 1080, 3839, 1080);
    }
    void canvasToWall()
    {
        QFETCH(QSize, widget);
        QFETCH(QRect, canvas);
        QFETCH(QRect, wall);
        // Only the canvas size varies between rows; the wall stays 4 x 4 screens.
        const WallModel m = TestWallModel::wall(4, 4, widget);
        QCOMPARE(m.CanvasToWall(canvas), wall);
    }

    void wallToCanvas_data()
    {
        QTest::addColumn<QSize>("widget");
        QTest::addColumn<QRect>("wall");
        QTest::addColumn<QRect>("exact");
        QTest::addColumn<QRect>("plain");
        QTest::newRow("screen aligned") << QSize(800, 600) << QRect(3840, 1080, 1920, 1080)
                                        << QRect(400, 150, 200, 150) << QRect(400, 150, 200, 150);
        // Going back, each coordinate is divided by its scale and truncated: 100 / 9.6 = 10.4, 100
        // / 7.2 = 13.9, 1000 / 9.6 = 104.2 and 500 / 7.2 = 69.4, giving (10, 13, 104, 69).
        QTest::newRow("not aligned") << QSize(800, 600) << QRect(100, 100, 1000, 500)
                                     << QRect(10, 13, 104, 69) << QRect(10, 13, 104, 69);
        // 1001 x 601 holds cells of 250 x 150, so only 1000 x 600 is used and the x scale is 7680
        // / 1000 = 7.68: 5760 / 7.68 = 750 and 3240 / 7.2 = 450.
        QTest::newRow("odd widget") << QSize(1001, 601) << QRect(5760, 3240, 1920, 1080)
                                    << QRect(750, 450, 250, 150) << QRect(750, 450, 250, 150);
    }
    void wallToCanvas()
    {
        QFETCH(QSize, widget);
        QFETCH(QRect, wall);
        QFETCH(QRect, exact);
        QFETCH(QRect, plain);
        const WallModel m = TestWallModel::wall(4, 4, widget);
        // In all these rows both rules must give the same rect.
        QCOMPARE(m.WallToCanvasExact(wall), exact);
        QCOMPARE(m.WallToCanvasPlain(wall), plain);
    }

    void exactAndPlainDisagree()
    {
        // 3 columns on 711 px: cells of 237, scale 5760 / 711. In doubles 1920 / scale lands just
        // under 237, so the plain rule puts a processor window one pixel short of its screen; the
        // exact rule keeps windows read back from the processor on the grid.
        WallModel m;
        layout(m, 1, 3, QSize(711, 100));
        const QRect wall(1920, 0, 1920, 1080);
        QCOMPARE(m.WallToCanvasExact(wall), QRect(237, 0, 237, 100));
        QCOMPARE(m.WallToCanvasPlain(wall), QRect(236, 0, 236, 100));
        // A rect whose edges lie off the screen grid gets plain truncation from the exact rule as
        // well: 1000 x 711 / 5760 = 123.4 and 1919 x 711 / 5760 = 236.9.
        QCOMPARE(m.WallToCanvasExact(QRect(1000, 0, 1919, 1080)), QRect(123, 0, 236, 100));
    }

    void screenListIsColumnMajorWithRowMajorNumbers()
    {
        const WallModel m = wall(2, 3, QSize(300, 200));
        QVector<int> numbers, columns, rows;
        for (const Wall::ScreenCell &c : m.Screens()) {
            numbers << c.number;
            columns << c.column;
            rows << c.row;
        }
        // On a 2 x 3 wall the list walks down each column in turn, while a screen's number counts
        // along rows: row 1, column 0 is number 4, so it comes second.
        QCOMPARE(numbers, (QVector<int> {1, 4, 2, 5, 3, 6}));
        QCOMPARE(columns, (QVector<int> {0, 0, 1, 1, 2, 2}));
        QCOMPARE(rows, (QVector<int> {0, 1, 0, 1, 0, 1}));
        // Index 3 is column 1, row 1, number 5; with cells of 100 x 100 on a 300 x 200 canvas its
        // rect starts at (100, 100).
        QCOMPARE(m.Screens()[3].rect, QRect(100, 100, 100, 100));
    }

    void layerCheck_data()
    {
        QTest::addColumn<QList<QRect>>("windows"); // wall rects, numbers 1.. in stack order
        QTest::addColumn<QRect>("probe");          // canvas pixels
        QTest::addColumn<int>("except");
        QTest::addColumn<bool>("full");
        const QRect s1(0, 0, 1920, 1080), s2(1920, 0, 1920, 1080), s12(0, 0, 3840, 1080);
        // LayerFull is true when some screen the probe touches already holds two windows, leaving
        // out the window numbered except; -1 leaves out none. One window on a screen keeps it
        // false.
        QTest::newRow("one window") << QList<QRect> {s1} << QRect(0, 0, 200, 150) << -1 << false;
        QTest::newRow("two on the screen") << QList<QRect> {s1, s12} << QRect(0, 0, 200, 150) << -1 << true;
        QTest::newRow("two elsewhere") << QList<QRect> {s1, s1} << QRect(200, 0, 200, 150) << -1 << false;
        // The probe (150, 100, 200, 100) reaches into four cells, and it is enough that cell (0,
        // 0) is full.
        QTest::newRow("probe touches a full screen")
            << QList<QRect> {s1, s1} << QRect(150, 100, 200, 100) << -1 << true;
        QTest::newRow("the moving window does not count")
            << QList<QRect> {s1, s1} << QRect(0, 0, 200, 150) << 2 << false;
        // Windows 1 and 2 both cover screen 1, so leaving out window 3 still finds it full.
        QTest::newRow("moving the top window")
            << QList<QRect> {s1, s12, s2} << QRect(0, 0, 200, 150) << 3 << true;
        // Stacking order does not matter: windows 2 and 3 lie above window 1 and still count
        // against it.
        QTest::newRow("windows above the moving one count")
            << QList<QRect> {s2, s1, s1} << QRect(0, 0, 200, 150) << 1 << true;
        // Counts are per screen, not summed: the probe spans screens 1 and 2 with one window on
        // each.
        QTest::newRow("each screen alone") << QList<QRect> {s1, s2} << QRect(0, 0, 400, 150) << -1 << false;
        // Row 149 is still in the first row of cells, and a width of 201 reaches x = 200, the
        // first pixel of screen 2.
        QTest::newRow("last pixel row of a cell")
            << QList<QRect> {s2, s2} << QRect(0, 149, 201, 1) << -1 << true;
        // A probe ending at x = 199 stays in cell (0, 0) and never touches screen 2.
        QTest::newRow("pixel left of the cell")
            << QList<QRect> {s2, s2} << QRect(0, 0, 200, 150) << -1 << false;
    }
    void layerCheck()
    {
        QFETCH(QList<QRect>, windows);
        QFETCH(QRect, probe);
        QFETCH(int, except);
        QFETCH(bool, full);
        WallModel m = wall();
        // Window i + 1 gets the ith rect, so list order is the stacking order, the last window on
        // top.
        for (int i = 0; i < windows.size(); ++i)
            QVERIFY(m.AddSynced(i + 1, src(), windows[i]));
        QCOMPARE(m.LayerFull(probe, except), full);
    }

    void firstDropSendsScreenOfRowTwoColumnThree()
    {
        WallModel m = wall();
        // Cell (1, 2) is screen 7 (1 x 4 + 2 + 1) and starts on the wall at 2 x 1920 = 3840, 1 x
        // 1080 = 1080; the command reads number, pid, ctype, then the wall rect.
        const Wall::Result r = m.Drop(cellCentre(1, 2), src(QStringLiteral("7"), QStringLiteral("132")));
        QCOMPARE(r.commands, QStringList {QStringLiteral("<new,1,7,132,3840,1080,1920,1080>")});
        QVERIFY(r.toast.isEmpty());
        const Wall::WindowRecord *w = m.Find(1);
        QVERIFY(w);
        // The canvas geometry is the whole cell, not a rect centred on the drop point.
        QCOMPARE(w->geometry, QRect(400, 150, 200, 150));
        QCOMPARE(w->covered, QVector<int> {7});
        QCOMPARE(w->displayName, QStringLiteral("YPBPR_7"));
        QVERIFY(w->selected);
    }

    void dropSelectsOnlyTheNewWindow()
    {
        WallModel m = wall();
        m.Drop(cellCentre(0, 0), src());
        m.Drop(cellCentre(0, 1), src());
        QVERIFY(!m.Find(1)->selected);
        QVERIFY(m.Find(2)->selected);
        QVERIFY(m.IsTopMost(2));
    }

    void lowestFreeNumberIsReused()
    {
        WallModel m = wall();
        for (int col = 0; col < 3; ++col)
            m.Drop(cellCentre(0, col), src());
        // Closing returns <shut,n> and frees the number.
        QCOMPARE(m.Close(2).commands, QStringList {QStringLiteral("<shut,2>")});
        const Wall::Result r = m.Drop(cellCentre(2, 2), src());
        QCOMPARE(r.window, 2);
        // The freed 2 is taken first; with 1, 2 and 3 in use again the next drop gets 4.
        QVERIFY(r.commands.value(0).startsWith(QLatin1String("<new,2,")));
        QCOMPARE(m.Drop(cellCentre(2, 3), src()).window, 4);
    }

    void sixtyFifthWindowIsRefused()
    {
        // 64 screens, so the layer rule never gets in the way of 64 windows.
        WallModel m;
        // Cells of 100 x 100; drop i lands 5 px inside the cell at row i / 8, column i % 8, so
        // each screen gets one window.
        layout(m, 8, 8, QSize(800, 800));
        for (int i = 0; i < 64; ++i) {
            const Wall::Result r = m.Drop(QPoint((i % 8) * 100 + 5, (i / 8) * 100 + 5), src());
            QCOMPARE(r.window, i + 1);
        }
        // 0 means no number from 1 to 64 is free.
        QCOMPARE(m.LowestFreeNumber(), 0);
        const Wall::Result r = m.Drop(QPoint(5, 5), src());
        QVERIFY(r.commands.isEmpty());
        QCOMPARE(r.toast, QStringLiteral("The number of windows has reached its limit"));
        QCOMPARE(m.Windows().size(), 64);
    }

    void dropOnFullScreen_data()
    {
        QTest::addColumn<QList<QRect>>("windows");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("toast");
        // Every row leaves screen 6, at (1920, 1080), covered twice, and the drop goes to its cell
        // (1, 1).
        const QRect s6(1920, 1080, 1920, 1080);
        // The wide window only partly covers screen 6, so window 2, which matches the screen
        // exactly, is shut and replaced; the new window is numbered 3, not the freed 2, and the
        // count stays at 2.
        QTest::newRow("exact window replaced")
            << QList<QRect> {QRect(1000, 1000, 3000, 1000), s6}
            << QStringList {QStringLiteral("<shut,2>"), QStringLiteral("<new,3,3,131,1920,1080,1920,1080>")}
            << QString();
        // With two exact matches the first, window 1, is the one shut.
        QTest::newRow("first exact in stacking order")
            << QList<QRect> {s6, s6}
            << QStringList {QStringLiteral("<shut,1>"), QStringLiteral("<new,3,3,131,1920,1080,1920,1080>")}
            << QString();
        // A width of 1919 misses the screen by one pixel, so nothing matches exactly and the drop
        // is refused with a toast.
        QTest::newRow("no exact window")
            << QList<QRect> {QRect(1000, 1000, 3000, 1000), QRect(1920, 1080, 1919, 1080)} << QStringList()
            << QStringLiteral("All layers are in use");
    }
    void dropOnFullScreen()
    {
        QFETCH(QList<QRect>, windows);
        QFETCH(QStringList, commands);
        QFETCH(QString, toast);
        WallModel m = wall();
        for (int i = 0; i < windows.size(); ++i)
            QVERIFY(m.AddSynced(i + 1, src(), windows[i]));
        const Wall::Result r = m.Drop(cellCentre(1, 1), src());
        QCOMPARE(r.commands, commands);
        QCOMPARE(r.toast, toast);
        QCOMPARE(m.Windows().size(), 2);
        // Window 3 exists exactly when a replacement was sent.
        QCOMPARE(m.Find(3) != nullptr, !commands.isEmpty());
    }

    void dropOutsideEveryCellIsRefused()
    {
        // 803 x 602 still gives cells of 200 x 150, so x = 801 and y = 601 fall in strips outside
        // every cell, while (799, 599) is in the last cell.
        WallModel m = wall(4, 4, QSize(803, 602)); // strip of 3 px right, 2 px below
        const Wall::Result r = m.Drop(QPoint(801, 10), src());
        QVERIFY(r.commands.isEmpty());
        QVERIFY(m.Windows().isEmpty());
        QCOMPARE(m.Drop(QPoint(10, 601), src()).commands, QStringList());
        QCOMPARE(m.Drop(QPoint(799, 599), src()).commands.size(), 1);
    }

    void dropWithUnsafeSourceSendsNothing_data()
    {
        QTest::addColumn<QString>("pid");
        QTest::addColumn<QString>("ctype");
        // Each value would change the command text: a '>' ends the command early, a ',' adds a
        // field, and the ctype has to be a number.
        QTest::newRow("pid closes the command") << QStringLiteral("1><clear") << QStringLiteral("131");
        QTest::newRow("pid adds an argument") << QStringLiteral("1,2") << QStringLiteral("131");
        QTest::newRow("ctype not a number") << QStringLiteral("1") << QStringLiteral("HDMI");
    }
    void dropWithUnsafeSourceSendsNothing()
    {
        QFETCH(QString, pid);
        QFETCH(QString, ctype);
        WallModel m = wall();
        QVERIFY(m.Drop(cellCentre(0, 0), src(pid, ctype)).commands.isEmpty());
        QVERIFY(m.Windows().isEmpty());
        // A refused source does not use up window number 1.
        QCOMPARE(m.LowestFreeNumber(), 1);
    }

    void raiseOnlyWhenNotTopMost()
    {
        WallModel m = wall();
        m.Drop(cellCentre(0, 0), src());
        m.Drop(cellCentre(0, 1), src());
        // Window 2 is already on top, so raising it sends nothing.
        QVERIFY(m.Raise(2).commands.isEmpty());
        const Wall::Result r = m.Raise(1);
        // Raising a lower window sends <layer,n>, puts it on top and moves the selection to it;
        // raising it again sends nothing.
        QCOMPARE(r.commands, QStringList {QStringLiteral("<layer,1>")});
        QVERIFY(m.IsTopMost(1));
        QVERIFY(m.Find(1)->selected);
        QVERIFY(!m.Find(2)->selected);
        QVERIFY(m.Raise(1).commands.isEmpty());
    }

    void moveSnaps_data()
    {
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QPoint>("landed");
        QTest::addColumn<QString>("command");
        // The window starts in cell (3, 3) and is moved to a cell-sized rect at the given point.
        // An edge within 10 px of a grid line snaps to it and 11 px does not: 211 x 9.6 = 2025.6
        // is sent as 2025, and 161 x 7.2 = 1159.2 as 1159.
        QTest::newRow("10 right, 4 down: both snap")
            << QPoint(210, 154) << QPoint(200, 150) << QStringLiteral("<mov,1,3,131,1920,1080,1920,1080>");
        QTest::newRow("11 right keeps the left edge")
            << QPoint(211, 154) << QPoint(211, 150) << QStringLiteral("<mov,1,3,131,2025,1080,1920,1080>");
        QTest::newRow("11 down keeps the top")
            << QPoint(200, 161) << QPoint(200, 161) << QStringLiteral("<mov,1,3,131,1920,1159,1920,1080>");
        // Dragged to x = -250, the window comes back to -170 so 30 px of it stays on the canvas;
        // -170 x 9.6 = -1632.
        QTest::newRow("right edge off canvas")
            << QPoint(-250, 300) << QPoint(-170, 300) << QStringLiteral("<mov,1,3,131,-1632,2160,1920,1080>");
        // Likewise at the top: -200 becomes -120, leaving 30 px of height on the canvas; -120 x
        // 7.2 = -864.
        QTest::newRow("bottom edge off canvas")
            << QPoint(455, -200) << QPoint(455, -120) << QStringLiteral("<mov,1,3,131,4368,-864,1920,1080>");
        // Past the right side 820 becomes 770, leaving 30 px inside; 770 x 9.6 = 7392.
        QTest::newRow("left beyond the wall")
            << QPoint(820, 100) << QPoint(770, 100) << QStringLiteral("<mov,1,3,131,7392,720,1920,1080>");
        // Past the bottom 650 becomes 560, leaving 40 px inside; 560 x 7.2 = 4032.
        QTest::newRow("top beyond the wall")
            << QPoint(100, 650) << QPoint(100, 560) << QStringLiteral("<mov,1,3,131,960,4032,1920,1080>");
    }
    void moveSnaps()
    {
        QFETCH(QPoint, to);
        QFETCH(QPoint, landed);
        QFETCH(QString, command);
        WallModel m = wall();
        m.Drop(cellCentre(3, 3), src());
        const Wall::Result r = m.Move(1, QRect(to, QSize(200, 150)));
        QCOMPARE(m.Find(1)->geometry, QRect(landed, QSize(200, 150)));
        QCOMPARE(r.commands, QStringList {command});
        // However it lands, the stored wall rect equals the canvas geometry passed through
        // CanvasToWall.
        QCOMPARE(m.Find(1)->wallRect, m.CanvasToWall(m.Find(1)->geometry));
    }

    void moveOntoFullScreenIsUndone()
    {
        WallModel m = wall();
        m.Drop(cellCentre(0, 1), src());
        m.Drop(cellCentre(0, 1), src());
        m.Drop(cellCentre(2, 0), src()); // window 3, above both
        // (190, 20) touches cells (0, 0) and (0, 1); screen 2 already holds windows 1 and 2, so
        // the move is refused.
        const Wall::Result r = m.Move(3, QRect(190, 20, 200, 150));
        QVERIFY(r.commands.isEmpty());
        QCOMPARE(r.toast, QStringLiteral("All layers are in use"));
        // Geometry and wall rect return to window 3's place in cell (2, 0).
        QCOMPARE(m.Find(3)->geometry, QRect(0, 300, 200, 150));
        QCOMPARE(m.Find(3)->wallRect, QRect(0, 2160, 1920, 1080));
        // The lower windows are not counted against a window below them.
        m.Raise(1);
        // Cell (2, 0) holds only window 3, so moving window 2 there is accepted with no toast.
        QCOMPARE(m.Move(2, QRect(0, 300, 200, 150)).toast, QString());
    }

    void tileOnceThenNothing()
    {
        WallModel m = wall();
        QVERIFY(m.AddSynced(1, src(), QRect(960, 216, 1920, 864))); // parts of screens 1 and 2
        // Read back from the wall: 960 / 9.6 = 100, 216 / 7.2 = 30, 1920 / 9.6 = 200, 864 / 7.2 =
        // 120.
        QCOMPARE(m.Find(1)->geometry, QRect(100, 30, 200, 120));
        // Tiling grows the window to the screens it covers, here screens 1 and 2, and saves the
        // old geometry to restore; a second Tile sends nothing.
        QCOMPARE(m.Tile(1).commands, QStringList {QStringLiteral("<mov,1,3,131,0,0,3840,1080>")});
        QCOMPARE(m.Find(1)->geometry, QRect(0, 0, 400, 150));
        QCOMPARE(m.Find(1)->restoreRect, QRect(100, 30, 200, 120));
        QVERIFY(m.Find(1)->restoreVisible);
        QCOMPARE(m.Find(1)->covered, (QVector<int> {1, 2}));
        QVERIFY(m.Tile(1).commands.isEmpty());
    }

    void tileClampsToTheWall()
    {
        WallModel m = wall();
        m.Drop(cellCentre(0, 0), src());
        m.Move(1, QRect(-120, 500, 200, 150)); // left and bottom off the canvas
        // Its visible part lies in column 0, row 3, so tiling sends screen 13 at (0, 3240, 1920,
        // 1080).
        QCOMPARE(m.Tile(1).commands, QStringList {QStringLiteral("<mov,1,3,131,0,3240,1920,1080>")});
        // The saved rect is the part on the canvas: (-120, 500, 200, 150) clipped to 800 x 600 is
        // (0, 500, 80, 100).
        QCOMPARE(m.Find(1)->restoreRect, QRect(0, 500, 80, 100));
    }

    void fullRestoreAndDoubleClick()
    {
        WallModel m = wall();
        m.Drop(cellCentre(1, 1), src());
        // A double click on a window that is not full sends the whole wall and shows the restore
        // button.
        QCOMPARE(m.DoubleClick(1).commands, QStringList {QStringLiteral("<mov,1,3,131,0,0,7680,4320>")});
        QVERIFY(m.Find(1)->restoreVisible);
        // Full on a window already full sends nothing.
        QVERIFY(m.Full(1).commands.isEmpty());
        // The next double click restores the cell the window came from, and the saved rect is kept
        // afterwards.
        QCOMPARE(m.DoubleClick(1).commands,
                 QStringList {QStringLiteral("<mov,1,3,131,1920,1080,1920,1080>")});
        QVERIFY(!m.Find(1)->restoreVisible);
        QCOMPARE(m.Find(1)->restoreRect, QRect(200, 150, 200, 150));
        // Restore button hidden: a double click on a full window does nothing.
        m.Full(1);
        // Restore after Full sends a single command.
        QVERIFY(m.Restore(1).commands.size() == 1);
        m.Full(1);
        // Resizing, even to the full target, hides the restore button.
        m.Resize(1, m.FullTarget());
        QVERIFY(m.DoubleClick(1).commands.isEmpty());
    }

    void restoreWithoutSavedGeometryOnlyHidesTheButton()
    {
        WallModel m = wall();
        // A window synced at full size has no saved geometry, so neither a double click nor
        // Restore sends anything, and the button stays hidden.
        QVERIFY(m.AddSynced(1, src(), QRect(0, 0, 7680, 4320)));
        QCOMPARE(m.Find(1)->geometry, m.FullTarget());
        QVERIFY(m.DoubleClick(1).commands.isEmpty());
        QVERIFY(m.Restore(1).commands.isEmpty());
        QVERIFY(!m.Find(1)->restoreVisible);
    }

    void fullRefusedWhenAScreenIsFull()
    {
        WallModel m = wall();
        m.Drop(cellCentre(3, 3), src());
        m.Drop(cellCentre(3, 3), src());
        m.Drop(cellCentre(0, 0), src());
        // Full would cover screen 16, which windows 1 and 2 already fill, so window 3 keeps its
        // cell and gets no restore button.
        const Wall::Result r = m.Full(3);
        QVERIFY(r.commands.isEmpty());
        QCOMPARE(r.toast, QStringLiteral("All layers are in use"));
        QCOMPARE(m.Find(3)->geometry, QRect(0, 0, 200, 150));
        QVERIFY(!m.Find(3)->restoreVisible);
    }

    void resizeSendsLikeAMove()
    {
        WallModel m = wall();
        m.Drop(cellCentre(0, 0), src());
        m.Tile(1);
        m.Move(1, QRect(30, 30, 200, 150));
        m.Tile(1);
        QVERIFY(m.Find(1)->restoreVisible);
        // A resize sends a mov command like a move, 250 x 9.6 = 2400 wide, and hides the restore
        // button the tile showed.
        QCOMPARE(m.Resize(1, QRect(0, 0, 250, 150)).commands,
                 QStringList {QStringLiteral("<mov,1,3,131,0,0,2400,1080>")});
        QVERIFY(!m.Find(1)->restoreVisible);
        // Two windows now fill screen 3 in cell (0, 2).
        m.Drop(cellCentre(0, 2), src());
        m.Drop(cellCentre(0, 2), src());
        m.Raise(1);
        // Widening to 500 px reaches cell (0, 2), so the resize is refused and the 250 px geometry
        // is kept.
        const Wall::Result r = m.Resize(1, QRect(0, 0, 500, 150));
        QVERIFY(r.commands.isEmpty());
        QCOMPARE(r.toast, QStringLiteral("All layers are in use"));
        QCOMPARE(m.Find(1)->geometry, QRect(0, 0, 250, 150));
    }

    void frameChangeSendsExactlyWhatWasEntered()
    {
        WallModel m = wall();
        m.Drop(cellCentre(0, 0), src());
        const QRect entered(13, 7, 1901, 1075);
        // The entered wall rect is sent as typed, with no snapping to the grid.
        QCOMPARE(m.FrameChange(1, entered).commands,
                 QStringList {QStringLiteral("<mov,1,3,131,13,7,1901,1075>")});
        QCOMPARE(m.Find(1)->wallRect, entered);
        // The canvas geometry comes from truncation: 13 / 9.6 = 1.35, 7 / 7.2 = 0.97, 1901 / 9.6 =
        // 198.02, 1075 / 7.2 = 149.3.
        QCOMPARE(m.Find(1)->geometry, QRect(1, 0, 198, 149));
    }

    void frameChangeStaysOnTheWall_data()
    {
        // The wall is 7680 x 4320.
        QTest::addColumn<QRect>("entered");
        QTest::addColumn<QString>("sent");
        // A width of -1 is sent as 1 and the height of 1079 is kept.
        QTest::newRow("negative width and zero height")
            << QRect(0, 0, -1, 1079) << "<mov,1,3,131,0,0,1,1079>";
        // A zero size grows to 1 x 1.
        QTest::newRow("zero size") << QRect(100, 100, 0, 0) << "<mov,1,3,131,100,100,1,1>";
        // An origin left of or above the wall moves to 0 and the size is kept.
        QTest::newRow("left of and above the wall")
            << QRect(-50, -7, 1920, 1080) << "<mov,1,3,131,0,0,1920,1080>";
        // 7000 + 1920 passes 7680, so x moves back to 7680 - 1920 = 5760; y likewise to 4320 -
        // 1080 = 3240.
        QTest::newRow("past the right edge")
            << QRect(7000, 4000, 1920, 1080) << "<mov,1,3,131,5760,3240,1920,1080>";
        // A rect larger than the wall becomes the whole wall.
        QTest::newRow("larger than the wall") << QRect(5, 5, 9000, 9000) << "<mov,1,3,131,0,0,7680,4320>";
    }
    void frameChangeStaysOnTheWall()
    {
        QFETCH(QRect, entered);
        QFETCH(QString, sent);
        WallModel m = wall();
        m.Drop(cellCentre(0, 0), src());
        QCOMPARE(m.FrameChange(1, entered).commands, QStringList {sent});
        const QRect w = m.Find(1)->wallRect;
        // Every case must leave a wall rect at least 1 x 1 inside the wall.
        QVERIFY(w.width() >= 1 && w.height() >= 1);
        QVERIFY(QRect(0, 0, 7680, 4320).contains(w));
    }

    void everyMoveCountsEveryWindowOnTheScreen_data()
    {
        // Windows 2 and 3 already fill the top-left screen; window 1, below both, is moved there.
        QTest::addColumn<QString>("op");
        QTest::newRow("move") << "move";
        QTest::newRow("resize") << "resize";
        QTest::newRow("trimmer") << "trimmer";
        QTest::newRow("full") << "full";
    }
    void everyMoveCountsEveryWindowOnTheScreen()
    {
        QFETCH(QString, op);
        WallModel m = wall();
        const QRect s1(0, 0, 1920, 1080);
        // Window 1 starts alone on screen 6.
        QVERIFY(m.AddSynced(1, src(), QRect(1920, 1080, 1920, 1080)));
        QVERIFY(m.AddSynced(2, src(), s1));
        QVERIFY(m.AddSynced(3, src(), s1));
        Wall::Result r;
        // Each operation would bring window 1 onto screen 1: the resize rect from (150, 100)
        // crosses into cell (0, 0), the trimmer rect at wall (100, 100) lies on screen 1, and Full
        // covers every screen.
        if (op == QLatin1String("move"))
            r = m.Move(1, QRect(0, 0, 200, 150));
        else if (op == QLatin1String("resize"))
            r = m.Resize(1, QRect(150, 100, 250, 200));
        else if (op == QLatin1String("trimmer"))
            r = m.FrameChange(1, QRect(100, 100, 1920, 1080));
        else
            r = m.Full(1);
        QVERIFY(r.commands.isEmpty());
        QCOMPARE(r.toast, QStringLiteral("All layers are in use"));
        // After the refusal the window keeps its wall rect on screen 6.
        QCOMPARE(m.Find(1)->wallRect, QRect(1920, 1080, 1920, 1080));
    }

    void tileAndRestoreAreCheckedToo()
    {
        // A processor already showing three windows on a screen (read back as it is): tiling the
        // third one, or restoring it there, is refused rather than confirmed.
        WallModel m = wall();
        const QRect s1(0, 0, 1920, 1080);
        QVERIFY(m.AddSynced(2, src(), s1));
        QVERIFY(m.AddSynced(3, src(), s1));
        QVERIFY(m.AddSynced(1, src(), QRect(96, 72, 960, 540)));
        Wall::Result r = m.Tile(1);
        QVERIFY(r.commands.isEmpty());
        QCOMPARE(r.toast, QStringLiteral("All layers are in use"));

        WallModel n = wall();
        n.Drop(cellCentre(0, 0), src());
        // Window 1 goes full while the wall is empty; windows 2 and 3 are then synced onto screen
        // 1, so restoring window 1 to cell (0, 0) is refused.
        QVERIFY(!n.Full(1).commands.isEmpty());
        QVERIFY(n.AddSynced(2, src(), s1));
        QVERIFY(n.AddSynced(3, src(), s1));
        r = n.Restore(1);
        QVERIFY(r.commands.isEmpty());
        QCOMPARE(r.toast, QStringLiteral("All layers are in use"));
    }

    void syncIgnoredBeforeTheFirstWallResolution()
    {
        WallModel m;
        m.SetScreenGrid(4, 4, QSize(800, 600));
        // Without a wall resolution AddSynced refuses and stores nothing.
        QVERIFY(!m.AddSynced(1, src(), QRect(0, 0, 1920, 1080)));
        QVERIFY(m.Windows().isEmpty());
        m.SetWallResolution(7680, 4320, 1920, 1080, QSize(800, 600));
        QVERIFY(m.AddSynced(1, src(), QRect(0, 0, 1920, 1080)));
        // Synced windows are not selected, unlike dropped ones.
        QVERIFY(!m.Find(1)->selected);
    }

    void syncedWindowsKeepTheProcessorsNumbers()
    {
        WallModel m = wall();
        QVERIFY(m.AddSynced(5, src(), QRect(0, 0, 1920, 1080)));
        // Syncing a number already in use replaces that window, here with pid 9, rather than
        // adding a second one.
        QVERIFY(m.AddSynced(5, src(QStringLiteral("9")), QRect(1920, 0, 1920, 1080)));
        QCOMPARE(m.Windows().size(), 1);
        QCOMPARE(m.Find(5)->pid, QStringLiteral("9"));
        // Numbers outside 1..64 and a zero-width rect are refused.
        QVERIFY(!m.AddSynced(65, src(), QRect(0, 0, 1920, 1080)));
        QVERIFY(!m.AddSynced(0, src(), QRect(0, 0, 1920, 1080)));
        QVERIFY(!m.AddSynced(2, src(), QRect(0, 0, 0, 1080)));
        // Only 5 is taken, so drops get 1 and then 2.
        QCOMPARE(m.LowestFreeNumber(), 1);
        QCOMPARE(m.Drop(cellCentre(3, 3), src()).window, 1);
        QCOMPARE(m.Drop(cellCentre(3, 2), src()).window, 2);
    }

    void clearAllFreesEveryNumber()
    {
        WallModel m = wall();
        m.Drop(cellCentre(0, 0), src());
        m.Drop(cellCentre(0, 1), src());
        // ClearAll sends one <clear> and empties the model, so the next drop gets 1 again.
        QCOMPARE(m.ClearAll().commands, QStringList {QStringLiteral("<clear>")});
        QVERIFY(m.Windows().isEmpty());
        QCOMPARE(m.Drop(cellCentre(0, 1), src()).window, 1);
    }

    void updateSourceRenamesTheWindow()
    {
        WallModel m = wall();
        m.Drop(cellCentre(0, 0), src());
        // UpdateSource swaps pid and ctype; the name is expected as DVI_4 and later commands carry
        // 4 and 0.
        QVERIFY(m.UpdateSource(1, QStringLiteral("4"), QStringLiteral("c2"), QStringLiteral("0"),
                               QStringLiteral("Lobby")));
        QCOMPARE(m.Find(1)->displayName, QStringLiteral("DVI_4"));
        QCOMPARE(m.Move(1, QRect(0, 0, 200, 150)).commands,
                 QStringList {QStringLiteral("<mov,1,4,0,0,0,1920,1080>")});
        // It returns false for an unknown window and for a pid containing '>'.
        QVERIFY(!m.UpdateSource(2, QStringLiteral("4"), QString(), QStringLiteral("0"), QString()));
        QVERIFY(!m.UpdateSource(1, QStringLiteral("4>"), QString(), QStringLiteral("0"), QString()));
    }

    void unknownWindowChangesNothing()
    {
        WallModel m = wall();
        m.Drop(cellCentre(0, 0), src());
        // Window 9 does not exist, so every call must report no change and send nothing.
        for (const Wall::Result &r : {m.Close(9), m.Raise(9), m.Move(9, QRect()), m.Tile(9), m.Full(9),
                                      m.Restore(9), m.DoubleClick(9), m.FrameChange(9, QRect(0, 0, 1, 1))})
            QVERIFY(!r.changed && r.commands.isEmpty());
        QCOMPARE(m.Windows().size(), 1);
    }
};

// No QApplication is created, since the model needs no widgets.
QTEST_APPLESS_MAIN(TestWallModel)
#include "tst_wallmodel.moc"
