// The simulator's window, through the screenshots it writes.

#include "sim/SimHarness.h"

#include "link/ProcessorProtocol.h"
#include "screens/ScreenFrames.h"

#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace PP = ProcessorProtocol;

namespace {

// Pixels of the wall part of the picture (the state panel and log sit on the right) in the
// given colour family.
int countPixels(const QImage &image, const std::function<bool(QColor)> &match)
{
    int n = 0;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width() - 320; x += 2) {
            if (match(image.pixelColor(x, y)))
                ++n;
        }
    }
    return n;
}

bool nearBlack(QColor c)
{
    return c.red() < 12 && c.green() < 12 && c.blue() < 12;
}

} // namespace

class TstWallsimView : public QObject
{
    Q_OBJECT

private slots:
    void screenshotAndExit();
    void pictureFollowsCommands();
};

void TstWallsimView::screenshotAndExit()
{
    QTemporaryDir dir;
    const QString shot = dir.filePath(QStringLiteral("wall.png"));
    const TestUtil::RunResult r =
        TestUtil::Run(TestUtil::Program(QStringLiteral("wallsim")),
                      {QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--view"),
                       QStringLiteral("--screenshot"), shot, QStringLiteral("--exit-after-screenshot")},
                      20000);
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.startsWith("tcp 127.0.0.1:"));
    const QImage image(shot);
    QVERIFY(!image.isNull());
    QVERIFY(image.width() >= 640 && image.height() >= 400);
}

void TstWallsimView::pictureFollowsCommands()
{
    QTemporaryDir dir;
    const QString shot = dir.filePath(QStringLiteral("wall.png"));
    SimProcess sim({QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--view"),
                    QStringLiteral("--screenshot"), shot});
    QVERIFY(sim.port() != 0);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(shot), 5000);
    QImage before;
    QTRY_VERIFY_WITH_TIMEOUT(before.load(shot), 3000);

    SimClient c;
    QVERIFY(c.connectTo(sim.port()));
    // Window 1 on input 1 (the first colour of the view's palette, a blue) over two screens.
    const PP::WindowArgs a {1, QStringLiteral("1"), 131, 0, 0, 3840, 1080};
    c.exchange(PP::New(a).text.toLatin1());
    auto bluish = [](QColor col) { return col.blue() > col.red() + 25 && col.blue() > col.green() + 10; };
    const int blueBefore = countPixels(before, bluish);
    QImage after;
    QTRY_VERIFY_WITH_TIMEOUT(after.load(shot) && countPixels(after, bluish) > blueBefore + 500, 5000);

    // Switching screens off draws them dark.
    const int darkBefore = countPixels(after, nearBlack);
    c.exchange(ScreenFrames::PowerFrame(ScreenFrames::Address(2, 2), false) +
               ScreenFrames::PowerFrame(ScreenFrames::Address(3, 3), false));
    QImage off;
    QTRY_VERIFY_WITH_TIMEOUT(off.load(shot) && countPixels(off, nearBlack) > darkBefore + 1000, 5000);

    // Closing the window takes it off the picture again.
    c.exchange(PP::Shut(1).toLatin1());
    QImage closed;
    QTRY_VERIFY_WITH_TIMEOUT(closed.load(shot) && countPixels(closed, bluish) < blueBefore + 100, 5000);
}

QTEST_GUILESS_MAIN(TstWallsimView)
#include "tst_wallsimview.moc"
