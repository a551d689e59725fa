// walldoc: the build's document tool. It turns the Markdown manuals into PDFs, draws the
// program's icon at the sizes the desktop asks for, and writes man pages from a program's
// --help, so none of these needs a tool outside Qt.
//
//   walldoc pdf MANUAL.md OUT.pdf        (pictures are found relative to the Markdown file)
//   walldoc icon SIZE OUT.png
//   walldoc man PROGRAM SECTION OUT.1 [SUMMARY]   (runs PROGRAM --help)

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>

#include <cstdio>

namespace {

// Prints the message to standard error with the walldoc prefix and returns 1, so every caller can
// return its result straight as the process exit code.
int fail(const QString &message)
{
    fprintf(stderr, "walldoc: %s\n", qPrintable(message));
    return 1;
}

// Reads the Markdown as UTF-8 and parses it in the GitHub dialect with QTextDocument, then
// resolves and resizes each picture before printing A4 pages to the PDF. Returns 0, or 1 through
// fail() when the input cannot be read, a picture is missing, or the output is absent or empty
// afterwards.
int makePdf(const QString &input, const QString &output)
{
    QFile in(input);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(input, in.errorString()));
    const QString markdown = QString::fromUtf8(in.readAll());

    // The 18 mm margin on each side is the same 36 mm that the text column computed below
    // subtracts from the A4 width of 210 mm.
    QPdfWriter writer(output);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
    writer.setResolution(144);
    writer.setTitle(QFileInfo(input).completeBaseName());
    writer.setCreator(QStringLiteral("walldoc"));

    QTextDocument doc;
    // The base URL ends in a slash so that relative picture names resolve inside the Markdown
    // file's folder and not beside it.
    doc.setBaseUrl(QUrl::fromLocalFile(QFileInfo(input).absolutePath() + QLatin1Char('/')));
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPointSizeF(10.5);
    doc.setDefaultFont(font);
    doc.setDefaultStyleSheet(QStringLiteral("h1 { color: #26A2C8; } h2 { color: #415467; } "
                                            "code { background: #EEF1F4; } th { background: #DEE2E6; }"));
    doc.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);

    // Pictures wider than the text column (A4 less the margins, in the document's 96 dpi
    // units) are scaled to its width.
    const double column = (210.0 - 36.0) / 25.4 * 96.0;
    // One image fragment: its character range and its format. All of them are collected first and
    // changed afterwards, so setting formats does not alter the fragments while they are still
    // being walked.
    struct Picture
    {
        int position;
        int length;
        QTextImageFormat format;
    };
    QList<Picture> pictures;
    // Visits each fragment of each block. A picture shows up as a fragment whose character format
    // is an image format.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat())
                pictures.append({it.fragment().position(), it.fragment().length(), f.toImageFormat()});
        }
    }
    // Counts the pictures that cannot be loaded. The loop reports each one before failing, so a
    // single run lists every missing file.
    int missing = 0;
    for (Picture &p : pictures) {
        // The name written in the Markdown is taken relative to the manual's folder;
        // absoluteFilePath keeps a name that is already absolute.
        const QString file = QDir(QFileInfo(input).absolutePath()).absoluteFilePath(p.format.name());
        const QImage picture(file);
        if (picture.isNull()) {
            fprintf(stderr, "walldoc: %s: picture %s is missing\n", qPrintable(input),
                    qPrintable(p.format.name()));
            ++missing;
            continue;
        }
        // The picture's own pixel width, capped at 95% of the column. The column is 174 / 25.4 ×
        // 96 ≈ 657.6 units, so the cap is about 624.7. A 1200 × 800 picture becomes 624.7 wide and
        // 416.5 high, while a 400-wide picture keeps 400.
        const double width = qMin<double>(column * 0.95, picture.width());
        // print() lays out a copy of the document, which finds pictures by absolute path only.
        p.format.setName(QUrl::fromLocalFile(file).toString());
        // The loaded image is registered under the new absolute URL, so layout uses the picture
        // already read instead of loading it again.
        doc.addResource(QTextDocument::ImageResource, QUrl(p.format.name()), picture);
        p.format.setWidth(width);
        // The height is scaled by the same factor as the width, so the aspect ratio is kept.
        p.format.setHeight(width * picture.height() / picture.width());
        // The cursor selects exactly the picture's range and gives it the renamed, resized format.
        QTextCursor c(&doc);
        c.setPosition(p.position);
        c.setPosition(p.position + p.length, QTextCursor::KeepAnchor);
        c.setCharFormat(p.format);
    }
    // Stops before printing when any picture could not be loaded.
    if (missing > 0)
        return fail(QStringLiteral("%1: %2 picture(s) missing").arg(input).arg(missing));
    // print() lays the document out on the writer's pages, page by page.
    doc.print(&writer);
    // print() returns no status, so success is judged by the output existing as a non-empty
    // regular file.
    if (!QFileInfo(output).isFile() || QFileInfo(output).size() == 0)
        return fail(QStringLiteral("cannot write %1").arg(output));
    return 0;
}

