#include "shell/ui/ConsoleApp.h"

#include "shell/CrashHandler.h"
#include "shell/DataFolder.h"
#include "shell/Language.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/MyStyle.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

// Toasts and tool tips are not "the window shown", even when the platform activated one.
bool isMainKind(const QWidget *w)
{
    return w->windowType() != Qt::Tool && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup;
}

QWidget *firstShownWindow()
{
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
    if (!window->grab().save(file, "PNG"))
        fprintf(stderr, "wallconsole: cannot write the screenshot %s\n", qPrintable(file));
    else
        printf("wallconsole: screenshot saved to %s\n", qPrintable(file));
    fflush(stdout);
}

} // namespace

namespace ConsoleApp {

int Run(int &argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("wallconsole"));
    QApplication::setApplicationVersion(QStringLiteral(WALL_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Video wall control console"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("Keep settings, skin, protocols and plans in DIR."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("After start-up save the window shown as a PNG in FILE."), QStringLiteral("FILE"));
    const QCommandLineOption screenshotDelay(
        QStringLiteral("screenshot-delay"),
        QStringLiteral("Wait MS milliseconds before the screenshot (500)."), QStringLiteral("MS"),
        QStringLiteral("500"));
    QCommandLineOption crashForTest(QStringLiteral("crash-for-test"));
    crashForTest.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({dataDir, screenshot, screenshotDelay, crashForTest});
    parser.process(app);

    // Paths given on the command line are relative to where the program was started, not to
    // the data folder it moves into.
    const QString folder = DataFolder::Resolve(app.arguments());
    const QString shotFile =
        parser.isSet(screenshot) ? QFileInfo(parser.value(screenshot)).absoluteFilePath() : QString();
    bool delayOk = false;
    const int delayMs = parser.value(screenshotDelay).toInt(&delayOk);
    if (!delayOk || delayMs < 0 || delayMs > 600000) {
        fprintf(stderr, "wallconsole: --screenshot-delay takes milliseconds from 0 to 600000\n");
        return 2;
    }

    const QString plugins = folder + QStringLiteral("/QtPlugins");
    if (QFileInfo(plugins).isDir())
        QCoreApplication::addLibraryPath(plugins);

    QApplication::setStyle(new CMyStyle);

    QString error;
    if (!DataFolder::Enter(folder, &error)) {
        fprintf(stderr, "wallconsole: %s\n", qPrintable(error));
        return 1;
    }

    CrashHandler::Install(WALL_VERSION);
    if (parser.isSet(crashForTest))
        CrashHandler::CrashForTest();

    // The interface language is a setting, so the settings are read before the translators.
    CMainFrame *frame = CMainFrame::Instance();
    frame->LoadSettings();
    Language::Apply(Language::ConfiguredLocale());

    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Microsoft Yahei"), QStringLiteral("WenQuanYi Micro Hei")});
    QApplication::setFont(font);

    frame->start();

    if (!shotFile.isEmpty())
        QTimer::singleShot(delayMs, &app, [shotFile] { saveScreenshot(shotFile); });

    return app.exec();
}

} // namespace ConsoleApp
