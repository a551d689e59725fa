// Wall canvas figures with 64 windows: rebuilding the picture from 64 "<win_sync" replies and
// one step of dragging a window, each against painting the empty canvas in the same run.
#include "config/LocalConfig.h"
#include "link/CommunProc.h"
#include "link/ProcessorProtocol.h"
#include "sources/ui/UserTree.h"
#include "wall/ui/MixCanvas.h"
#include "wall/ui/MixItem.h"
#include "wall/ui/WallReplies.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 8;
constexpr int kCols = 8;
constexpr int kWindows = 64;

// Takes the samples by value, so sorting leaves the caller's vector untouched, and expects at
// least one sample. For an even count it returns the upper middle element: 30 runs give index 15,
// the 16th smallest.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void paint(QWidget &w, QImage &img)
{
    // Clearing first means every timed paint starts from the same white image rather than from the
    // previous frame.
    img.fill(Qt::white);
    w.render(&img);
}

void mouse(QWidget *w, QEvent::Type t, const QPoint &local, Qt::MouseButton b, Qt::MouseButtons bs)
{
    // Carries both local and global positions, as a real mouse event does. sendEvent delivers it
    // synchronously, so the handler has finished before the timer is read.
    QMouseEvent ev(t, QPointF(local), QPointF(w->mapToGlobal(local)), b, bs, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

} // namespace

int main(int argc, char *argv[])
{
    // Keeps any platform already set in the environment and otherwise renders offscreen, so no
    // display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // Relative paths used while loading the config resolve inside the temporary directory, which
    // is removed when dir is destroyed.
    QDir::setCurrent(dir.path());
    CLocalConfig::Instance()->LoadConfig();

    CCommunProc link; // never connected: commands are queued and dropped, as with no device
    link.SetDeviceMode(CCommunProc::ModeProcessor);
    CUserTree tree(CUserTree::ProcessorTree);
    // Card c carries the numbers 2c+1 and 2c+2. For example, c = 3 gives
    // "<readcard,3,131,7,1,8,1>", so the 32 cards cover 1 to 64.
    for (int c = 0; c < kWindows / 2; ++c)
        tree.AddCard(*ProcessorProtocol::ParseReadCard(
            QStringLiteral("<readcard,%1,131,%2,1,%3,1>")
                .arg(QString::number(c), QString::number(2 * c + 1), QString::number(2 * c + 2))));

    CMixCanvas canvas;
    canvas.SetLink(&link);
    canvas.resize(1600, 900);
    canvas.SetScreenGrid(kRows, kCols);
    // Eight columns of 1920 and eight rows of 1080 make a 15360 by 8640 wall, mapped onto the 1600
    // by 900 widget.
    canvas.SetWallResolution(kCols * 1920, kRows * 1080);
    canvas.show();
    // One image is reused for every paint and sized to the canvas, so each full render covers it.
    QImage img(canvas.size(), QImage::Format_ARGB32_Premultiplied);

    QStringList replies;
    // Window i goes to column i % 8 and row i / 8. For example, i = 10 gives
    // "<win_sync,11,11,3840,1080,1920,1080>", one full screen at column 2, row 1.
    for (int i = 0; i < kWindows; ++i)
        replies << QStringLiteral("<win_sync,%1,%2,%3,%4,1920,1080>")
                       .arg(QString::number(i + 1), QString::number(i + 1),
                            QString::number((i % kCols) * 1920), QString::number((i / kCols) * 1080));

    const int runs = 30;
    QElapsedTimer t;
    std::vector<double> empty, sync, step, dragEnd;
    for (int r = 0; r < runs; ++r) {
        // Removing the windows and flushing deferred deletes before the timer starts keeps the old
        // items' destruction out of the empty-paint figure.
        canvas.RemoveAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        t.start();
        paint(canvas, img);
        empty.push_back(t.nsecsElapsed() / 1e6);

        t.start();
        for (const QString &reply : std::as_const(replies))
            RouteWallReply(reply, &tree, &canvas);
        paint(canvas, img);
        sync.push_back(t.nsecsElapsed() / 1e6);
        // A sync that made fewer than 64 windows stops the run, so an emptier canvas is never
        // timed as if it were full.
        if (canvas.Model().Windows().size() != kWindows) {
            std::fprintf(stderr, "sync made %d windows\n", int(canvas.Model().Windows().size()));
            return 1;
        }

        // Drag window 28 (middle of the wall) a few pixels at a time, then let go.
        CMixItem *item = canvas.ItemOf(28);
        // Pressing at the item's centre keeps the grip inside the item through the small moves.
        const QPoint grip(item->width() / 2, item->height() / 2);
        mouse(item, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
        // A step repaints what the window left and where it went, as the backing store does.
        for (int s = 1; s <= 5; ++s) {
            t.start();
            const QRect before = item->geometry();
            mouse(item, QEvent::MouseMove, grip + QPoint(3, 2), Qt::NoButton, Qt::LeftButton);
            // Only the union of the old and new geometry is rendered, the area the step changed.
            canvas.render(&img, QPoint(), QRegion(before) + QRegion(item->geometry()));
            step.push_back(t.nsecsElapsed() / 1e6);
        }
        t.start();
        const QRect before = item->geometry();
        mouse(item, QEvent::MouseButtonRelease, grip, Qt::LeftButton, Qt::NoButton);
        // Rendering both the old and new geometry covers the item whether or not the release moved
        // it.
        canvas.render(&img, QPoint(), QRegion(before) + QRegion(item->geometry()));
        dragEnd.push_back(t.nsecsElapsed() / 1e6);
    }

    // Every ratio divides by the empty-canvas median from the same run, so the figures compare
    // across machines of different speed.
    const double base = median(empty);
    const double syncMs = median(sync);
    const double stepMs = median(step);
    const double endMs = median(dragEnd);
    std::printf("bench_canvas (%d windows, %dx%d canvas, median of %d runs; sync paints the whole canvas, "
                "drag steps the region they change)\n",
                kWindows, canvas.width(), canvas.height(), runs);
    std::printf("  baseline: paint empty canvas           %8.3f ms\n", base);
    std::printf("  64 win_sync replies -> painted          %8.3f ms  = %6.1f x baseline  (goal < 100 ms)\n",
                syncMs, syncMs / base);
    std::printf("  one drag-move step with 64 windows      %8.3f ms  = %6.1f x baseline  (goal < 4 ms)\n",
                stepMs, stepMs / base);
    std::printf("  drag end (snap, layer check, <mov>)     %8.3f ms  = %6.1f x baseline\n", endMs,
                endMs / base);
    return 0;
}
