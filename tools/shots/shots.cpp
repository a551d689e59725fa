// Takes the README's pictures of the console at work: it starts the simulator, logs in through
// the real login window, lays out windows or areas with real drops from the source tree, and
// saves the main window beside the simulator's own view of the same wall.
//
//   wallshots --out DIR --mode processor|control --lang zh|en
#include "config/LocalConfig.h"
#include "ShotRegistry.h"
#include "base/DataFolder.h"
#include "base/Language.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/WndLogin.h"
#include "shell/ui/WndMain.h"
#include "sources/ui/UserTree.h"
#include "wall/ui/MixCanvas.h"
#include "wall/ui/MixGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

// The list is a function-local static, so registrars in other files can append to it during static
// initialisation however the files are ordered, and it always exists before the first append.
static QList<Shot> &shotList()
{
    static QList<Shot> shots;
    return shots;
}

// Each registrar appends its shot once, in the order the registrars are constructed; names are not
// checked, so two shots with the same name both run.
ShotRegistrar::ShotRegistrar(Shot shot)
{
    shotList().append(std::move(shot));
}

const QList<Shot> &Shots()
{
    return shotList();
}

// Polls done() before every round, then lets events run for up to 20 ms and sleeps 5 ms, so
// timers, sockets and repaints move on while waiting. It returns when done() is true or the
// deadline passes and does not say which, so callers check the state again if it matters. With ms
// of 3000, a predicate that never holds keeps it looping for about three seconds.
void ShotWaitFor(const std::function<bool()> &done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

// The predicate is always false, so this runs the event loop for the whole ms, letting layouts,
// animations and link traffic settle before a grab.
void ShotSettle(int ms)
{
    ShotWaitFor([] { return false; }, ms);
}

// The file name joins name and language, e.g. out "/tmp/pics", name "commun-settings" and lang
// "en" give /tmp/pics/commun-settings-en.png; a failed save is ignored.
void ShotSave(const ShotContext &ctx, QWidget *widget, const QString &name)
{
    widget->grab().save(ctx.out + QStringLiteral("/%1-%2.png").arg(name, ctx.lang));
}

namespace {

void waitFor(const std::function<bool()> &done, int ms)
{
    ShotWaitFor(done, ms);
}

void settle(int ms)
{
    ShotSettle(ms);
}

// Sends enter, move and drop at the same point in that order, since a drop target usually accepts
// in the enter event and reads the data in the drop. sendEvent delivers each event at once, so the
// mime data can be deleted here; callers must pass a heap object and not use it afterwards.
void drop(QWidget *target, QMimeData *mime, QPoint pos)
{
    QDragEnterEvent enter(pos, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(pos, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent dropEvent(QPointF(pos), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropEvent);
    delete mime;
}

// Eight moves spread evenly between press and release, each with the left button in the held
// buttons, like a real drag. From (50,40) to (150,120), step 4 lands at (100,80).
void mouseDrag(QWidget *target, QPoint from, QPoint to)
{
    const QPointF g = target->mapToGlobal(QPointF(from));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(from), g, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    for (int i = 1; i <= 8; ++i) {
        const QPointF p = QPointF(from) + (QPointF(to) - QPointF(from)) * i / 8.0;
        QMouseEvent move(QEvent::MouseMove, p, target->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(to), target->mapToGlobal(QPointF(to)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

// The output is both widths plus a 16-pixel gap, as tall as the taller image, and the fill shows
// in the gap and below the shorter image. Pictures 1500 and 1200 wide give 2716.
QImage sideBySide(const QImage &left, const QImage &right)
{
    const int gap = 16;
    QImage out(left.width() + gap + right.width(), qMax(left.height(), right.height()), QImage::Format_RGB32);
    out.fill(QColor(0x2b, 0x33, 0x3d));
    QPainter p(&out);
    p.drawImage(0, 0, left);
    p.drawImage(left.width() + gap, 0, right);
    return out;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption(
        {QStringLiteral("out"), QStringLiteral("Folder for the pictures."), QStringLiteral("DIR")});
    parser.addOption(
        {QStringLiteral("mode"), QStringLiteral("processor or control."), QStringLiteral("MODE")});
    parser.addOption({QStringLiteral("lang"), QStringLiteral("zh or en."), QStringLiteral("LANG")});
    parser.addHelpOption();
    parser.process(app);
    // A relative --out is made absolute against the current folder. Any mode but "control",
    // including none, means processor mode, and any language but "en" means Chinese.
    const QString out = QFileInfo(parser.value(QStringLiteral("out"))).absoluteFilePath();
    const bool processor = parser.value(QStringLiteral("mode")) != QLatin1String("control");
    const bool english = parser.value(QStringLiteral("lang")) == QLatin1String("en");
    QDir().mkpath(out);

    // Runs on a fresh temporary folder that is deleted when main returns, so the pictures do not
    // depend on settings left by earlier runs; if entering it fails, the tool exits with 1.
    QTemporaryDir data;
    QString error;
    if (!DataFolder::Enter(data.path(), &error)) {
        fprintf(stderr, "wallshots: %s\n", qPrintable(error));
        return 1;
    }
    CLocalConfig *cfg = CLocalConfig::Instance();
    cfg->LoadConfig();
    // Language index 1 is English and 0 Chinese; it must be set before Language::Apply reads the
    // configured locale.
    cfg->SetLanguage(english ? 1 : 0);
    cfg->SetCmdDelay(20);
    // Control mode sets up a main wall of 3 rows by 4 columns and an HDMI matrix of 8 inputs by 16
    // outputs; the grid arithmetic further down divides by 4 and 3 to match.
    if (!processor) {
        cfg->SetWallOpen(CLocalConfig::WallMain, 1);
        cfg->SetWallRow(CLocalConfig::WallMain, 3);
        cfg->SetWallCol(CLocalConfig::WallMain, 4);
        cfg->SetMatrixOpen(CLocalConfig::MatrixHDMI, 1);
        cfg->SetMatrixInput(CLocalConfig::MatrixHDMI, 8);
        cfg->SetMatrixOutput(CLocalConfig::MatrixHDMI, 16);
        cfg->SetScreenProtocolName(QStringLiteral("TEMB"));
        cfg->SetMatrixProtocolName(QStringLiteral("TextMatrix"));
    }
    Language::Apply(Language::ConfiguredLocale());

    // The simulator, with its view saved after every change.
    const QString simShot = data.filePath(QStringLiteral("sim.png"));
    // The simulator gets the console's wall rows and columns through its own ini file. If the file
    // cannot be opened, nothing is written and the simulator still starts with that path.
    const QString simConfig = data.filePath(QStringLiteral("sim.ini"));
    {
        // The simulated wall has the console's rows and columns.
        QFile f(simConfig);
        if (f.open(QIODevice::WriteOnly))
            f.write(QStringLiteral("[wall]\nrows=%1\ncols=%2\n")
                        .arg(QString::number(cfg->GetWallRow(CLocalConfig::WallMain)),
                             QString::number(cfg->GetWallCol(CLocalConfig::WallMain)))
                        .toLatin1());
    }
    QProcess sim;
    // wallsim must sit beside this executable; with --tcp 0 it chooses a free port and prints it
    // on a line of its own.
    sim.start(QCoreApplication::applicationDirPath() + QStringLiteral("/wallsim"),
              {QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--config"), simConfig,
               QStringLiteral("--data-dir"), data.path(), QStringLiteral("--view"),
               QStringLiteral("--screenshot"), simShot});
    quint16 port = 0;
    waitFor(
        [&] {
            while (sim.canReadLine()) {
                const QString line = QString::fromLocal8Bit(sim.readLine()).trimmed();
                if (line.startsWith(QLatin1String("tcp ")))
                    port = static_cast<quint16>(line.section(QLatin1Char(':'), -1).toUInt());
            }
            return port != 0;
        },
        10000);
    if (!port) {
        fprintf(stderr, "wallshots: the simulator did not start\n");
        return 1;
    }
    // The link is switched to TCP on the simulator's port only once the port is known and before
    // the main frame starts.
    cfg->SetSerialOpen(0);
    cfg->SetNetOpen(1);
    cfg->SetNetIP(QStringLiteral("127.0.0.1"));
    cfg->SetNetPort(port);

    CMainFrame::Instance()->start();
    CWndLogin *login = CMainFrame::Instance()->GetWndLogin();
    settle(300);
    const QString lang = english ? QStringLiteral("en") : QStringLiteral("zh");
    login->grab().save(out + QStringLiteral("/login-%1.png").arg(lang));

    // These lookups depend on the login window's object names; user index 1 is taken in processor
    // mode and 0 in control mode.
    login->findChild<QComboBox *>(QStringLiteral("CBLoginUser"))->setCurrentIndex(processor ? 1 : 0);
    login->findChild<QLineEdit *>(QStringLiteral("LoginEdit"))->setText(QStringLiteral("admin"));
    login->SlotBtnLoginClicked();
    CWndMain *main = CMainFrame::Instance()->GetWndMain();
    main->resize(1500, 900);
    // Only control mode clicks Connect here. The wait gives up after 5 s without failing, so the
    // pictures are still taken if no connection is made.
    if (!processor)
        main->SlotBtnConnectClicked();
    waitFor([&] { return main->IsConnected(); }, 5000);
    settle(1500);

    if (processor) {
        CUserTree *tree = main->ProcessorTree();
        CMixCanvas *canvas = main->Canvas();
        const QList<CONTACT_ITEM_ST> sources = tree->Sources();
        // Cell size of the canvas: a 1200 x 720 canvas on 4 columns and 3 rows gives 300 x 240,
        // and cell {2,1} is dropped at (750, 360). qMax keeps a zero row or column count from
        // dividing by zero.
        const int cw = canvas->width() / qMax(1, cfg->GetWallCol(CLocalConfig::WallMain));
        const int ch = canvas->height() / qMax(1, cfg->GetWallRow(CLocalConfig::WallMain));
        const QList<QPoint> cells {{0, 0}, {2, 1}, {1, 2}, {3, 3}};
        // At most four drops, and no more than twice the number of sources, so a single source is
        // dropped twice and an empty tree drops nothing. Sources are reused in turn through i %
        // size.
        for (int i = 0; i < cells.size() && i < sources.size() * 2; ++i) {
            const CONTACT_ITEM_ST &src = sources.at(i % sources.size());
            drop(canvas, tree->MimeDataFor(src.id),
                 QPoint(cells[i].x() * cw + cw / 2, cells[i].y() * ch + ch / 2));
            settle(150);
        }
        canvas->SelectWindow(1);
        settle(300);
    } else {
        CMixGrid *grid = main->Grid(0);
        CUserTree *tree = main->MatrixTree();
        // For a 1200 x 600 grid, cw is 300 and ch is 200, so HDMI1 lands at (150,100), the middle
        // of the top-left screen. HDMI2 later goes to the bottom-right screen and HDMI5 to the
        // top-right one.
        const int cw = grid->width() / 4;
        const int ch = grid->height() / 3;
        drop(grid, tree->MimeDataFor(QStringLiteral("HDMI1")), QPoint(cw / 2, ch / 2));
        settle(400);
        // Stretch the first area over two by two screens, as an operator drags its corner.
        mouseDrag(grid, QPoint(cw / 2, ch / 2), QPoint(cw + cw / 2, ch + ch / 2));
        settle(600);
        drop(grid, tree->MimeDataFor(QStringLiteral("HDMI2")), QPoint(3 * cw + cw / 2, 2 * ch + ch / 2));
        settle(400);
        drop(grid, tree->MimeDataFor(QStringLiteral("HDMI5")), QPoint(3 * cw + cw / 2, ch / 2));
        settle(600);
    }
    settle(1500);
    const QImage console = main->grab().toImage();
    const QString name = processor ? QStringLiteral("processor") : QStringLiteral("control");
    console.save(out + QStringLiteral("/main-%1-%2.png").arg(name, lang));
    // The simulator writes its view to simShot; when that file is missing, both simulator pictures
    // are skipped. Otherwise the view is scaled to the console's height, keeping its proportions,
    // before the two are joined.
    const QImage simView(simShot);
    if (!simView.isNull())
        simView.save(out + QStringLiteral("/simulator-%1-%2.png").arg(name, lang));
    if (!simView.isNull())
        sideBySide(console, simView.scaledToHeight(console.height(), Qt::SmoothTransformation))
            .save(out + QStringLiteral("/%1-wall-with-simulator-%2.png").arg(name, lang));

    ShotContext ctx;
    ctx.main = main;
    ctx.out = out;
    ctx.lang = lang;
    ctx.processor = processor;
    ctx.simPort = port;
    ctx.simShot = simShot;
    // Only shots registered for the current mode run, in registration order, with 200 ms between
    // them.
    for (const Shot &shot : Shots()) {
        if (shot.processor != processor)
            continue;
        shot.take(ctx);
        settle(200);
    }
    // The simulator is killed and given up to 3 s to exit before main returns.
    sim.kill();
    sim.waitForFinished(3000);
    return 0;
}
