// Screen maintenance at the simulator: wallctl sends through the real send queue, the
// simulator's screens take the frames and its view shows them.
#include "sim/SimHarness.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Pixels of the wall part of the picture (the panel and log sit on the right) that match.
int countPixels(const QImage &image, const std::function<bool(QColor)> &match)
{
    // The scan stops 320 columns short of the right edge; in a 1600-pixel-wide shot, x runs from 0
    // to 1279.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width() - 320; ++x)
            if (match(image.pixelColor(x, y)))
                ++n;
    return n;
}

bool nearWhite(QColor c)
{
    // Channels above 235 count as subtitle white and below 12 as screen-off black, so anti-aliased
    // edges in between match neither.
    return c.red() > 235 && c.green() > 235 && c.blue() > 235;
}

bool nearBlack(QColor c)
{
    return c.red() < 12 && c.green() < 12 && c.blue() < 12;
}

} // namespace

// m_data is one data directory shared by every wallctl run in this class.
class TstWallsimScreens : public QObject
{
    Q_OBJECT

    QTemporaryDir m_data;

    // Appends args to a fixed "screen --protocol TEMB --tcp <sim address>" command line and allows
    // 30 s for each run.
    TestUtil::RunResult screen(const SimProcess &sim, const QStringList &args)
    {
        return TestUtil::Run(TestUtil::Program(QStringLiteral("wallctl")),
                             QStringList {QStringLiteral("--data-dir"), m_data.path(),
                                          QStringLiteral("screen"), QStringLiteral("--protocol"),
                                          QStringLiteral("TEMB"), QStringLiteral("--tcp"), sim.tcp()} +
                                 args,
                             30000);
    }

    // Returns the "meaning" of each record line in file order.
    static QStringList meanings(const QString &record)
    {
        QStringList out;
        for (const QJsonObject &o : ReadRecord(record))
            out << o.value(QStringLiteral("meaning")).toString();
        return out;
    }

private slots:
    void subtitleShowsAndScreensGoDark()
    {
        QTemporaryDir dir;
        const QString shot = dir.filePath(QStringLiteral("wall.png"));
        const QString record = dir.filePath(QStringLiteral("record.jsonl"));
        SimProcess sim({QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--view"),
                        QStringLiteral("--screenshot"), shot, QStringLiteral("--record"), record});
        QVERIFY(sim.port() != 0);
        QImage before;
        // The view writes the screenshot some time after it starts, so QTRY retries until the file
        // exists and loads.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(shot) && before.load(shot), 5000);
        const int whiteBefore = countPixels(before, nearWhite);

        TestUtil::RunResult r =
            screen(sim, {QStringLiteral("subtitle"), QStringLiteral("WALL TEXT WALL TEXT")});
        QCOMPARE(r.exitCode, 0);
        // The text goes out first, then the setting that switches it on for the area 1,1,4,4.
        r = screen(sim, {QStringLiteral("subtitle-setting"), QStringLiteral("switch-on"),
                         QStringLiteral("--area"), QStringLiteral("1,1,4,4")});
        QCOMPARE(r.exitCode, 0);
        QTRY_VERIFY_WITH_TIMEOUT(
            meanings(record).contains(QStringLiteral("screens: subtitle text \"WALL TEXT WALL TEXT\"")),
            5000);
        // White subtitle letters appear on the screens of the view.
        QImage shown;
        // At least 200 more white pixels than before counts as letters drawn, which leaves room
        // for minor changes elsewhere in the picture.
        QTRY_VERIFY_WITH_TIMEOUT(shown.load(shot) && countPixels(shown, nearWhite) > whiteBefore + 200, 5000);

        // Two screens switched off with the raw frame: drawn dark.
        const int darkBefore = countPixels(shown, nearBlack);
        // The raw frame with bytes 16 and 0 is sent to the area 1,1,2,1. The dark pixel count must
        // then grow by more than 5000.
        r = screen(sim, {QStringLiteral("frame"), QStringLiteral("--area"), QStringLiteral("1,1,2,1"),
                         QStringLiteral("16"), QStringLiteral("0")});
        QCOMPARE(r.exitCode, 0);
        QImage off;
        QTRY_VERIFY_WITH_TIMEOUT(off.load(shot) && countPixels(off, nearBlack) > darkBefore + 5000, 5000);
    }

    void firmwareSequenceKeepsItsPauses()
    {
        QTemporaryDir dir;
        const QString record = dir.filePath(QStringLiteral("record.jsonl"));
        SimProcess sim({QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--record"), record});
        QVERIFY(sim.port() != 0);
        // Without --yes nothing goes out.
        TestUtil::RunResult r =
            screen(sim, {QStringLiteral("upgrade"), QStringLiteral("--area"), QStringLiteral("1,1,2,2")});
        // Exit code 2 without --yes; the record is then checked for exactly the three frames of
        // the confirmed run.
        QCOMPARE(r.exitCode, 2);
        r = screen(sim, {QStringLiteral("upgrade"), QStringLiteral("--area"), QStringLiteral("1,1,2,2"),
                         QStringLiteral("--yes")});
        QCOMPARE(r.exitCode, 0);
        QList<QJsonObject> frames;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                frames.clear();
                for (const QJsonObject &o : ReadRecord(record))
                    if (o.value(QStringLiteral("meaning"))
                            .toString()
                            .contains(QLatin1String("firmware upgrade")))
                        frames << o;
                return frames.size() == 3;
            }(),
            5000);
        // The first and third frames are checked by their bytes, and these two gaps by their
        // timing.
        QCOMPARE(frames[0].value(QStringLiteral("hex")).toString(), QStringLiteral("d51122c000aa"));
        QCOMPARE(frames[2].value(QStringLiteral("hex")).toString(), QStringLiteral("d51122c002aa"));
        // t_us is in microseconds, so dividing by 1000 gives milliseconds.
        const double gap1 = (frames[1].value(QStringLiteral("t_us")).toDouble() -
                             frames[0].value(QStringLiteral("t_us")).toDouble()) /
                            1000.0;
        const double gap2 = (frames[2].value(QStringLiteral("t_us")).toDouble() -
                             frames[1].value(QStringLiteral("t_us")).toDouble()) /
                            1000.0;
        // Each pause comes on top of the command gap (CmdDelay/Delay, 150 ms by default).
        QVERIFY2(gap1 >= 500 && gap1 < 2000, qPrintable(QString::number(gap1)));
        QVERIFY2(gap2 >= 6000 && gap2 < 8000, qPrintable(QString::number(gap2)));
    }
};

QTEST_GUILESS_MAIN(TstWallsimScreens)
#include "tst_wallsimscreens.moc"
