/*
 * Reads README.md from the source tree and loads each picture it shows with QImageReader. Every
 * picture must report a valid size no wider than 1600 px, and more than ten must be shown. A
 * second test joins the README with the Markdown files in docs/manual and requires every file in
 * docs/screenshots to be named there as "screenshots/<name>".
 */
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QtTest>

namespace {
QString readText(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, which the callers' emptiness checks catch.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
const QString kSource = QStringLiteral(WALL_SOURCE_DIR);
} // namespace

// The README's pictures: shown at a width a page can hold, and no picture in the folder that
// nothing shows or links.
class TestReadme : public QObject
{
    Q_OBJECT
private slots:
    void shownPicturesFitAPage()
    {
        const QString readme = readText(kSource + QStringLiteral("/README.md"));
        QVERIFY(!readme.isEmpty());
        // captured(1) is the path inside the parentheses of ![alt](path), which is taken relative
        // to the source directory.
        static const QRegularExpression image(QStringLiteral("!\\[[^\\]]*\\]\\(([^)]+)\\)"));
        int shown = 0;
        for (auto it = image.globalMatch(readme); it.hasNext();) {
            const QString path = kSource + QLatin1Char('/') + it.next().captured(1);
            // A missing or unreadable image gives an invalid size, so the next check names its
            // path.
            const QSize size = QImageReader(path).size();
            QVERIFY2(size.isValid(), qPrintable(path));
            QVERIFY2(size.width() <= 1600,
                     qPrintable(QStringLiteral("%1 is %2 px wide").arg(path).arg(size.width())));
            ++shown;
        }
        QVERIFY(shown > 10);
    }

    void everyScreenshotIsUsed()
    {
        QString documents = readText(kSource + QStringLiteral("/README.md"));
        const QDir manuals(kSource + QStringLiteral("/docs/manual"));
        for (const QString &md : manuals.entryList({QStringLiteral("*.md")}, QDir::Files))
            documents += readText(manuals.filePath(md));
        const QDir shots(kSource + QStringLiteral("/docs/screenshots"));
        const QStringList files = shots.entryList(QDir::Files);
        QVERIFY(!files.isEmpty());
        for (const QString &name : files)
            QVERIFY2(documents.contains(QStringLiteral("screenshots/") + name), qPrintable(name));
    }
};

QTEST_MAIN(TestReadme)
#include "tst_readme.moc"
