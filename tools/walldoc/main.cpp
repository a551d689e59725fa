// walldoc: the build's document tool. It turns the Markdown manuals into PDFs, draws the
// program's icon at the sizes the desktop asks for, and writes man pages from a program's
// --help, so none of these needs a tool outside Qt.
//
//   walldoc pdf MANUAL.md OUT.pdf        (pictures are found relative to the Markdown file)
//   walldoc icon SIZE OUT.png
//   walldoc man PROGRAM SECTION OUT.1 [SUMMARY]   (runs PROGRAM --help)

#include <QDate>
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

int fail(const QString &message)
{
    fprintf(stderr, "walldoc: %s\n", qPrintable(message));
    return 1;
}

int makePdf(const QString &input, const QString &output)
{
    QFile in(input);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(input, in.errorString()));
    const QString markdown = QString::fromUtf8(in.readAll());

    QPdfWriter writer(output);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
    writer.setResolution(144);
    writer.setTitle(QFileInfo(input).completeBaseName());
    writer.setCreator(QStringLiteral("walldoc"));

    QTextDocument doc;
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
    struct Picture
    {
        int position;
        int length;
        QTextImageFormat format;
    };
    QList<Picture> pictures;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat())
                pictures.append({it.fragment().position(), it.fragment().length(), f.toImageFormat()});
        }
    }
    int missing = 0;
    for (Picture &p : pictures) {
        const QString file = QDir(QFileInfo(input).absolutePath()).absoluteFilePath(p.format.name());
        const QImage picture(file);
        if (picture.isNull()) {
            fprintf(stderr, "walldoc: %s: picture %s is missing\n", qPrintable(input),
                    qPrintable(p.format.name()));
            ++missing;
            continue;
        }
        const double width = qMin<double>(column * 0.95, picture.width());
        // print() lays out a copy of the document, which finds pictures by absolute path only.
        p.format.setName(QUrl::fromLocalFile(file).toString());
        doc.addResource(QTextDocument::ImageResource, QUrl(p.format.name()), picture);
        p.format.setWidth(width);
        p.format.setHeight(width * picture.height() / picture.width());
        QTextCursor c(&doc);
        c.setPosition(p.position);
        c.setPosition(p.position + p.length, QTextCursor::KeepAnchor);
        c.setCharFormat(p.format);
    }
    if (missing > 0)
        return fail(QStringLiteral("%1: %2 picture(s) missing").arg(input).arg(missing));
    // print() lays the document out on the writer's pages, page by page.
    doc.print(&writer);
    if (!QFileInfo(output).isFile() || QFileInfo(output).size() == 0)
        return fail(QStringLiteral("cannot write %1").arg(output));
    return 0;
}

// A video wall: a dark rounded tile holding a 3 x 3 wall of screens in the accent colour.
QImage drawIcon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    QPainterPath body;
    body.addRoundedRect(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92), s * 0.16, s * 0.16);
    p.fillPath(body, QColor(0x41, 0x54, 0x67));
    const double margin = s * 0.18, gap = s * 0.04;
    const double cell = (s - 2 * margin - 2 * gap) / 3.0;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const QRectF screen(margin + c * (cell + gap), margin + r * (cell + gap) + cell * 0.1, cell,
                                cell * 0.8);
            // The middle screen lit, as a window opened on the wall.
            p.fillRect(screen, r == 1 && c == 1 ? QColor(0xFF, 0xFF, 0xFF) : QColor(0x26, 0xA2, 0xC8));
        }
    }
    return img;
}

QString roffEscape(QString line)
{
    line.replace(QLatin1Char('\\'), QStringLiteral("\\e"));
    line.replace(QLatin1Char('-'), QStringLiteral("\\-"));
    if (line.startsWith(QLatin1Char('.')) || line.startsWith(QLatin1Char('\'')))
        line.prepend(QStringLiteral("\\&"));
    return line;
}

int makeMan(const QString &program, const QString &section, const QString &output, const QString &summary)
{
    QProcess p;
    p.start(program, {QStringLiteral("--help")});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return fail(QStringLiteral("%1 --help did not run").arg(program));
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    const QString name = QFileInfo(program).fileName();

    QString out;
    out += QStringLiteral(".TH %1 %2 \"%3\" \"%1 %4\" \"Video wall console\"\n")
               .arg(name.toUpper(), section, QDate::currentDate().toString(Qt::ISODate),
                    QStringLiteral(WALL_VERSION));
    out += QStringLiteral(".SH NAME\n%1 \\- %2\n").arg(name, roffEscape(summary));
    out += QStringLiteral(".SH DESCRIPTION\n.nf\n");
    for (const QString &line : lines)
        out += roffEscape(line) + QLatin1Char('\n');
    out +=
        QStringLiteral(".fi\n.SH FILES\n.TP\n~/.config/wallconsole/LocalConfig.ini\nsettings of a per-user "
                       "install\n.TP\n~/.local/share/wallconsole\nskin, protocols, plans, logs "
                       "(Log/) and crash reports (Dump/)\n.TP\n/usr/share/wallconsole\nthe defaults a new "
                       "data folder starts from\n");
    QFile f(output);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(QStringLiteral("cannot write %1: %2").arg(output, f.errorString()));
    f.write(out.toUtf8());
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Runs at build time, with no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString usage = QStringLiteral(
        "usage: walldoc pdf MANUAL.md OUT.pdf | icon SIZE OUT.png | man PROGRAM SECTION OUT [SUMMARY]");
    if (args.size() >= 3 && args[0] == QLatin1String("pdf"))
        return makePdf(args[1], args[2]);
    if (args.size() == 3 && args[0] == QLatin1String("icon")) {
        bool ok = false;
        const int size = args[1].toInt(&ok);
        if (!ok || size < 16 || size > 1024)
            return fail(QStringLiteral("icon SIZE is 16 to 1024"));
        return drawIcon(size).save(args[2], "PNG") ? 0 : fail(QStringLiteral("cannot write %1").arg(args[2]));
    }
    if (args.size() >= 4 && args[0] == QLatin1String("man"))
        return makeMan(args[1], args[2], args[3], args.value(4, QFileInfo(args[1]).fileName()));
    return fail(usage);
}
