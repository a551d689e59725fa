// Arbitrary reply streams through the console's whole processor reply dispatcher: the bytes are
// framed as the link frames them and every reply goes to the main window (source tree, wall
// canvas, settings store, command log, toasts), offscreen, in a data folder of its own. Each
// input starts from a disconnected window on a 4 x 4 wall. Nothing may crash, and what the
// replies leave behind stays within the wall's bounds.
#include "config/LocalConfig.h"
#include "link/ProcessorProtocol.h"
#include "link/ReplyFramer.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/WndMain.h"
#include "wall/ui/MixCanvas.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QApplication *g_app = nullptr;
QTemporaryDir *g_dir = nullptr;
CWndMain *g_main = nullptr;

} // namespace

// The console works in its data folder, so this target changes directory: corpus folders and
// file options given relative to where it was started are made absolute first.
static void absolutePaths(int argc, char **argv)
{
    static QList<QByteArray> kept;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        QByteArray prefix, path = arg;
        if (arg.startsWith('-')) {
            const int eq = arg.indexOf('=');
            const QByteArray name = arg.left(eq);
            if (eq < 0 || (name != "-artifact_prefix" && name != "-exact_artifact_path" && name != "-dict"))
                continue;
            prefix = arg.left(eq + 1);
            path = arg.mid(eq + 1);
        }
        if (path.isEmpty() || path.startsWith('/'))
            continue;
        QByteArray absolute =
            prefix + QDir::current().absoluteFilePath(QString::fromLocal8Bit(path)).toLocal8Bit();
        if (path.endsWith('/'))
            absolute += '/';
        kept.append(absolute);
        argv[i] = kept.last().data();
    }
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    absolutePaths(*argc, *argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_app = new QApplication(*argc, *argv);
    g_dir = new QTemporaryDir;
    if (!g_dir->isValid() || !QDir::setCurrent(g_dir->path()))
        abort();
    CLocalConfig::Instance()->LoadConfig();
    g_main = CMainFrame::Instance()->GetWndMain();
    g_main->ApplyMode(1);
    g_main->resize(1280, 800);
    g_main->show();
    QCoreApplication::processEvents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    CLocalConfig *cfg = CLocalConfig::Instance();
    g_main->SlotBtnDisconnectClicked();
    g_main->CommandLog()->clear();
    cfg->SetWallRow(CLocalConfig::WallMain, 4);
    cfg->SetWallCol(CLocalConfig::WallMain, 4);
    g_main->Canvas()->ReLayout();

    // The first byte picks the line (the serial one also reports the matrix's EDID words).
    ReplyFramer framer(data[0] & 1 ? ReplyFramer::Line::Serial : ReplyFramer::Line::Tcp);
    const QStringList replies =
        framer.feed(QByteArray(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1)));
    for (const QString &reply : replies)
        g_main->SlotRecvResponse(reply);
    QCoreApplication::processEvents();

    const int rows = cfg->GetWallRow(CLocalConfig::WallMain);
    const int cols = cfg->GetWallCol(CLocalConfig::WallMain);
    if (rows < 1 || rows > ProcessorProtocol::kMaxWallSide || cols < 1 ||
        cols > ProcessorProtocol::kMaxWallSide)
        abort();
    const auto &model = g_main->Canvas()->Model();
    if (model.Screens().size() != rows * cols)
        abort();
    if (model.Windows().size() > ProcessorProtocol::kMaxWindow)
        abort();
    for (const auto &w : model.Windows()) {
        if (w.number < 1 || w.number > ProcessorProtocol::kMaxWindow || w.wallRect.width() < 1 ||
            w.wallRect.height() < 1)
            abort();
    }
    return 0;
}