// A video wall: a dark rounded tile holding a 3 x 3 wall of screens in the accent colour.
QImage drawIcon(int size)
{
    // Transparent premultiplied ARGB, so the corners outside the rounded tile stay clear in the
    // saved PNG.
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    QPainterPath body;
    // For size 256 the tile spans 10.24 to 245.76 on both axes, with a corner radius of 40.96.
    body.addRoundedRect(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92), s * 0.16, s * 0.16);
    p.fillPath(body, QColor(0x41, 0x54, 0x67));
    const double margin = s * 0.18, gap = s * 0.04;
    // Three cells and two gaps fill exactly the span between the margins. For size 256: margin
    // 46.08, gap 10.24, cell (256 − 92.16 − 20.48) / 3 ≈ 47.79.
    const double cell = (s - 2 * margin - 2 * gap) / 3.0;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Each screen is a full cell wide but 80% of a cell high, moved down by 10% so it sits
            // vertically centred in its square cell.
            const QRectF screen(margin + c * (cell + gap), margin + r * (cell + gap) + cell * 0.1, cell,
                                cell * 0.8);
            // The middle screen lit, as a window opened on the wall.
            p.fillRect(screen, r == 1 && c == 1 ? QColor(0xFF, 0xFF, 0xFF) : QColor(0x26, 0xA2, 0xC8));
        }
    }
    return img;
}

// Escapes one line for roff. Backslashes become \e first, so the backslashes added by the next
// step are not escaped again. Hyphens become \- so they print as minus signs. A leading dot or
// apostrophe, which roff would read as a request, is shielded by the zero-width \&.
QString roffEscape(QString line)
{
    line.replace(QLatin1Char('\\'), QStringLiteral("\\e"));
    line.replace(QLatin1Char('-'), QStringLiteral("\\-"));
    if (line.startsWith(QLatin1Char('.')) || line.startsWith(QLatin1Char('\'')))
        line.prepend(QStringLiteral("\\&"));
    return line;
}

// What --help cannot say: per program, the exit codes, the environment, the files and examples.
struct ManExtras
{
    QString description; // paragraphs after the line of --help
    // Every field holds ready-made roff that makeMan places after its section heading. None of it
    // passes through roffEscape, which is why hyphens inside are already written as \-.
    QString exitStatus;
    QString environment;
    QString files;
    QString examples;
};

