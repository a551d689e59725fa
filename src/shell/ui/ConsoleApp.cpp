/*
 * Runs the console from process start to exit. It parses a copy of argv before any QApplication
 * exists, then creates the GUI application and picks and enters the data folder. Next it installs
 * the crash handler and the log, reports an earlier crash, loads settings and language, and starts
 * the main frame and event loop. Several steps lean on earlier ones: the log folder comes from the
 * chosen data folder, the language comes from the loaded settings, and the crash toast is shown
 * over the frame's login window after start(). An optional timer saves the first shown window as a
 * PNG and lets the program run on.
 */
#include "shell/ui/ConsoleApp.h"

#include "base/AppLog.h"
#include "base/Clock.h"
#include "base/CrashHandler.h"
#include "base/DataFolder.h"
#include "base/Language.h"
#include "base/LogCategories.h"
#include "shell/ui/LucencyMsg.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/WndLogin.h"
#include "shell/ui/MyStyle.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLocale>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace {

// Toasts and tool tips are not "the window shown", even when the platform activated one.
bool isMainKind(const QWidget *w)
{
    // Only tool, tool-tip and popup windows are excluded; dialogs and normal top-levels qualify.
    return w->windowType() != Qt::Tool && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup;
}

QWidget *firstShownWindow()
{
    // The active window wins when it is a main kind; otherwise the first visible main-kind widget
    // in topLevelWidgets() order is taken, which with several visible windows is not necessarily
    // the one in front.
    if (QWidget *active = QApplication::activeWindow(); active && isMainKind(active))
        return active;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && isMainKind(w))
            return w;
    }
    return nullptr;
}

void saveScreenshot(const QString &file)
{
    QWidget *window = firstShownWindow();
    if (!window) {
        fprintf(stderr, "wallconsole: no window to take a screenshot of\n");
        return;
    }
    // grab() renders the widget itself, so the PNG holds the window's contents without the window
    // manager's frame.
    if (!window->grab().save(file, "PNG"))
        fprintf(stderr, "wallconsole: cannot write the screenshot %s\n", qPrintable(file));
    else
        printf("wallconsole: screenshot saved to %s\n", qPrintable(file));
    // Flushed because the program keeps running after the screenshot, and a piped stdout would
    // otherwise hold the line back.
    fflush(stdout);
}

} // namespace

namespace ConsoleApp {

int Run(int &argc, char **argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("wallconsole"));
    QCoreApplication::setApplicationVersion(QStringLiteral(WALL_VERSION));

