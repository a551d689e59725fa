// Reply dispatch through the engine against the main window's former path, in the same run.
//   former: classify, parse, then route the text to the tree and canvas, which parse it again;
//   engine: classify and parse once, keep the state, publish the typed record that the wall
//           controller draws.
// Two figures: one reply of each common kind (no view), and a "<win_sync>" of 64 windows drawn on
// a canvas with the processor's 64 sources in the tree.
#include "config/LocalConfig.h"
#include "engine/WallEngine.h"
#include "link/CommunProc.h"
#include "link/ProcessorProtocol.h"
#include "sources/ui/UserTree.h"
#include "wall/ui/MixCanvas.h"
#include "wall/ui/WallController.h"
#include "wall/ui/WallFrame.h"
#include "wall/ui/WallReplies.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace PP = ProcessorProtocol;

namespace {

constexpr int kWindows = 64;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The main window's dispatcher as it was before the engine: every reply classified and parsed,
// the wall replies routed by text (parsed a second time by the router).
void formerDispatch(const QString &reply, CUserTree *tree, CMixCanvas *canvas, int *sink)
{
    switch (PP::Classify(reply)) {
    case PP::ReplyKind::ReadCard:
        if (auto card = PP::ParseReadCard(reply))
            *sink += RouteWallReply(reply, tree, canvas) ? 1 : 0;
        break;
    case PP::ReplyKind::WinSync:
        if (auto w = PP::ParseWinSync(reply))
            *sink += RouteWallReply(reply, tree, canvas) ? w->window : 0;
        break;
    case PP::ReplyKind::ReadConfig:
        if (auto c = PP::ParseReadConfig(reply))
            *sink += c->rows;
        break;
    default: *sink += reply.size(); break;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    CLocalConfig::Instance()->LoadConfig();
    CLocalConfig::Instance()->SetWallRow(CLocalConfig::WallMain, 8);
    CLocalConfig::Instance()->SetWallCol(CLocalConfig::WallMain, 8);

    // ---- per reply, no view ----
    const QStringList mix = {QStringLiteral("<readver,1,FW v2.1>"), QStringLiteral("<readconfig,1,8,8,0>"),
                             QStringLiteral("<win_sync,3,1,1920,0,1920,1080>"),
                             QStringLiteral("<network_read,x>")};
    const int perRun = 20000;
    CCommunProc quiet; // never connected
    quiet.SetDeviceMode(CCommunProc::ModeProcessor);
    CWallEngine bare(&quiet);
    bare.SetStoreWallConfig(false);
    int sink = 0;
    QElapsedTimer t;
    std::vector<double> formerPer, enginePer;
    for (int run = 0; run < 7; ++run) {
        t.start();
        for (int i = 0; i < perRun; ++i)
            formerDispatch(mix.at(i % mix.size()), nullptr, nullptr, &sink);
        formerPer.push_back(t.nsecsElapsed() / 1e3 / perRun);
        t.start();
        for (int i = 0; i < perRun; ++i)
            bare.Dispatch(mix.at(i % mix.size()));
        enginePer.push_back(t.nsecsElapsed() / 1e3 / perRun);
    }

    // ---- 64 windows synced and drawn ----
    QWidget host;
    host.resize(1600, 900);
    CCommunProc link;
    link.SetDeviceMode(CCommunProc::ModeProcessor);
    CWallEngine engine(&link);
    CWallController wall(&engine, &host);
    wall.SetProcessorMode(true);
    wall.CanvasFrame()->setParent(&host);
    wall.CanvasFrame()->resize(1600, 900);
    host.show();
    // The former path draws on a tree and canvas of its own, built the same way.
    CUserTree tree(CUserTree::ProcessorTree);
    CMixCanvas canvas;
    canvas.SetLink(&link);
    canvas.resize(1600, 900);
    canvas.SetScreenGrid(8, 8);
    canvas.SetWallResolution(8 * 1920, 8 * 1080);
    canvas.show();
    for (int c = 0; c < kWindows / 2; ++c) {
        const QString card =
            QStringLiteral("<readcard,%1,131,%2,1,%3,1>")
                .arg(QString::number(c + 1), QString::number(2 * c + 1), QString::number(2 * c + 2));
        formerDispatch(card, &tree, &canvas, &sink);
        engine.Dispatch(card);
    }
    QStringList sync;
    for (int i = 0; i < kWindows; ++i)
        sync << QStringLiteral("<win_sync,%1,%2,%3,%4,1920,1080>")
                    .arg(QString::number(i + 1), QString::number(i + 1), QString::number((i % 8) * 1920),
                         QString::number((i / 8) * 1080));
    std::vector<double> formerSync, engineSync;
    for (int run = 0; run < 15; ++run) {
        canvas.RemoveAllWindows();
        engine.ForgetWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        t.start();
        for (const QString &r : std::as_const(sync))
            formerDispatch(r, &tree, &canvas, &sink);
        formerSync.push_back(t.nsecsElapsed() / 1e6);
        t.start();
        for (const QString &r : std::as_const(sync))
            engine.Dispatch(r);
        engineSync.push_back(t.nsecsElapsed() / 1e6);
        if (canvas.Model().Windows().size() != kWindows ||
            wall.Canvas()->Model().Windows().size() != kWindows || engine.Windows().size() != kWindows) {
            std::fprintf(stderr, "sync drew %d and %d windows\n", int(canvas.Model().Windows().size()),
                         int(wall.Canvas()->Model().Windows().size()));
            return 1;
        }
    }

    const double fp = median(formerPer), ep = median(enginePer);
    const double fs = median(formerSync), es = median(engineSync);
    std::printf("bench_dispatch (medians; the baseline is the former dispatch path, measured in this run)\n");
    std::printf(
        "  one reply, no view:       former %7.3f us   engine %7.3f us   = %5.2f x former  (goal <= 1)\n", fp,
        ep, ep / fp);
    std::printf(
        "  <win_sync> of 64, drawn:  former %7.3f ms   engine %7.3f ms   = %5.2f x former  (goal <= 1)\n", fs,
        es, es / fs);
    return sink == -1 ? 1 : 0;
}