// Chooses the hand-written sections by program name. wallctl and wallconsole each have their own
// text, and any other name gets the simulator's text. All three append commonEnv to their
// environment list; the first two use commonFiles.
ManExtras extrasFor(const QString &name)
{
    const QString commonEnv = QStringLiteral(
        ".TP\n.B QT_LOGGING_RULES\nSwitches log categories on or off, e.g. "
        "\\fBwall.link.debug=true\\fR; debug lines are off otherwise.\n"
        ".TP\n.B XDG_CONFIG_HOME\\fR, \\fBXDG_DATA_HOME\nWhere the per-user settings and data folder "
        "live (default ~/.config/wallconsole and ~/.local/share/wallconsole).\n");
    const QString commonFiles = QStringLiteral(
        ".TP\n.I ~/.config/wallconsole/LocalConfig.ini\nSettings of a per-user install.\n"
        ".TP\n.I ~/.local/share/wallconsole/\nSkin, protocols, plans, EDID files, logs (Log/) and crash "
        "reports (Dump/).\n"
        ".TP\n.I /usr/share/wallconsole/\nThe defaults a new data folder starts from, the translations and "
        "the manuals.\n");
    ManExtras e;
    if (name == QLatin1String("wallctl")) {
        e.description = QStringLiteral(
            ".PP\n"
            "wallctl works on the console's data folder with the console's own core: settings, "
            "passwords, protocols, plans, EDID files, and the links to a video processor, LCD screens and "
            "a matrix switcher over a serial port or TCP. Commands that print data print one record a "
            "line; errors go to standard error.\n");
        e.exitStatus = QStringLiteral(".TP\n.B 0\nSuccess.\n.TP\n.B 1\nThe command failed (a device did not "
                                      "answer, a file could not be written, a value was refused).\n"
                                      ".TP\n.B 2\nBad usage: unknown command or option, missing argument.\n");
        e.environment = QStringLiteral(".TP\n.B LANG\\fR, \\fBLC_ALL\\fR, \\fBLC_MESSAGES\nA Chinese locale "
                                       "gives the console's Chinese texts where a command prints them.\n") +
                        commonEnv;
        e.files = commonFiles;
        e.examples = QStringLiteral(
            ".nf\nwallctl config get Net/IP\nwallctl config set Net/Port 23\n"
            "echo 'Site.pw7' | wallctl passwd operator\nwallctl probe \\-\\-tcp 192.168.1.20:23\n"
            "wallctl plan list\nwallctl \\-\\-data\\-dir /srv/wall protocol list\n.fi\n");
    } else if (name == QLatin1String("wallconsole")) {
        e.description = QStringLiteral(
            ".PP\n"
            "An operator logs in, picks the device mode (video processor terminal or video control "
            "system), connects over a serial port or TCP and works on a picture of the wall: windows, "
            "sources, plans, screen power and settings. Every text exists in English and Chinese.\n");
        e.exitStatus =
            QStringLiteral(".TP\n.B 0\nThe operator quit.\n.TP\n.B 1\nThe data folder could not be "
                           "used.\n.TP\n.B 2\nBad usage.\n.PP\nAfter a crash the process ends by "
                           "the signal itself and a report is left in Dump/.\n");
        e.environment = QStringLiteral(".TP\n.B DISPLAY\\fR, \\fBWAYLAND_DISPLAY\nThe display to open; "
                                       "\\fBQT_QPA_PLATFORM=offscreen\\fR runs without one.\n") +
                        commonEnv;
        e.files = commonFiles;
        e.examples = QStringLiteral(".nf\nwallconsole\nwallconsole \\-\\-data\\-dir /tmp/wall\n"
                                    "wallconsole \\-\\-screenshot login.png\n.fi\n");
    } else {
        // Reached by any name other than wallctl and wallconsole.
        e.description = QStringLiteral(
            ".PP\n"
            "The far end for trying the console and wallctl without hardware; tests use it the same "
            "way.\n");
        e.exitStatus = QStringLiteral(".TP\n.B 0\nStopped normally.\n.TP\n.B 1\nAn endpoint could not be "
                                      "opened.\n.TP\n.B 2\nBad usage.\n");
        e.environment = QStringLiteral(".TP\n.B QT_QPA_PLATFORM\n\\fBoffscreen\\fR runs \\-\\-view without a "
                                       "display.\n") +
                        commonEnv;
        e.files =
            QStringLiteral(".TP\n.I FILE\\fR given to \\fB\\-\\-config\nThe simulated devices (INI).\n"
                           ".TP\n.I FILE\\fR given to \\fB\\-\\-record\nOne JSON line per command or packet "
                           "received.\n");
        e.examples = QStringLiteral(".nf\nwallsim \\-\\-tcp 127.0.0.1:2323\nwallsim \\-\\-serial \\-\\-view\n"
                                    "wallsim \\-\\-tcp 0 \\-\\-record /tmp/wall.jsonl\n.fi\n");
    }
    return e;
}

