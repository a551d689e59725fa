/*
 * Exercises Grid::GridModel and its free helper functions without any widget. Each test builds a
 * model through the grid helper and checks numbering, cell lookup, area building, and the command
 * lists returned by drops, drags and whole-wall operations. Calls come back as Grid::Calls and are
 * flattened to strings by texts, so a whole sequence compares at once. Most tests follow one
 * order: SetGrid first, then Drop or DragArea to create areas, then the operation under test, then
 * a read of Areas() to see which areas were kept, replaced or renumbered. The remaining tests
 * cover the stateless helpers: input codes, the resolution table, processor commands and the power
 * plan.
 */
#include "wall/GridModel.h"

#include <QtTest>

// The screen grid's rules without a widget: a 4-column grid on a 401 x 201 widget has cells of
// 100 x 100 pixels, so cell (c, r) covers x from c*100 to c*100+99 and y from r*100 to r*100+99.
// Screen lists run column by column (the grid's cell order).
class TestGridModel : public QObject
{
    Q_OBJECT

    static QStringList texts(const Grid::Calls &calls)
    {
        // Flattens each call with toString, so a whole sequence compares as one string list and
        // prints readably on failure.
        QStringList out;
        for (const Grid::Call &c : calls)
            out << c.toString();
        return out;
    }
    // Returns the model by value, so each test owns an independent copy. leaveOut is passed
    // straight to SetGrid, and 0 leaves every screen number in place.
    static Grid::GridModel grid(int rows, int cols, int leaveOut = 0)
    {
        Grid::GridModel m;
        m.SetGrid(rows, cols, QSize(cols * 100 + 1, rows * 100 + 1), leaveOut);
        return m;
    }

private slots:
    void numbering_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("leaveOut");
        QTest::addColumn<QList<int>>("rowMajor");
        // Row-major expectations. Leaving out 4 on 2 x 4 skips that number, so the cells count 1,
        // 2, 3, 5 … 9 and the last cell gets 9.
        QTest::newRow("2x4 plain") << 2 << 4 << 0 << QList<int> {1, 2, 3, 4, 5, 6, 7, 8};
        QTest::newRow("2x4 leave out 4") << 2 << 4 << 4 << QList<int> {1, 2, 3, 5, 6, 7, 8, 9};
        // Both -1 and a value past the cell count (9 on four cells) change nothing, while leaving
        // out 1 pushes every number up by one.
        QTest::newRow("leave out -1 is off") << 2 << 2 << -1 << QList<int> {1, 2, 3, 4};
        QTest::newRow("leave out 1 shifts all") << 1 << 3 << 1 << QList<int> {2, 3, 4};
        QTest::newRow("leave out past the end") << 2 << 2 << 9 << QList<int> {1, 2, 3, 4};
    }
    void numbering()
    {
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(int, leaveOut);
        QFETCH(QList<int>, rowMajor);
        const Grid::GridModel m = grid(rows, cols, leaveOut);
        // The cell count is rows * cols in every row; leaving a number out renumbers cells but
        // never removes one.
        QCOMPARE(m.Cells().size(), rows * cols);
        QList<int> got;
        // CellAt takes the column first; the loops walk rows outermost so the numbers come out in
        // the same row-major order as rowMajor.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                got << m.CellAt(c, r)->number;
        QCOMPARE(got, rowMajor);
        // Every cell sits where its column and row say.
        for (const Grid::Cell &cell : m.Cells())
            QCOMPARE(cell.rect, QRect(cell.column * 100, cell.row * 100, 100, 100));
    }

    void cornerCellsToArea_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QList<int>>("screens");
        // From (50, 50) in cell (0, 0) to (250, 150) in cell (2, 1), the area covers 0..299 by
        // 0..199. Its first screen is 1, its last is cell (2, 1), number 4 + 3 = 7, and its
        // screens read column by column as 1, 5, 2, 6, 3, 7.
        QTest::newRow("down right") << QPoint(50, 50) << QPoint(250, 150) << QRect(0, 0, 300, 200) << 1 << 7
                                    << QList<int> {1, 5, 2, 6, 3, 7};
        // Dragging up and left from cell (3, 1) to cell (1, 0) still yields top-left (1, 0) and
        // bottom-right (3, 1), because CornerCells orders the corners itself.
        QTest::newRow("up left, corners ordered")
            << QPoint(350, 150) << QPoint(150, 20) << QRect(100, 0, 300, 200) << 2 << 8
            << QList<int> {2, 6, 3, 7, 4, 8};
        QTest::newRow("one row") << QPoint(110, 10) << QPoint(290, 90) << QRect(100, 0, 200, 100) << 2 << 3
                                 << QList<int> {2, 3};
        // x = 900 lies beyond the last column, yet the area ends on column 3 instead of failing,
        // while y values 120 and 180 keep it on row 1.
        QTest::newRow("past the right edge ends on the last column")
            << QPoint(250, 120) << QPoint(900, 180) << QRect(200, 100, 200, 100) << 7 << 8
            << QList<int> {7, 8};
    }
    void cornerCellsToArea()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QRect, rect);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QList<int>, screens);
        Grid::GridModel m = grid(2, 4);
        const Grid::Cell *tl = nullptr;
        const Grid::Cell *br = nullptr;
        // CornerCells reports success through its return value and fills both pointers;
        // dereferencing them is only valid after it returns true.
        QVERIFY(m.CornerCells(from, to, &tl, &br));
        const Grid::Area a = m.MakeArea(*tl, *br, QStringLiteral("VGA1"), QString());
        QCOMPARE(a.rect, rect);
        QCOMPARE(a.first, first);
        QCOMPARE(a.last, last);
        QCOMPARE(QList<int>(a.screens.begin(), a.screens.end()), screens);
    }

    void areaIdsAreNeverReused()
    {
        Grid::GridModel a = grid(1, 2);
        Grid::GridModel b = grid(1, 2);
        // The two models are separate objects, yet the second id is still larger, so area ids are
        // not counted per model.
        const int id1 = a.MakeArea(a.Cells()[0], a.Cells()[0], QString(), QString()).id;
        const int id2 = b.MakeArea(b.Cells()[0], b.Cells()[0], QString(), QString()).id;
        QVERIFY(id2 > id1);
    }

    void drop_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QStringList>("calls");
        // Point (150, 50) is cell (1, 0), screen 2. The digits of VGA3 give the 3 in the change
        // call, and the mix gives the corners as one-based column,row pairs "2,1" on the 2x4 grid.
        QTest::newRow("VGA3 on screen 2")
            << "VGA3" << QPoint(150, 50) << QStringList {"change 0 3 2 over", "mix 2 2 2,1 2,1 2x4 VGA3"};
        // (399, 199) is the last pixel of the last cell (3, 1), screen 8, so the bottom-right edge
        // still counts as inside.
        QTest::newRow("HDMI12 on screen 8")
            << "HDMI12" << QPoint(399, 199)
            << QStringList {"change 0 12 8 over", "mix 8 8 4,2 4,2 2x4 HDMI12"};
        // x = 400 is one past the 0..399 span of four columns, so nothing is sent and no area is
        // made.
        QTest::newRow("outside every cell") << "VGA3" << QPoint(400, 50) << QStringList {};
        // A source without the matrix-input form is still placed, with 0 where the input number
        // goes in the change call.
        QTest::newRow("not a matrix input: input 0")
            << "ID_SIGNAL_3" << QPoint(0, 0)
            << QStringList {"change 0 0 1 over", "mix 1 1 1,1 1,1 2x4 ID_SIGNAL_3"};
    }
    void drop()
    {
        QFETCH(QString, source);
        QFETCH(QPoint, at);
        QFETCH(QStringList, calls);
        Grid::GridModel m = grid(2, 4);
        // The lookup is given the dropped source; only VGA3 gets a remark here, so any other
        // source must end up with an empty remark.
        m.SetRemarkLookup([](const QString &s) {
            return s == QLatin1String("VGA3") ? QStringLiteral("lobby") : QString();
        });
        QCOMPARE(texts(m.Drop(at, source)), calls);
        // One drop on an empty model makes exactly one single-screen area, or none when the point
        // misses every cell.
        QCOMPARE(m.Areas().size(), calls.isEmpty() ? 0 : 1);
        if (!calls.isEmpty()) {
            QCOMPARE(m.Areas()[0].source, source);
            QCOMPARE(m.Areas()[0].screens.size(), 1);
            QCOMPARE(m.Areas()[0].remark,
                     source == QLatin1String("VGA3") ? QStringLiteral("lobby") : QString());
        }
    }

    void dropOnAOneScreenAreaReplacesItsSource()
    {
        Grid::GridModel m = grid(2, 4);
        m.Drop(QPoint(150, 50), QStringLiteral("VGA3"));
        const int id = m.Areas()[0].id;
        // (120, 20) falls in the same cell (1, 0) as the first drop, so the one-screen area is
        // reused: same id, new source, no second area.
        m.Drop(QPoint(120, 20), QStringLiteral("DVI1"));
        QCOMPARE(m.Areas().size(), 1);
        QCOMPARE(m.Areas()[0].id, id);
        QCOMPARE(m.Areas()[0].source, QStringLiteral("DVI1"));
    }

    void dragAcrossScreens_data()
    {
        QTest::addColumn<int>("leaveOut");
        QTest::addColumn<QStringList>("calls");
        // With nothing left out, cells (0, 0) to (2, 1) are screens 1, 5, 2, 6, 3, 7. The drag
        // sends one change per screen in column order, marks only the last with over, and ends
        // with a single mix for the whole area.
        QTest::newRow("plain") << 0
                               << QStringList {"change 0 2 1",
                                               "change 0 2 5",
                                               "change 0 2 2",
                                               "change 0 2 6",
                                               "change 0 2 3",
                                               "change 0 2 7 over",
                                               "mix 1 7 1,1 3,2 2x4 HDMI2"};
        // Leaving out 4 shifts row 1 to 6..9, so the same cells become 1, 6, 2, 7, 3, 8 and the
        // mix ends on 8.
        QTest::newRow("leave out 4") << 4
                                     << QStringList {"change 0 2 1",
                                                     "change 0 2 6",
                                                     "change 0 2 2",
                                                     "change 0 2 7",
                                                     "change 0 2 3",
                                                     "change 0 2 8 over",
                                                     "mix 1 8 1,1 3,2 2x4 HDMI2"};
    }
    void dragAcrossScreens()
    {
        QFETCH(int, leaveOut);
        QFETCH(QStringList, calls);
        Grid::GridModel m = grid(2, 4, leaveOut);
        m.Drop(QPoint(50, 50), QStringLiteral("HDMI2"));  // the area dragged
        m.Drop(QPoint(150, 150), QStringLiteral("VGA1")); // inside the new area: removed
        m.Drop(QPoint(350, 50), QStringLiteral("DVI1"));  // outside: kept
        const int dragged = m.Areas()[0].id;
        // The drag covers cells (0, 0) to (2, 1). VGA1's area on cell (1, 1) lies inside and is
        // removed, while DVI1 on cell (3, 0) lies outside and survives.
        QCOMPARE(texts(m.DragArea(dragged, QPoint(50, 50), QPoint(250, 150))), calls);
        // The dragged area comes back under a new id, placed after the kept area, so the old id no
        // longer resolves and Areas() reads DVI1 then HDMI2.
        QCOMPARE(m.Areas().size(), 2);
        QCOMPARE(m.Areas()[0].source, QStringLiteral("DVI1"));
        QCOMPARE(m.Areas()[1].source, QStringLiteral("HDMI2"));
        QCOMPARE(m.Areas()[1].rect, QRect(0, 0, 300, 200));
        QVERIFY(!m.AreaById(dragged));
    }

    void pressAndReleaseCloseTogetherIsAClick_data()
    {
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<bool>("click");
        // (99, 99) and (100, 99) lie in different cells, yet both count as a click, so the
        // decision rests on the pixel distance between press and release, not on the cell under
        // the release.
        QTest::newRow("same point") << QPoint(99, 99) << true;
        QTest::newRow("one pixel of jitter") << QPoint(100, 99) << true;
        QTest::newRow("a few pixels") << QPoint(101, 101) << true;
        // Thirty-one pixels across is far enough to be a drag, which rebuilds the area under a new
        // id while still leaving only one area.
        QTest::newRow("a real drag") << QPoint(130, 99) << false;
    }
    void pressAndReleaseCloseTogetherIsAClick()
    {
        // A 2 x 2 join pressed on its corner screen: a shaky click must leave the join whole.
        QFETCH(QPoint, release);
        QFETCH(bool, click);
        Grid::GridModel m = grid(2, 4);
        m.Drop(QPoint(50, 50), QStringLiteral("HDMI2"));
        // This first drag grows the one-screen HDMI2 area into the 2 x 2 join over cells (0, 0) to
        // (1, 1), and it must return calls.
        QVERIFY(!m.DragArea(m.Areas()[0].id, QPoint(50, 50), QPoint(150, 150)).isEmpty());
        const Grid::Area before = m.Areas()[0];
        QCOMPARE(before.screens.size(), 4);
        // A click returns no calls, so isEmpty() must equal click.
        QCOMPARE(m.DragArea(before.id, QPoint(99, 99), release).isEmpty(), click);
        QCOMPARE(m.Areas().size(), 1);
        QCOMPARE(m.Areas()[0].id == before.id, click);
    }

    void fullAndSingleScreens_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("areas");
        // FullScreen replaces both VGA9 areas with one area over all eight screens: an all call,
        // then one mix from screen 1 to 8 with corners 1,1 and 4,2.
        QTest::newRow("full") << "full"
                              << "TEMB"
                              << "DVI1" << QStringList {"all 0 1 0", "mix 1 8 1,1 4,2 2x4 DVI1"} << 1;
        // Under TEMB, a split into single screens is one all call plus one raw call, instead of a
        // mix per screen.
        QTest::newRow("single TEMB HDMI")
            << "single"
            << "TEMB"
            << "HDMI5" << QStringList {"all 0 5 0", "raw d5 11 ff 21 05 aa"} << 8;
        QTest::newRow("single TEMB VGA") << "single"
                                         << "TEMB"
                                         << "VGA7" << QStringList {"all 0 7 0", "raw d5 11 ff 21 02 aa"} << 8;
        // Any other protocol gets one mix per screen, in column order 1, 5, 2, 6 and so on.
        QTest::newRow("single other protocol") << "single"
                                               << "NEV"
                                               << "HDMI5"
                                               << QStringList {"all 0 5 0",
                                                               "mix 1 1 1,1 1,1 2x4 HDMI5",
                                                               "mix 5 5 1,2 1,2 2x4 HDMI5",
                                                               "mix 2 2 2,1 2,1 2x4 HDMI5",
                                                               "mix 6 6 2,2 2,2 2x4 HDMI5",
                                                               "mix 3 3 3,1 3,1 2x4 HDMI5",
                                                               "mix 7 7 3,2 3,2 2x4 HDMI5",
                                                               "mix 4 4 4,1 4,1 2x4 HDMI5",
                                                               "mix 8 8 4,2 4,2 2x4 HDMI5"}
                                               << 8;
        // "temb" does not match TEMB, so it takes the per-screen mix path.
        QTest::newRow("protocol names are case-sensitive") << "single"
                                                           << "temb"
                                                           << "DVI2"
                                                           << QStringList {"all 0 2 0",
                                                                           "mix 1 1 1,1 1,1 2x4 DVI2",
                                                                           "mix 5 5 1,2 1,2 2x4 DVI2",
                                                                           "mix 2 2 2,1 2,1 2x4 DVI2",
                                                                           "mix 6 6 2,2 2,2 2x4 DVI2",
                                                                           "mix 3 3 3,1 3,1 2x4 DVI2",
                                                                           "mix 7 7 3,2 3,2 2x4 DVI2",
                                                                           "mix 4 4 4,1 4,1 2x4 DVI2",
                                                                           "mix 8 8 4,2 4,2 2x4 DVI2"}
                                                           << 8;
    }
    void fullAndSingleScreens()
    {
        QFETCH(QString, op);
        QFETCH(QString, protocol);
        QFETCH(QString, source);
        QFETCH(QStringList, calls);
        QFETCH(int, areas);
        Grid::GridModel m = grid(2, 4);
        // Two existing VGA9 areas must be gone afterwards; the loop below checks that every
        // remaining area carries the new source.
        m.Drop(QPoint(50, 50), QStringLiteral("VGA9"));
        m.Drop(QPoint(150, 50), QStringLiteral("VGA9"));
        const Grid::Calls got =
            op == QLatin1String("full") ? m.FullScreen(source) : m.SingleScreens(source, protocol);
        QCOMPARE(texts(got), calls);
        QCOMPARE(m.Areas().size(), areas);
        for (const Grid::Area &a : m.Areas()) {
            QCOMPARE(a.source, source);
            // One area means the full-screen case with all eight screens; eight areas mean one
            // screen each.
            QCOMPARE(a.screens.size(), areas == 1 ? 8 : 1);
        }
    }

    void nothingOnAnEmptyGrid()
    {
        // A default model has had no SetGrid call and so has no cells; each operation here then
        // returns an empty call list.
        Grid::GridModel m;
        QVERIFY(m.FullScreen(QStringLiteral("VGA1")).isEmpty());
        QVERIFY(m.SingleScreens(QStringLiteral("VGA1"), QStringLiteral("TEMB")).isEmpty());
        QVERIFY(m.Drop(QPoint(0, 0), QStringLiteral("VGA1")).isEmpty());
    }

    void inputCode_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("code");
        QTest::newRow("DVI") << "DVI4" << 3;
        QTest::newRow("VGA") << "VGA1" << 2;
        QTest::newRow("HDMI") << "HDMI2" << 5;
        // "VGA_DVI" yields the DVI code 3, so DVI is matched before VGA when a name contains both.
        QTest::newRow("DVI before VGA") << "VGA_DVI" << 3;
        QTest::newRow("YPBPR") << "YPBPR1" << 0;
        QTest::newRow("USB") << "USB1" << 0;
        // Matching is case-sensitive: lower-case names, like unlisted families such as YPBPR or
        // USB, give 0.
        QTest::newRow("lower case") << "hdmi1" << 0;
    }
    void inputCode()
    {
        QFETCH(QString, source);
        QFETCH(int, code);
        QCOMPARE(int(Grid::InputCode(source)), code);
    }

    void singleScreenPower_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("call");
        // On a 3 x 3 grid, (150, 250) is zero-based column 1, row 2; the row name counts them from
        // one.
        QTest::newRow("column 2 row 3 on") << QPoint(150, 250) << true << "raw d5 23 23 10 01 aa";
        QTest::newRow("column 1 row 1 off") << QPoint(10, 10) << false << "raw d5 11 11 10 00 aa";
        // x = 301 is past the 0..299 span of three columns, so no call is returned and the joined
        // text is empty.
        QTest::newRow("outside") << QPoint(301, 10) << true << "";
    }
    void singleScreenPower()
    {
        QFETCH(QPoint, at);
        QFETCH(bool, on);
        QFETCH(QString, call);
        const Grid::GridModel m = grid(3, 3);
        // Joining with an empty separator turns a list of zero or one call into a single string to
        // compare.
        QCOMPARE(texts(m.ScreenPower(at, on)).join(QString()), call);
    }

    void configureAreaRecordsCornersOnly()
    {
        Grid::GridModel m = grid(2, 4);
        m.Drop(QPoint(50, 50), QStringLiteral("HDMI2"));
        // Before ConfigureArea, no corners are recorded, even with a dropped area present.
        QVERIFY(!m.ConfiguredCorners());
        // Points (20, 20) and (180, 180) fall in cells (0, 0) and (1, 1). The call leaves a single
        // area whose source is the given label and which holds no screens, in place of the HDMI2
        // area.
        m.ConfigureArea(QPoint(20, 20), QPoint(180, 180), QStringLiteral("Configure selection area"));
        QCOMPARE(m.Areas().size(), 1);
        QVERIFY(m.Areas()[0].screens.isEmpty());
        QCOMPARE(m.Areas()[0].source, QStringLiteral("Configure selection area"));
        const auto corners = m.ConfiguredCorners();
        QVERIFY(corners);
        // ConfiguredCorners hands back the two corner cells as first and second, here top-left
        // then bottom-right.
        QCOMPARE(QPoint(corners->first.column, corners->first.row), QPoint(0, 0));
        QCOMPARE(QPoint(corners->second.column, corners->second.row), QPoint(1, 1));
        // ClearAreas also forgets the configured corners.
        m.ClearAreas();
        QVERIFY(!m.ConfiguredCorners());
    }

    void resizeKeepsNumbersAndMovesAreas()
    {
        Grid::GridModel m = grid(2, 4, 4);
        m.Drop(QPoint(150, 150), QStringLiteral("VGA1")); // column 1, row 1: screen 7 with 4 left out
        // 801 x 401 on 2 x 4 doubles each cell to 200 x 200 pixels. Numbering is kept, so cell (1,
        // 1) stays 7, and the area rect scales from (100, 100, 100, 100) to (200, 200, 200, 200).
        m.Resize(QSize(801, 401));
        QCOMPARE(m.CellAt(1, 1)->number, 7);
        QCOMPARE(m.CellAt(1, 1)->rect, QRect(200, 200, 200, 200));
        QCOMPARE(m.Areas()[0].rect, QRect(200, 200, 200, 200));
    }

    void resolutionTable_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("index");
        QTest::addColumn<QSize>("size");
        // ResolutionIndex maps a code to its position in Resolutions(); an unlisted code such as
        // 99 gives -1.
        QTest::newRow("4096") << 23 << 0 << QSize(4096, 2160);
        QTest::newRow("1080p30") << 17 << 3 << QSize(1920, 1080);
        QTest::newRow("720p") << 8 << 5 << QSize(1280, 720);
        QTest::newRow("1024") << 33 << 6 << QSize(1024, 768);
        QTest::newRow("unknown") << 99 << -1 << QSize();
    }
    void resolutionTable()
    {
        QFETCH(int, code);
        QFETCH(int, index);
        QFETCH(QSize, size);
        QCOMPARE(Grid::ResolutionIndex(code), index);
        // -1 is not a valid index, so the size is only read for known codes.
        if (index >= 0)
            QCOMPARE(QSize(Grid::Resolutions()[index].width, Grid::Resolutions()[index].height), size);
        QCOMPARE(Grid::Resolutions().size(), 7);
    }

    void processorWallCommands()
    {
        // The three arguments 5, 3 and 17 appear, in the order given, inside the second and third
        // commands of a fixed three-command sequence.
        QCOMPARE(Grid::ProcessorWallCommands(5, 3, 17),
                 (QStringList {"<clear>", "<m_set,5,3,1>", "<res_set,17>"}));
    }

    void screenPowerPlan_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("calls");
        QTest::addColumn<bool>("toast");
        // For ScreenPowerPlan(mode, visible, 2, 3, 4, 5), mode 0 yields a call only when the grid
        // is visible, using rows 2 and cols 3 with baud 0.
        QTest::newRow("control system, grid shown") << 0 << true << "2x3@0" << false;
        QTest::newRow("control system, grid hidden") << 0 << false << "" << false;
        // Mode 1 always adds the 4 x 5 call at 9600 baud and sets toast; a visible grid puts its
        // own call first.
        QTest::newRow("processor") << 1 << false << "4x5@9600" << true;
        QTest::newRow("processor with a grid shown") << 1 << true << "2x3@0 4x5@9600" << true;
    }
    void screenPowerPlan()
    {
        QFETCH(int, mode);
        QFETCH(bool, visible);
        QFETCH(QString, calls);
        QFETCH(bool, toast);
        const Grid::PowerPlan plan = Grid::ScreenPowerPlan(mode, visible, 2, 3, 4, 5);
        QStringList got;
        for (const Grid::PowerCall &c : plan.calls)
            got << QStringLiteral("%1x%2@%3").arg(c.rows).arg(c.cols).arg(c.baud);
        QCOMPARE(got.join(QLatin1Char(' ')), calls);
        QCOMPARE(plan.toast, toast);
    }

    void badGridSizesAreBounded()
    {
        Grid::GridModel m;
        // Huge sizes are capped, so the cell count stays at or below 64 * 64 = 4096.
        m.SetGrid(100000, 100000, QSize(1000, 1000), 0);
        QVERIFY(m.Cells().size() <= 64 * 64);
        // Negative rows leave the model with no cells, after which Drop finds no cell and returns
        // nothing.
        m.SetGrid(-3, 4, QSize(1000, 1000), 0);
        QVERIFY(m.Cells().isEmpty());
        QVERIFY(m.Drop(QPoint(1, 1), QStringLiteral("VGA1")).isEmpty());
    }
};

// Runs the tests without creating a QApplication, so the model under test works with no
// application object.
QTEST_APPLESS_MAIN(TestGridModel)
#include "tst_gridmodel.moc"