    // The options are read before the GUI application exists, so --help and --version work
    // without a display.
    QStringList arguments;
    // The parser works on this copied list because QCoreApplication::arguments() needs the
    // application object, which does not exist yet.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Video wall control console."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("Keep settings, skin, protocols and plans in DIR."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption portable(
        QStringLiteral("portable"),
        QStringLiteral("Keep everything in the program's own folder (as a file named \"portable\" there "
                       "does)."));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("After start-up save the window shown as a PNG in FILE."), QStringLiteral("FILE"));
    const QCommandLineOption screenshotDelay(
        QStringLiteral("screenshot-delay"),
        QStringLiteral("Wait MS milliseconds before the screenshot (500)."), QStringLiteral("MS"),
        QStringLiteral("500"));
    QCommandLineOption crashForTest(QStringLiteral("crash-for-test"));
    crashForTest.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({dataDir, portable, screenshot, screenshotDelay, crashForTest});
    // X11 options such as -display and -platform are the GUI application's; they pass.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // A failed parse is tolerated only when every unknown name belongs to the GUI application:
    // "-platform offscreen" passes on to QApplication, while "--bogus" ends the program here. Any
    // other parse error, such as a missing value, is caught by the else branch.
    if (!parser.parse(arguments) && !parser.unknownOptionNames().isEmpty()) {
        static const QStringList qtOptions {
            QStringLiteral("platform"),        QStringLiteral("display"),     QStringLiteral("geometry"),
            QStringLiteral("style"),           QStringLiteral("stylesheet"),  QStringLiteral("reverse"),
            QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowtitle")};
        for (const QString &name : parser.unknownOptionNames()) {
            if (!qtOptions.contains(name)) {
                fprintf(stderr, "wallconsole: %s\nTry 'wallconsole --help' for more information.\n",
                        qPrintable(parser.errorText()));
                // Usage errors all exit with status 2, distinct from the status 1 of a data-folder
                // failure.
                return 2;
            }
        }
    } else if (!parser.errorText().isEmpty()) {
        fprintf(stderr, "wallconsole: %s\nTry 'wallconsole --help' for more information.\n",
                qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        // Without the application object the parser does not know the program's name.
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), QStringLiteral("wallconsole"));
        fputs(qPrintable(text), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        printf("wallconsole %s\n", WALL_VERSION);
        return 0;
    }

    // Paths given on the command line are relative to where the program was started, not to
    // the data folder it moves into.
    const QString shotFile =
        parser.isSet(screenshot) ? QFileInfo(parser.value(screenshot)).absoluteFilePath() : QString();
    // toInt() rejects text such as "abc" or "1.5", and the range caps the wait at 600000 ms, ten
    // minutes. The option has a default of "500", so this check also runs when --screenshot is
    // absent.
    bool delayOk = false;
    const int delayMs = parser.value(screenshotDelay).toInt(&delayOk);
    if (!delayOk || delayMs < 0 || delayMs > 600000) {
        fprintf(stderr, "wallconsole: --screenshot-delay takes milliseconds from 0 to 600000\n"
                        "Try 'wallconsole --help' for more information.\n");
        return 2;
    }

    // QApplication takes argc by reference and removes the options it consumes, such as -platform,
    // from argc and argv.
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("wallconsole"));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("wallconsole"), QIcon(QStringLiteral(":/seed/pics/logo.png"))));

    // The folder is chosen from app.arguments(), read after QApplication has taken its own options
    // out.
    const DataFolder::Choice choice = DataFolder::Choose(app.arguments());
    const QString &folder = choice.folder;
    const QString plugins = folder + QStringLiteral("/QtPlugins");
    // The plug-in folder is added only when it exists, and before the style and everything after
    // it are set up.
    if (QFileInfo(plugins).isDir())
        QCoreApplication::addLibraryPath(plugins);

    QApplication::setStyle(new CMyStyle);

    QString error;
    // Failure to enter the data folder exits with 1 before the crash handler or log are installed,
    // so the only trace is the line on stderr.
    if (!DataFolder::Enter(choice, &error)) {
        fprintf(stderr, "wallconsole: %s\n", qPrintable(error));
        return 1;
    }

    CrashHandler::Install("wallconsole", WALL_VERSION);
    AppLog::Options log;
    log.folder = folder + QStringLiteral("/Log");
    log.prefix = QStringLiteral("console");
    // The log is echoed to stderr only when stderr is a terminal; the crash note further down is
    // printed directly in the other case, so it appears on stderr either way.
    log.echoToStderr = isatty(STDERR_FILENO);
    AppLog::Install(log);
    qCInfo(lcApp).noquote() << QStringLiteral("wallconsole %1 started; data folder %2 (%3); settings %4; %5")
                                   .arg(QStringLiteral(WALL_VERSION), folder, DataFolder::Describe(choice),
                                        choice.settingsFile, AppLog::PlatformLine());
    if (choice.kind == DataFolder::Choice::Kind::OlderPortable)
        qCInfo(lcApp).noquote() << QStringLiteral(
            "LocalConfig.ini beside the program keeps this folder in use; see the README to move it "
            "to the per-user folders");
    // Reports are kept for a month, at most the newest twenty; the newest one that no start has
    // mentioned yet is told once, so a crash is never silent.
    const QString dumpFolder = folder + QStringLiteral("/Dump");
    // Pruning runs before TakeUnannounced(), so only reports that survive pruning can be
    // announced.
    for (const QString &name : CrashHandler::PruneReports(dumpFolder, CClock::System()->Now()))
        qCInfo(lcApp).noquote() << QStringLiteral("removed the old crash report %1").arg(name);
    const CrashHandler::NewReports crashed = CrashHandler::TakeUnannounced(dumpFolder);
    if (crashed.count > 0) {
        qCWarning(lcApp).noquote() << QStringLiteral("the last run crashed; report %1 (%2 new)")
                                          .arg(crashed.newest,
                                               QString::number(crashed.count));
        if (!log.echoToStderr)
            fprintf(stderr, "wallconsole: the last run crashed; its report is %s\n",
                    qPrintable(crashed.newest));
    }
    // The hidden test crash fires only after the handler is installed and earlier reports are
    // taken, so the report it leaves is the one the next start announces.
    if (parser.isSet(crashForTest))
        CrashHandler::CrashForTest();

    // The interface language is a setting, so the settings are read before the translators.
    CMainFrame *frame = CMainFrame::Instance();
    frame->LoadSettings();
    // The call returns true only when it adopted the system locale, which is then logged; Apply()
    // runs either way with whatever locale is now configured.
    if (Language::FollowSystemOnFirstRun(QLocale::system().name()))
        qCInfo(lcApp) << "no language set yet; following the system locale" << QLocale::system().name();
    Language::Apply(Language::ConfiguredLocale());

    QFont font = QApplication::font();
    // The families are tried in order, so the first one installed on the system is used.
    font.setFamilies({QStringLiteral("Microsoft Yahei"), QStringLiteral("WenQuanYi Micro Hei")});
    QApplication::setFont(font);

    frame->start();
    if (crashed.count > 0)
        ShowLucencyMsg(QCoreApplication::translate("ConsoleApp",
                                                   "The last run ended in a crash. Its report is %1; "
                                                   "please send it with a description of what you did.")
                           .arg(QDir::toNativeSeparators(crashed.newest)),
                       frame->GetWndLogin(), 10);

    // The timer is parented to app, so it fires inside the event loop once the frame has had
    // delayMs to show, and the program keeps running after the save.
    if (!shotFile.isEmpty())
        QTimer::singleShot(delayMs, &app, [shotFile] { saveScreenshot(shotFile); });

    const int code = app.exec();
    qCInfo(lcApp) << "wallconsole ends with exit code" << code;
    // The log is removed only after the exit line above has been written through it.
    AppLog::Uninstall();
    return code;
}

} // namespace ConsoleApp
