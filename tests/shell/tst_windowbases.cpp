/*
 * Checks two window base classes and the toast. CJZMoveWnd children of a plain canvas widget are
 * clicked, dragged by a title band and resized from their edges within their minimum and maximum
 * size; they must also swallow Return, Enter and Escape. CMovableWidget top-level windows are
 * dragged and resized from a border, with a move lock that stops dragging and a maximised state
 * that stops all changes. The CLucencyMsg toast is one shared instance, checked for its placement,
 * replacement and hiding. The helpers build mouse events from explicit global positions and send
 * them synchronously, so each geometry check sees the result at once.
 */
#include "shell/ui/JZMoveWnd.h"
#include "shell/ui/LucencyMsg.h"
#include "shell/ui/MovableWidget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Sends a mouse event with an explicit global position and button state.
void sendGlobal(QWidget *w, QEvent::Type type, const QPoint &global, Qt::MouseButton button,
                Qt::MouseButtons buttons)
{
    // The local position is worked out from the widget's position at send time, so a fixed global
    // point gives a different local one after the widget has moved.
    QMouseEvent ev(type, QPointF(w->mapFromGlobal(global)), QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}
void sendMouse(QWidget *w, QEvent::Type type, const QPoint &local, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    // The local point is turned into a global one first, relative to where the widget is when the
    // event is sent.
    sendGlobal(w, type, w->mapToGlobal(local), button, buttons);
}
void hover(QWidget *w, const QPoint &p)
{
    sendMouse(w, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
}
void press(QWidget *w, const QPoint &p)
{
    sendMouse(w, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
}
void drag(QWidget *w, const QPoint &p)
{
    // A move event names no button but reports the left button as held, which is what marks it as
    // a drag.
    sendMouse(w, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
}
void release(QWidget *w, const QPoint &p)
{
    sendMouse(w, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
}

// A parent that records each key reaching it, since key presses a child doesn't accept go on to
// its parent.
class KeyRecorder : public QWidget
{
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *e) override { keys << e->key(); }
};
} // namespace

class TestWindowBases : public QObject
{
    Q_OBJECT
private slots:
    // Press and release at the same point make one click carrying the window's id. No move or
    // resize signal follows, and the geometry stays unchanged.
    void jzReleaseAtPressIsClickNotMove()
    {
        QWidget canvas;
        canvas.resize(800, 600);
        auto *w = new CJZMoveWnd(&canvas);
        w->setGeometry(100, 100, 200, 150);
        canvas.show();
        QSignalSpy clicked(w, &CJZMoveWnd::SigClicked);
        QSignalSpy moved(w, &CJZMoveWnd::SigDragMoveOver);
        QSignalSpy resized(w, &CJZMoveWnd::SigDragResizeOver);
        QSignalSpy dbl(w, &CJZMoveWnd::SigDBClick);
        press(w, QPoint(50, 50));
        release(w, QPoint(50, 50));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).value<WId>(), w->WndId());
        QCOMPARE(moved.count(), 0);
        QCOMPARE(resized.count(), 0);
        QCOMPARE(w->geometry(), QRect(100, 100, 200, 150));
        sendMouse(w, QEvent::MouseButtonDblClick, QPoint(50, 50), Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(dbl.count(), 1);
        QCOMPARE(dbl.at(0).at(0).value<WId>(), w->WndId());
        // Ids tell windows apart.
        CJZMoveWnd other(&canvas);
        // Each window gets its own id, so signals can be told apart by it.
        QVERIFY(other.WndId() != w->WndId());
    }

    // Rows give the title band height, the press point in window coordinates, the expected
    // position after a drag of (30,20) and the expected count of move-over signals. In the band (y
    // 10, below 20) the window moves from (100,100) to (130,120). Below the band (y 60) it stays
    // put, and a band of 0 lets a press anywhere drag.
    void jzDragByTitleBand_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("expectedPos");
        QTest::addColumn<int>("moveOver");
        QTest::newRow("in band") << 20 << QPoint(50, 10) << QPoint(130, 120) << 1;
        QTest::newRow("below band") << 20 << QPoint(50, 60) << QPoint(100, 100) << 0;
        QTest::newRow("no band: anywhere") << 0 << QPoint(50, 100) << QPoint(130, 120) << 1;
    }
    void jzDragByTitleBand()
    {
        QFETCH(int, band);
        QFETCH(QPoint, start);
        QFETCH(QPoint, expectedPos);
        QFETCH(int, moveOver);
        QWidget canvas;
        canvas.resize(800, 600);
        auto *w = new CJZMoveWnd(&canvas);
        w->setGeometry(100, 100, 200, 150);
        w->SetTitleHeight(band);
        canvas.show();
        QSignalSpy moved(w, &CJZMoveWnd::SigDragMoveOver);
        QSignalSpy clicked(w, &CJZMoveWnd::SigClicked);
        hover(w, start);
        // Every start point is away from the edges, so the press starts a move and never a resize.
        QCOMPARE(w->EdgeMask(), 0);
        const QPoint g = w->mapToGlobal(start);
        press(w, start);
        // There are two steps, but the position follows the total offset from the press point, so
        // only the last one, (30,20), counts.
        sendGlobal(w, QEvent::MouseMove, g + QPoint(10, 5), Qt::NoButton, Qt::LeftButton);
        sendGlobal(w, QEvent::MouseMove, g + QPoint(30, 20), Qt::NoButton, Qt::LeftButton);
        sendGlobal(w, QEvent::MouseButtonRelease, g + QPoint(30, 20), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(w->pos(), expectedPos);
        QCOMPARE(moved.count(), moveOver);
        // One click is reported on release in every row, whether the window moved or not.
        QCOMPARE(clicked.count(), 1);
    }

    // Rows give the grab point in window coordinates, the edge mask and cursor expected on
    // hovering there, the drag target in canvas coordinates and the resulting geometry. Masks read
    // 1 for left, 2 for top, 4 for bottom and 8 for right, added together for corners. The dragged
    // edge lands on the pointer: the top-right grab at (197,2), which is canvas (297,102), dragged
    // to (319,80) gives a right edge of 320 and a top of 80. That makes 220x170, not the 222x172
    // that a shift by the pointer's delta would give.
    void jzResizeKeepsMinMax_data()
    {
        QTest::addColumn<QPoint>("grab");
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QPoint>("to"); // in the canvas
        QTest::addColumn<QRect>("expected");
        // Window (100,100 200x150), minimum 50x40, maximum 300x250.
        QTest::newRow("right grows") << QPoint(199, 75) << 8 << int(Qt::SizeHorCursor) << QPoint(349, 175)
                                     << QRect(100, 100, 250, 150);
        QTest::newRow("right stops at max") << QPoint(198, 75) << 8 << int(Qt::SizeHorCursor)
                                            << QPoint(700, 175) << QRect(100, 100, 300, 150);
        // Taking the left edge to x 290 would leave 10 pixels. The minimum width of 50 wins and
        // the right edge stays at 300, so x becomes 250; the top row likewise ends at height 40.
        QTest::newRow("left stops at min")
            << QPoint(1, 75) << 1 << int(Qt::SizeHorCursor) << QPoint(290, 175) << QRect(250, 100, 50, 150);
        QTest::newRow("top stops at min")
            << QPoint(100, 0) << 2 << int(Qt::SizeVerCursor) << QPoint(200, 240) << QRect(100, 210, 200, 40);
        QTest::newRow("bottom-right corner") << QPoint(199, 149) << 12 << int(Qt::SizeFDiagCursor)
                                             << QPoint(319, 269) << QRect(100, 100, 220, 170);
        QTest::newRow("top-right corner") << QPoint(197, 2) << 10 << int(Qt::SizeBDiagCursor)
                                          << QPoint(319, 80) << QRect(100, 80, 220, 170);
        // Moving the left edge to 0 gives a width of 300, exactly the maximum. The bottom at 599
        // would make the height 500, which is cut to the maximum of 250.
        QTest::newRow("bottom-left stops at max")
            << QPoint(2, 148) << 5 << int(Qt::SizeBDiagCursor) << QPoint(0, 599) << QRect(0, 100, 300, 250);
    }
    void jzResizeKeepsMinMax()
    {
        QFETCH(QPoint, grab);
        QFETCH(int, mask);
        QFETCH(int, cursor);
        QFETCH(QPoint, to);
        QFETCH(QRect, expected);
        QWidget canvas;
        canvas.resize(800, 600);
        auto *w = new CJZMoveWnd(&canvas);
        w->setGeometry(100, 100, 200, 150);
        w->setMinimumSize(50, 40);
        w->setMaximumSize(300, 250);
        w->SetTitleHeight(20);
        canvas.show();
        QSignalSpy resized(w, &CJZMoveWnd::SigDragResizeOver);
        hover(w, grab);
        QCOMPARE(w->EdgeMask(), mask);
        // Cursor shapes are horizontal for the left and right edges, vertical for the top, and the
        // two diagonals for the corners.
        QCOMPARE(int(w->cursor().shape()), cursor);
        press(w, grab);
        // The canvas target is taken into window coordinates before the resize; drag maps it back
        // to the same global point.
        const QPoint local = w->mapFromParent(to);
        drag(w, local);
        QCOMPARE(w->geometry(), expected);
        // Mapped again after the resize, so the release lands on the same canvas point as the
        // drag.
        release(w, w->mapFromParent(to));
        QCOMPARE(resized.count(), 1);
        QCOMPARE(resized.at(0).at(0).value<WId>(), w->WndId());
    }

    // Return, Enter and Escape must stop at the window; other keys pass on to the parent.
    void jzSwallowsReturnEnterEscape_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("reachesParent");
        QTest::newRow("escape") << int(Qt::Key_Escape) << false;
        QTest::newRow("return") << int(Qt::Key_Return) << false;
        QTest::newRow("enter") << int(Qt::Key_Enter) << false;
        QTest::newRow("letter") << int(Qt::Key_A) << true;
        QTest::newRow("delete") << int(Qt::Key_Delete) << true;
    }
    void jzSwallowsReturnEnterEscape()
    {
        QFETCH(int, key);
        QFETCH(bool, reachesParent);
        KeyRecorder parent;
        parent.resize(400, 300);
        auto *w = new CJZMoveWnd(&parent);
        w->setGeometry(10, 10, 100, 80);
        parent.show();
        const QRect before = w->geometry();
        QKeyEvent ev(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &ev);
        QCOMPARE(parent.keys.contains(key), reachesParent);
        // A swallowed key neither hides nor moves the window.
        QVERIFY(w->isVisible());
        QCOMPARE(w->geometry(), before);
    }

    // Rows give the move lock, the grab point, one pointer step, the expected shift of the window
    // and its expected size. With a 4-pixel border, x 399 is the right border and y 299 the bottom
    // one, so those rows resize. The lock stops moving from the body but not resizing from a
    // border.
    void movableDragAndLimits_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QPoint>("grab");
        QTest::addColumn<QPoint>("step");
        QTest::addColumn<QPoint>("movedBy");
        QTest::addColumn<QSize>("size");
        QTest::newRow("drag body") << false << QPoint(200, 150) << QPoint(30, 20) << QPoint(30, 20)
                                   << QSize(400, 300);
        QTest::newRow("locked body") << true << QPoint(200, 150) << QPoint(30, 20) << QPoint(0, 0)
                                     << QSize(400, 300);
        QTest::newRow("right border")
            << false << QPoint(399, 150) << QPoint(50, 0) << QPoint(0, 0) << QSize(450, 300);
        QTest::newRow("locked still resizes")
            << true << QPoint(200, 299) << QPoint(0, 40) << QPoint(0, 0) << QSize(400, 340);
        // Dragging the left border 300 pixels to the right would leave a width of 100. The minimum
        // of 250 holds with the right edge fixed at 500, so the window shifts only 150.
        QTest::newRow("left stops at minimum")
            << false << QPoint(1, 150) << QPoint(300, 0) << QPoint(150, 0) << QSize(250, 300);
    }
    void movableDragAndLimits()
    {
        QFETCH(bool, locked);
        QFETCH(QPoint, grab);
        QFETCH(QPoint, step);
        QFETCH(QPoint, movedBy);
        QFETCH(QSize, size);
        CMovableWidget w;
        w.SetBorderWidth(4);
        w.SetMoveLocked(locked);
        w.setMinimumSize(250, 200);
        w.setGeometry(100, 100, 400, 300);
        w.show();
        // The window must be exposed before its position and global mapping are read.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QPoint start = w.pos();
        const QPoint g = w.mapToGlobal(grab);
        press(&w, grab);
        // The step is given in global coordinates, so the widget's own movement doesn't change
        // where the pointer is.
        sendGlobal(&w, QEvent::MouseMove, g + step, Qt::NoButton, Qt::LeftButton);
        sendGlobal(&w, QEvent::MouseButtonRelease, g + step, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(w.pos(), start + movedBy);
        QCOMPARE(w.size(), size);
    }

    // A maximised window reports no edge even on its border, and neither a body drag nor a border
    // drag changes its geometry. Once shown normally again, its bottom-right corner gives mask 12.
    void maximisedNeitherMovesNorResizes()
    {
        CMovableWidget w;
        w.SetBorderWidth(4);
        w.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Maximising may finish after showMaximized returns, so the state is polled.
        QTRY_VERIFY(w.windowState() & Qt::WindowMaximized);
        const QRect before = w.geometry();
        const QPoint edge(w.width() - 1, w.height() / 2);
        QCOMPARE(w.EdgeMaskAt(w.mapToGlobal(edge)), 0);
        for (const QPoint &grab : {QPoint(w.width() / 2, w.height() / 2), edge}) {
            press(&w, grab);
            drag(&w, grab + QPoint(-40, -30));
            release(&w, grab + QPoint(-40, -30));
            QCOMPARE(w.geometry(), before);
        }
        w.showNormal();
        w.setGeometry(100, 100, 400, 300);
        // Polled because the normal state and the new geometry may arrive later.
        QTRY_COMPARE(w.EdgeMaskAt(w.mapToGlobal(QPoint(399, 299))), 12);
    }

    // Without a parent the toast is centred on the primary screen. The toast and its label share
    // one object name, and the label is 200 pixels wide.
    void toastCentredOnDesktopWithoutParent()
    {
        ShowLucencyMsg(QStringLiteral("hello"), nullptr, 5);
        CLucencyMsg *t = CLucencyMsg::Instance();
        QVERIFY(t->isVisible());
        QCOMPARE(t->Text(), QStringLiteral("hello"));
        QCOMPARE(t->objectName(), QStringLiteral("LucencyMsg"));
        QCOMPARE(t->Label()->objectName(), QStringLiteral("LucencyMsg"));
        QCOMPARE(t->Label()->width(), 200);
        const QRect desk = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(t->x(), desk.left() + (desk.width() - t->width()) / 2);
        QCOMPARE(t->y(), desk.top() + (desk.height() - t->height()) / 2);
    }

    // A second message replaces the text of the same shared toast. A long one wraps, so the toast
    // grows taller than one line and is centred again over the parent's global rectangle.
    void toastCentredOverParentAndReplaced()
    {
        QWidget parent;
        parent.setGeometry(150, 120, 500, 260);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        ShowLucencyMsg(QStringLiteral("first"), &parent, 5);
        CLucencyMsg *t = CLucencyMsg::Instance();
        const QString longText =
            QStringLiteral("a second message long enough to wrap onto several lines of the toast");
        ShowLucencyMsg(longText, &parent, 5);
        QCOMPARE(t->Text(), longText);
        QVERIFY(t->height() > t->Label()->fontMetrics().height());
        const QPoint origin = parent.mapToGlobal(QPoint(0, 0));
        QCOMPARE(t->x(), origin.x() + (parent.width() - t->width()) / 2);
        QCOMPARE(t->y(), origin.y() + (parent.height() - t->height()) / 2);
        // Hidden here, since the one shared toast would otherwise stay up into later cases.
        t->hide();
    }

    // A click anywhere on the toast hides it at once. With a duration argument of 1 it hides on
    // its own within the 3-second poll.
    void toastHidesOnClickAndOnTimeout()
    {
        ShowLucencyMsg(QStringLiteral("click me"), nullptr, 5);
        CLucencyMsg *t = CLucencyMsg::Instance();
        QVERIFY(t->isVisible());
        QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!t->isVisible());

        ShowLucencyMsg(QStringLiteral("short"), nullptr, 1);
        QVERIFY(t->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!t->isVisible(), 3000);
    }
};

QTEST_MAIN(TestWindowBases)
#include "tst_windowbases.moc"