// Runs PROGRAM --help, waits up to 30 s, and requires a normal exit with code 0. The help text
// supplies NAME, SYNOPSIS, DESCRIPTION and the OPTIONS or COMMANDS list, extrasFor supplies the
// rest, and the page is written as UTF-8.
int makeMan(const QString &program, const QString &section, const QString &output, const QString &summary)
{
    QProcess p;
    p.start(program, {QStringLiteral("--help")});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return fail(QStringLiteral("%1 --help did not run").arg(program));
    // The program's file name without its directory. It is used in the title and headings, and it
    // selects the extras.
    const QString name = QFileInfo(program).fileName();
    QString help = QString::fromUtf8(p.readAllStandardOutput());
    // The page is installed: the path the builder ran the program from has no place in it.
    for (const QString &path : {QFileInfo(program).absoluteFilePath(), program})
        help.replace(path, name);
    // Output ending in a newline splits into an empty last entry. That entry and any trailing
    // blank lines are dropped, so the no-fill list does not end in empty lines.
    QStringList lines = help.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();

    // --help starts "Usage: NAME ..." and a line saying what the program is; the rest are the
    // options (or, for wallctl, the commands with their options).
    QString synopsis = lines.value(0);
    // Strips "Usage:" in either case and then the program name. "Usage: wallctl [options] COMMAND"
    // leaves "[options] COMMAND", which follows the bold name in SYNOPSIS. With no lines at all,
    // value(0) yields an empty synopsis.
    synopsis.remove(QRegularExpression(QStringLiteral("^[Uu]sage:\\s*")));
    synopsis.remove(
        QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(name) + QStringLiteral("\\s*")));
    int body = 1;
    QStringList description;
    while (body < lines.size() && !lines[body].trimmed().isEmpty() &&
           lines[body] != QLatin1String("Options:"))
        description << lines[body++];
    while (body < lines.size() &&
           (lines[body].trimmed().isEmpty() || lines[body] == QLatin1String("Options:")))
        ++body;
    // wallctl's list goes under COMMANDS; any other program's list goes under OPTIONS.
    const bool commands = name == QLatin1String("wallctl");

    // When SOURCE_DATE_EPOCH parses as an integer, its UTC date replaces today's local date, so
    // repeated builds give identical pages.
    QString date = QDate::currentDate().toString(Qt::ISODate);
    bool ok = false;
    const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&ok);
    if (ok)
        date = QDateTime::fromSecsSinceEpoch(epoch, Qt::UTC).date().toString(Qt::ISODate);
    QString out;
    // The .TH fields are the upper-case name, the section, the date, the name with the
    // compile-time WALL_VERSION string, and the manual's title.
    out += QStringLiteral(".TH %1 %2 \"%3\" \"%4 %5\" \"Video wall console\"\n")
               .arg(name.toUpper(), section, date, name, QStringLiteral(WALL_VERSION));
    // The summary comes from the command line, and main falls back to the program's file name when
    // it is missing.
    out += QStringLiteral(".SH NAME\n%1 \\- %2\n").arg(name, roffEscape(summary));
    out += QStringLiteral(".SH SYNOPSIS\n.B %1\n%2\n").arg(name, roffEscape(synopsis));
    out += QStringLiteral(".SH DESCRIPTION\n");
    for (const QString &line : description)
        out += roffEscape(line) + QLatin1Char('\n');
    const ManExtras extras = extrasFor(name);
    out += extras.description;
    // The list stays in no-fill mode until .fi, so the column alignment from --help survives.
    out += commands ? QStringLiteral(".SH COMMANDS\n.nf\n") : QStringLiteral(".SH OPTIONS\n.nf\n");
    for (int i = body; i < lines.size(); ++i)
        out += roffEscape(lines[i]) + QLatin1Char('\n');
    out += QStringLiteral(".fi\n");
    out += QStringLiteral(".SH EXIT STATUS\n") + extras.exitStatus;
    out += QStringLiteral(".SH ENVIRONMENT\n") + extras.environment;
    out += QStringLiteral(".SH FILES\n") + extras.files;
    out += QStringLiteral(".SH EXAMPLES\n") + extras.examples;
    out += QStringLiteral(".SH SEE ALSO\n");
    QStringList others;
    // SEE ALSO names the other two programs of the set, joined by commas; a name outside the three
    // gets all three.
    for (const char *other : {"wallconsole", "wallctl", "wallsim"})
        if (name != QLatin1String(other))
            others << QStringLiteral(".BR %1 (1)").arg(QLatin1String(other));
    out += others.join(QStringLiteral(",\n")) + QLatin1Char('\n');
    // Truncate, so an older and longer page leaves no tail behind.
    QFile f(output);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(QStringLiteral("cannot write %1: %2").arg(output, f.errorString()));
    f.write(out.toUtf8());
    return 0;
}

} // namespace

// Dispatches on the first argument. A wrong count or an unknown command prints the usage line and
// exits with 1.
int main(int argc, char *argv[])
{
    // Runs at build time, with no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Built after QT_QPA_PLATFORM is set so it picks that value up. It must exist before fonts,
    // text layout and painting are used.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString usage = QStringLiteral(
        "usage: walldoc pdf MANUAL.md OUT.pdf | icon SIZE OUT.png | man PROGRAM SECTION OUT [SUMMARY]");
    if (args.size() >= 3 && args[0] == QLatin1String("pdf"))
        return makePdf(args[1], args[2]);
    if (args.size() == 3 && args[0] == QLatin1String("icon")) {
        bool ok = false;
        const int size = args[1].toInt(&ok);
        // Refuses a SIZE that is not an integer or lies outside 16 to 1024.
        if (!ok || size < 16 || size > 1024)
            return fail(QStringLiteral("icon SIZE is 16 to 1024"));
        // save() returns false when the PNG cannot be written, which becomes exit code 1.
        return drawIcon(size).save(args[2], "PNG") ? 0 : fail(QStringLiteral("cannot write %1").arg(args[2]));
    }
    if (args.size() >= 4 && args[0] == QLatin1String("man"))
        return makeMan(args[1], args[2], args[3], args.value(4, QFileInfo(args[1]).fileName()));
    return fail(usage);
}
