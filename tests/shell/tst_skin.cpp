/*
 * Checks frame painting and the skin manager against generated pictures and style sheets in
 * temporary folders. The frame checks paint a patterned pixmap into a fresh transparent image
 * through DrawFramePixmap and compare pixels: at its own size the pixmap must come out exactly,
 * and at other sizes the four 48-pixel corners must be kept and every pixel covered. The skin
 * checks switch the current directory to a temporary folder, because the argument-less
 * setPicturePath and loadStyle resolve pics and styleSheet from it. They then compare the
 * application style sheet and the picture paths.
 */
#include "shell/ui/FramePainter.h"
#include "shell/ui/SkinManager.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Every pixel different from its neighbours, so any shift or scale shows up.
QPixmap patterned(int w, int h)
{
    // Premultiplied ARGB32 is the format paintFrame produces, and qRgb gives full alpha, so every
    // source pixel is opaque.
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 7 + y * 3) & 0xff, (x * 13) & 0xff, (y * 11 + x) & 0xff));
    return QPixmap::fromImage(img);
}

QImage paintFrame(const QPixmap &pm, int w, int h)
{
    // Starting from transparent makes unpainted pixels visible: the null-pixmap check expects
    // alpha 0 and the corner check expects alpha 255.
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    DrawFramePixmap(w, h, &p, pm);
    // The painter is ended before the image is returned, so all drawing is finished and the image
    // is no longer bound to it.
    p.end();
    return out;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // QFile does not create parent folders, so styleSheet/ or pics/ is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed QVERIFY in this void helper returns from the helper only, but it still marks the
    // running check as failed.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

class TestSkin : public QObject
{
    Q_OBJECT
private slots:
    void framePixmapIdentity_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        // 96 is twice the 48-pixel corner that the corner check uses, so the corners meet with
        // nothing between them.
        QTest::newRow("exactly two corners") << 96 << 96;
        QTest::newRow("wide") << 200 << 150;
        QTest::newRow("odd and tall") << 97 << 301;
        // The target is smaller than two corners both ways, yet the pixmap must still come out
        // unchanged.
        QTest::newRow("smaller than corners") << 40 << 30;
    }
    void framePixmapIdentity()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        const QPixmap pm = patterned(w, h);
        // The source is converted to the painted image's format, so the comparison turns on pixels
        // and not on a format difference.
        QCOMPARE(paintFrame(pm, w, h), pm.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }

    void framePixmapCornersKept_data()
    {
        QTest::addColumn<QSize>("target");
        QTest::newRow("larger") << QSize(517, 333);
        QTest::newRow("narrower") << QSize(100, 400);
    }
    void framePixmapCornersKept()
    {
        QFETCH(QSize, target);
        // 150×120 is more than two 48-pixel corners in each direction, so there are edges and a
        // centre to stretch or shrink.
        const QPixmap pm = patterned(150, 120);
        const QImage src = pm.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage out = paintFrame(pm, target.width(), target.height());
        const int tw = target.width(), th = target.height();
        // For 517×333 the top-right block starts at x=469 in the target and at x=102 in the
        // source, and both must match.
        QCOMPARE(out.copy(0, 0, 48, 48), src.copy(0, 0, 48, 48));
        QCOMPARE(out.copy(tw - 48, 0, 48, 48), src.copy(150 - 48, 0, 48, 48));
        QCOMPARE(out.copy(0, th - 48, 48, 48), src.copy(0, 120 - 48, 48, 48));
        QCOMPARE(out.copy(tw - 48, th - 48, 48, 48), src.copy(150 - 48, 120 - 48, 48, 48));
        // Nothing of the target is left unpainted.
        for (int y = 0; y < th; y += 7)
            for (int x = 0; x < tw; x += 7)
                QVERIFY2(qAlpha(out.pixel(x, y)) == 255, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    }

    void framePixmapNullDrawsNothing()
    {
        const QImage out = paintFrame(QPixmap(), 120, 120);
        // A null pixmap paints nothing, so the centre keeps the transparent fill.
        QCOMPARE(out.pixel(60, 60), qRgba(0, 0, 0, 0));
    }

    void styleSheetReplacement_data()
    {
        QTest::addColumn<QByteArray>("sheet");
        QTest::addColumn<QString>("expected"); // "@" stands for the picture folder
        QTest::newRow("several")
            << QByteArray("A{image:url(%pic_path%/a.png)}B{image:url(%pic_path%/b.png)}%pic_path%")
            << QStringLiteral("A{image:url(@/a.png)}B{image:url(@/b.png)}@");
        // Only the exact lower-case marker with both percent signs is replaced, so these stay as
        // written.
        QTest::newRow("case-sensitive") << QByteArray("X{image:url(%PIC_PATH%/a.png)} %pic_path")
                                        << QStringLiteral("X{image:url(%PIC_PATH%/a.png)} %pic_path");
        // Two markers side by side must both be replaced, not just the first.
        QTest::newRow("adjacent") << QByteArray("%pic_path%%pic_path%") << QStringLiteral("@@");
        // The sheet's bytes must be read as UTF-8 for the non-ASCII comment to match.
        QTest::newRow("utf8 text") << QByteArray("/* \xe7\x9a\xae\xe8\x82\xa4 */ %pic_path%")
                                   << QStringLiteral("/* 皮肤 */ @");
    }
    void styleSheetReplacement()
    {
        QFETCH(QByteArray, sheet);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        writeFile(dir.path() + QStringLiteral("/styleSheet/test.css"), sheet);
        const QString old = QDir::currentPath();
        // The current directory is changed only around the two calls that resolve paths from it.
        QDir::setCurrent(dir.path());
        CSkinManager::Instance()->setPicturePath();
        CSkinManager::Instance()->loadStyle(QStringLiteral("test"));
        QDir::setCurrent(old);
        // The expected folder is canonical because that is the form in which picture() returns the
        // path.
        const QString pics = QDir(dir.path()).canonicalPath() + QStringLiteral("/pics");
        QCOMPARE(CSkinManager::Instance()->picture(QStringLiteral("x.png")), pics + QStringLiteral("/x.png"));
        // Each '@' becomes the picture folder, so every marker in the sheet must be replaced with
        // that same path.
        QCOMPARE(qApp->styleSheet(), QString(expected).replace(QLatin1Char('@'), pics));
        QCOMPARE(CSkinManager::Instance()->currentStyle(), QStringLiteral("test"));
    }

    void missingStyleSheetClearsTheSheet()
    {
        // A non-empty sheet is set first, so an empty result shows that loadStyle cleared it.
        qApp->setStyleSheet(QStringLiteral("QWidget{color:red}"));
        QTemporaryDir dir;
        // A folder where the file should be: unreadable as a file.
        QDir().mkpath(dir.path() + QStringLiteral("/styleSheet/broken.css"));
        const QString old = QDir::currentPath();
        QDir::setCurrent(dir.path());
        // No missing.css exists, so this is the absent-file case; broken is the unreadable one.
        CSkinManager::Instance()->loadStyle(QStringLiteral("missing"));
        QCOMPARE(qApp->styleSheet(), QString());
        // The sheet is set again so the second case must clear it on its own.
        qApp->setStyleSheet(QStringLiteral("QWidget{color:red}"));
        CSkinManager::Instance()->loadStyle(QStringLiteral("broken"));
        QCOMPARE(qApp->styleSheet(), QString());
        QDir::setCurrent(old);
    }

    void pixmapIsLoadedOnceAndMissingIsNull()
    {
        QTemporaryDir dir;
        const QString pics = dir.path() + QStringLiteral("/pics");
        QDir().mkpath(pics);
        patterned(60, 60).save(pics + QStringLiteral("/p.png"));
        // A file with a .png name that is not a decodable image must give a null pixmap.
        writeFile(pics + QStringLiteral("/garbled.png"), QByteArray("\x89PNG not really", 15));
        CSkinManager *skin = CSkinManager::Instance();
        // An explicit folder is given here, unlike the argument-less call in
        // styleSheetReplacement.
        skin->setPicturePath(pics);
        QCOMPARE(skin->pixmap(QStringLiteral("p.png")).size(), QSize(60, 60));
        // Kept: removing the file does not lose the picture.
        QVERIFY(QFile::remove(pics + QStringLiteral("/p.png")));
        // The second call still gets 60×60 after the file is removed, which shows the first load
        // is cached.
        QCOMPARE(skin->pixmap(QStringLiteral("p.png")).size(), QSize(60, 60));
        QVERIFY(skin->pixmap(QStringLiteral("garbled.png")).isNull());
        QVERIFY(skin->pixmap(QStringLiteral("none.png")).isNull());
    }
};

QTEST_MAIN(TestSkin)
#include "tst_skin.moc"
