// wallsim: a video processor, a matrix switcher and a wall of LCD screens behind TCP and a
// pseudo-terminal, so the console, wallctl and the tests have a far end without hardware.

#include "SimDevices.h"
#include "SimEndpoints.h"
#include "ui/SimViewWindow.h"

#include "base/Language.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QHostAddress>

#include <cstdio>
#include <memory>

namespace {

// 0 on success, 1 when an endpoint, the config or the record file fails, 2 for a bad command line.
enum Exit { Ok = 0, Failure = 1, Usage = 2 };

// Writes the message on stderr with the program prefix and hands back the code, so callers can
// write return fail(...).
int fail(const QString &message, int code = Failure)
{
    std::fprintf(stderr, "wallsim: %s\n", qPrintable(message));
    return code;
}

void printLine(const QString &line)
{
    // Flushed after each line, because stdout going to a pipe is block-buffered and a parent
    // process reading the endpoint lines would otherwise wait for them.
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// Accepts any non-negative integer, zero included; on failure *out is left untouched. Callers that
// need at least one check for zero themselves.
bool parseCount(const QString &text, int *out)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < 0)
        return false;
    *out = v;
    return true;
}

// "[HOST:]PORT" -> address and port.
bool parseTcp(const QString &text, QHostAddress *host, quint16 *port)
{
    QString h = QStringLiteral("127.0.0.1");
    QString p = text;
    const int colon = static_cast<int>(text.lastIndexOf(QLatin1Char(':')));
    if (colon >= 0) {
        h = text.left(colon);
        p = text.mid(colon + 1);
        if (h.startsWith(QLatin1Char('[')) && h.endsWith(QLatin1Char(']')))
            h = h.mid(1, h.size() - 2);
    }
    if (h == QLatin1String("localhost"))
        h = QStringLiteral("127.0.0.1");
    bool ok = false;
    const uint v = p.toUInt(&ok);
    // The port must fit 16 bits and the host must parse as an address; short-circuiting means
    // setAddress is only tried once the port is valid, and *port is only written on success.
    if (!ok || v > 65535 || !host->setAddress(h))
        return false;
    *port = static_cast<quint16>(v);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // The window needs a GUI application; without --view the simulator runs headless.
    bool view = false;
    // Scanned by hand because the application type must be chosen before any application object
    // exists, and widgets need QApplication.
    for (int i = 1; i < argc; ++i)
        view = view || QByteArray(argv[i]) == "--view";
    std::unique_ptr<QCoreApplication> app(view ? new QApplication(argc, argv)
                                               : new QCoreApplication(argc, argv));
    QCoreApplication::setApplicationName(QStringLiteral("wallsim"));
    // WALL_VERSION is expected as a string macro from the build.
    QCoreApplication::setApplicationVersion(QStringLiteral(WALL_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Device simulator: a video processor, a matrix switcher and LCD screens on TCP or a "
                       "pseudo-terminal.\n"
                       "Prints one line per endpoint at start: \"tcp HOST:PORT\", \"serial /dev/pts/N\".\n"
                       "Without --tcp or --serial it listens on TCP 127.0.0.1 on any free port."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption tcpOpt(QStringLiteral("tcp"),
                                    QStringLiteral("Listen on TCP (HOST defaults to 127.0.0.1, "
                                                   "PORT 0 = any free port)."),
                                    QStringLiteral("[HOST:]PORT"));
    const QCommandLineOption serialOpt(QStringLiteral("serial"),
                                       QStringLiteral("Serve on a new pseudo-terminal."));
    const QCommandLineOption configOpt(QStringLiteral("config"), QStringLiteral("Devices from an INI file."),
                                       QStringLiteral("FILE"));
    const QCommandLineOption recordOpt(QStringLiteral("record"),
                                       QStringLiteral("Write one JSON line per received command or packet."),
                                       QStringLiteral("FILE"));
    const QCommandLineOption viewOpt(QStringLiteral("view"),
                                     QStringLiteral("Show a window with the simulated wall."));
    const QCommandLineOption shotOpt(
        QStringLiteral("screenshot"),
        QStringLiteral("With --view: save the window as an image once shown and after "
                       "every change."),
        QStringLiteral("FILE"));
    const QCommandLineOption exitShotOpt(QStringLiteral("exit-after-screenshot"),
                                         QStringLiteral("Exit once the first screenshot is saved."));
    const QCommandLineOption delayOpt(QStringLiteral("reply-delay"), QStringLiteral("Delay every reply."),
                                      QStringLiteral("MS"));
    const QCommandLineOption splitOpt(QStringLiteral("split-replies"),
                                      QStringLiteral("Write replies one byte per write."));
    const QCommandLineOption garbageOpt(QStringLiteral("garbage"),
                                        QStringLiteral("Send junk bytes before every reply."));
    const QCommandLineOption dropOpt(QStringLiteral("drop-after"),
                                     QStringLiteral("Close each TCP connection after N received commands."),
                                     QStringLiteral("N"));
    const QCommandLineOption muteOpt(QStringLiteral("mute-com"), QStringLiteral("Do not answer \"<com>\"."));
    const QCommandLineOption closeSerialOpt(
        QStringLiteral("close-serial-after"),
        QStringLiteral("Close the pseudo-terminal after N received commands."), QStringLiteral("N"));
    const QCommandLineOption freezeOpt(
        QStringLiteral("freeze-after"),
        QStringLiteral("After N received commands a link answers nothing more but stays open."),
        QStringLiteral("N"));
    const QCommandLineOption dataDirOpt(
        QStringLiteral("data-dir"),
        QStringLiteral("The console's data folder: the view takes its language from it. The simulator "
                       "keeps no files of its own."),
        QStringLiteral("DIR"));
    parser.addOptions({tcpOpt, serialOpt, configOpt, recordOpt, viewOpt, shotOpt, exitShotOpt, delayOpt,
                       splitOpt, garbageOpt, dropOpt, muteOpt, closeSerialOpt, freezeOpt, dataDirOpt});
    // parse() is used instead of process() so that a bad option returns the Usage code from here
    // rather than Qt exiting on its own.
    if (!parser.parse(app->arguments()))
        return fail(parser.errorText(), Usage);
    // Help and version go to stdout and exit 0.
    if (parser.isSet(QStringLiteral("help"))) {
        printLine(parser.helpText().trimmed());
        return Ok;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        printLine(QStringLiteral("wallsim %1").arg(QStringLiteral(WALL_VERSION)));
        return Ok;
    }
    // The simulator takes no positional arguments; the first one is named in the error.
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first()),
                    Usage);

    SimFaults faults;
    // A reply delay of 0 is allowed; the three counts below must be 1 or more.
    if (parser.isSet(delayOpt) && !parseCount(parser.value(delayOpt), &faults.replyDelayMs))
        return fail(QStringLiteral("--reply-delay needs a number of milliseconds"), Usage);
    if (parser.isSet(dropOpt) &&
        (!parseCount(parser.value(dropOpt), &faults.dropAfter) || faults.dropAfter == 0))
        return fail(QStringLiteral("--drop-after needs a count of 1 or more"), Usage);
    if (parser.isSet(closeSerialOpt) &&
        (!parseCount(parser.value(closeSerialOpt), &faults.closeSerialAfter) || faults.closeSerialAfter == 0))
        return fail(QStringLiteral("--close-serial-after needs a count of 1 or more"), Usage);
    if (parser.isSet(freezeOpt) &&
        (!parseCount(parser.value(freezeOpt), &faults.freezeAfter) || faults.freezeAfter == 0))
        return fail(QStringLiteral("--freeze-after needs a count of 1 or more"), Usage);
    // These three switches take no value, so isSet is their whole meaning.
    faults.splitReplies = parser.isSet(splitOpt);
    faults.garbage = parser.isSet(garbageOpt);
    faults.muteCom = parser.isSet(muteOpt);
    // The screenshot options are checked as a chain: --screenshot needs --view, and
    // --exit-after-screenshot needs --screenshot.
    if (parser.isSet(shotOpt) && !view)
        return fail(QStringLiteral("--screenshot needs --view"), Usage);
    if (parser.isSet(exitShotOpt) && !parser.isSet(shotOpt))
        return fail(QStringLiteral("--exit-after-screenshot needs --screenshot"), Usage);

    const bool serial = parser.isSet(serialOpt);
    // TCP runs when asked for or when serial is not, so both can be served at once and with no
    // option TCP is used.
    const bool tcp = parser.isSet(tcpOpt) || !serial;
    QHostAddress host(QHostAddress::LocalHost);
    // Port 0 leaves the choice of a free port to the system; the chosen address is printed below.
    quint16 port = 0;
    if (parser.isSet(tcpOpt) && !parseTcp(parser.value(tcpOpt), &host, &port))
        return fail(QStringLiteral("--tcp needs [HOST:]PORT, for example 127.0.0.1:2323 or 0"), Usage);

    // The built-in devices are used unless a config file is given; a file that fails to load ends
    // the run with code 1.
    SimConfig config = SimConfig::Defaults();
    if (parser.isSet(configOpt)) {
        QString error;
        if (!SimConfig::Load(parser.value(configOpt), &config, &error))
            return fail(error);
    }

    SimDevices devices(config);
    // Muting is set on the processor directly; the same faults value also goes to each link.
    devices.processor()->setMuteCom(faults.muteCom);
    if (parser.isSet(recordOpt)) {
        QString error;
        // A record file that cannot be opened ends the run before any endpoint is opened.
        if (!devices.recorder()->open(parser.value(recordOpt), &error))
            return fail(error);
    }

    QStringList endpoints;
    std::unique_ptr<SimTcpServer> server;
    if (tcp) {
        // The server is held by main's unique_ptr and lives until main returns.
        server = std::make_unique<SimTcpServer>(&devices, faults);
        QString error;
        if (!server->listen(host, port, &error))
            return fail(QStringLiteral("cannot listen on %1:%2: %3")
                            .arg(host.toString(), QString::number(port), error));
        endpoints << QStringLiteral("tcp ") + server->address();
    }
    SimSerialLink *serialLink = nullptr;
    if (serial) {
        // The serial link is parented to devices and is destroyed with it.
        serialLink = new SimSerialLink(&devices, faults, &devices);
        QString error;
        if (!serialLink->open(&error))
            return fail(error);
        // The lambda captures the configured count by value at connect time.
        QObject::connect(serialLink, &SimLink::closed, [n = faults.closeSerialAfter] {
            std::fprintf(stderr, "wallsim: serial line closed after %d commands\n", n);
        });
        endpoints << QStringLiteral("serial ") + serialLink->slavePath();
    }
    // One line per endpoint, TCP first and then serial, printed only after every endpoint is open.
    for (const QString &e : endpoints)
        printLine(e);

    std::unique_ptr<SimViewWindow> window;
    if (view) {
        // The view speaks the language of the console it accompanies.
        Language::Apply(Language::LocaleOfDataFolder(parser.value(dataDirOpt)));
        window = std::make_unique<SimViewWindow>(&devices, endpoints);
        if (parser.isSet(shotOpt))
            window->setScreenshot(parser.value(shotOpt), parser.isSet(exitShotOpt));
        window->show();
    }
    // Runs until the application quits; with --exit-after-screenshot the window ends it after its
    // first picture.
    return app->exec();
}
