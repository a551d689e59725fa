// The weekly screen timer's list of switching times, and what a switching does at the wire's
// door: which screens, decided from the settings alone.
#include "common/TempDataDir.h"
#include "protocols/ProtocolMgr.h"
#include "protocols/ProtocolSender.h"
#include "screens/ClockRule.h"
#include "screens/ScreenPower.h"

#include <QTimeZone>
#include <QtTest>

using namespace Clock;

namespace {

// Reads an ISO text without a zone and pins its date and time to Europe/Berlin, so results show
// +01:00 in winter and +02:00 in summer.
QDateTime berlin(const QString &text)
{
    const QDateTime t = QDateTime::fromString(text, Qt::ISODate);
    return QDateTime(t.date(), t.time(), QTimeZone("Europe/Berlin"));
}

// "3 08:00:00 18:00:00" per active slot; days not named are off.
Week weekOf(const QStringList &days)
{
    // kSlots entries, one per weekday; the leading day number 1 to 7 picks slot number minus one.
    Week w(kSlots);
    for (const QString &s : days) {
        const QStringList f = s.split(QLatin1Char(' '));
        // value() gives an empty string for a missing field, so "6 eight" gets an empty off-time,
        // which the checks report as "6 off ".
        w[f.at(0).toInt() - 1] = {true, f.value(1), f.value(2)};
    }
    return w;
}

QStringList texts(const QList<Event> &events)
{
    // Each event becomes its ISO time with offset followed by on or off, the form the expected
    // lists are written in.
    QStringList out;
    for (const Event &e : events)
        out << e.at.toString(Qt::ISODate) +
                   (e.what == Switch::Open ? QLatin1String(" on") : QLatin1String(" off"));
    return out;
}

} // namespace

class TstClockRule : public QObject
{
    Q_OBJECT

    TempDataDir m_data;

private slots:
    // enter must succeed before any test runs, so settings written by the tests land in the
    // temporary data folder.
    void initTestCase() { QVERIFY(m_data.enter()); }
    void cleanupTestCase() { m_data.leave(); }

    void parsesStoredTimes()
    {
        QCOMPARE(ParseTime(QStringLiteral("08:00:00")), QTime(8, 0));
        QCOMPARE(ParseTime(QStringLiteral("8:00:00")), QTime(8, 0)); // the settings' default form
        // An out-of-range hour, empty text and non-numeric text all give an invalid QTime.
        QVERIFY(!ParseTime(QStringLiteral("25:00:00")).isValid());
        QVERIFY(!ParseTime(QString()).isValid());
        QVERIFY(!ParseTime(QStringLiteral("eight")).isValid());
    }

    // Everything the timer will fire in a window, at its second. The old rule fired anywhere
    // from 2 s before to 2 s after a time and held off any second time within 10 s of a first;
    // its tests expected a firing between 07:59:58 and 08:00:02 and no off-time at 08:00:05.
    // Now each time fires at its second, and every one of them does.
    void events_data()
    {
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("until");
        QTest::addColumn<QStringList>("expected");
        // 2026-12-16 is a Wednesday (slot 3); 2026-03-29 and 2026-10-25 are Sundays (slot 7).
        QTest::newRow("on and off of a Wednesday, once a week")
            << QStringList {"3 08:00:00 18:00:00"} << "2026-12-14T00:00:00"
            << "2026-12-27T23:59:59"
            << QStringList {"2026-12-16T08:00:00+01:00 on", "2026-12-16T18:00:00+01:00 off",
                            "2026-12-23T08:00:00+01:00 on", "2026-12-23T18:00:00+01:00 off"};
        // Times at 23:59:59 and at the next midnight both fire, and the window's last second,
        // 00:00:00, is included.
        QTest::newRow("off at 23:59:59 and on at 00:00:00 the next day")
            << QStringList {"3 08:00:00 23:59:59", "4 00:00:00 12:00:00"} << "2026-12-16T12:00:00"
            << "2026-12-17T00:00:00"
            << QStringList {"2026-12-16T23:59:59+01:00 off", "2026-12-17T00:00:00+01:00 on"};
        QTest::newRow("a second apart, both")
            << QStringList {"3 08:00:00 08:00:01"} << "2026-12-16T00:00:00"
            << "2026-12-16T23:59:59"
            << QStringList {"2026-12-16T08:00:00+01:00 on", "2026-12-16T08:00:01+01:00 off"};
        QTest::newRow("five seconds apart, both")
            << QStringList {"3 08:00:00 08:00:05"} << "2026-12-16T00:00:00"
            << "2026-12-16T23:59:59"
            << QStringList {"2026-12-16T08:00:00+01:00 on", "2026-12-16T08:00:05+01:00 off"};
        // Equal on and off times both fire, with on listed first.
        QTest::newRow("the same second: on, then off")
            << QStringList {"3 08:00:00 08:00:00"} << "2026-12-16T00:00:00"
            << "2026-12-16T23:59:59"
            << QStringList {"2026-12-16T08:00:00+01:00 on", "2026-12-16T08:00:00+01:00 off"};
        QTest::newRow("the window's ends are included")
            << QStringList {"3 08:00:00 18:00:00"} << "2026-12-16T08:00:00"
            << "2026-12-16T18:00:00"
            << QStringList {"2026-12-16T08:00:00+01:00 on", "2026-12-16T18:00:00+01:00 off"};
        // Berlin has no 02:00 to 03:00 on that day, so both times move to 03:00+02:00 and keep on
        // before off.
        QTest::newRow("daylight saving forward: skipped times land on the jump, in order")
            << QStringList {"7 02:30:00 02:45:00"} << "2026-03-29T00:00:00"
            << "2026-03-29T12:00:00"
            << QStringList {"2026-03-29T03:00:00+02:00 on", "2026-03-29T03:00:00+02:00 off"};
        // 02:30 happens twice that morning; only the first, at +02:00, is listed, and 23:00 lies
        // after the window ends at 12:00.
        QTest::newRow("daylight saving back: a repeated time is listed once, the first")
            << QStringList {"7 02:30:00 23:00:00"} << "2026-10-25T00:00:00"
            << "2026-10-25T12:00:00" << QStringList {"2026-10-25T02:30:00+02:00 on"};
        // The on-time that fails to parse is dropped, while the same day's off-time still fires.
        QTest::newRow("a time that does not parse never fires")
            << QStringList {"3 25:61:00 18:00:00"} << "2026-12-14T00:00:00"
            << "2026-12-20T23:59:59" << QStringList {"2026-12-16T18:00:00+01:00 off"};
        QTest::newRow("no active slot") << QStringList {} << "2026-12-14T00:00:00"
                                        << "2026-12-20T23:59:59" << QStringList {};
    }
    void events()
    {
        QFETCH(QStringList, days);
        QFETCH(QString, from);
        QFETCH(QString, until);
        QFETCH(QStringList, expected);
        // Both ends of the window come from berlin(), so they share the zone of the expected
        // events.
        QCOMPARE(texts(Events(weekOf(days), berlin(from), berlin(until))), expected);
    }

    // The next switching time is strictly after the moment asked for: a time at the start-up
    // second has passed.
    void next_data()
    {
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("expected"); // empty: none
        QTest::newRow("later today") << QStringList {"3 08:00:00 18:00:00"} << "2026-12-16T12:00:00"
                                     << "2026-12-16T18:00:00+01:00 off";
        QTest::newRow("at the time itself: the next one")
            << QStringList {"3 08:00:00 18:00:00"} << "2026-12-16T08:00:00"
            << "2026-12-16T18:00:00+01:00 off";
        // At 09:00 on Wednesday both 00:00:00 and 00:00:30 have passed, so the next switching is
        // the following Wednesday's on.
        QTest::newRow("start at 09:00 after an on at 00:00: next week")
            << QStringList {"3 00:00:00 00:00:30"} << "2026-12-16T09:00:00"
            << "2026-12-23T00:00:00+01:00 on";
        QTest::newRow("nothing active") << QStringList {} << "2026-12-16T12:00:00" << QString();
    }
    void next()
    {
        QFETCH(QStringList, days);
        QFETCH(QString, from);
        QFETCH(QString, expected);
        const auto n = Next(weekOf(days), berlin(from));
        // No result maps to an empty string, which is how the expected column writes "none".
        QCOMPARE(n ? texts(QList<Event> {*n}).first() : QString(), expected);
    }

    // Stored texts that never fire are named; so are days whose two times are too close.
    void checks_data()
    {
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<QStringList>("invalid"); // "slot on|off text"
        QTest::addColumn<QList<int>>("tooClose");
        QTest::newRow("fine") << QStringList {"3 08:00:00 18:00:00"} << QStringList {} << QList<int> {};
        QTest::newRow("unparsable texts")
            << QStringList {"3 25:61:00 18:00:00", "6 eight"}
            << QStringList {"3 on 25:61:00", "6 on eight", "6 off "} << QList<int> {};
        // Slot 3's times are 59 s apart. Slot 5's off is 30 s before its on, so distance counts in
        // either order.
        QTest::newRow("59 s apart") << QStringList {"3 08:00:00 08:00:59", "5 18:00:00 17:59:30"}
                                    << QStringList {} << QList<int> {3, 5};
        // 60 s apart is not flagged, so only gaps under a minute count as too close.
        QTest::newRow("exactly a minute apart")
            << QStringList {"3 08:00:00 08:01:00"} << QStringList {} << QList<int> {};
    }
    void checks()
    {
        QFETCH(QStringList, days);
        QFETCH(QStringList, invalid);
        QFETCH(QList<int>, tooClose);
        Week week = weekOf(days);
        // An inactive day is not checked: its times do not fire.
        week[0] = {false, QStringLiteral("bad"), QStringLiteral("08:00:00")};
        QStringList got;
        for (const InvalidTime &t : InvalidTimes(week))
            got << QStringLiteral("%1 %2 %3").arg(t.slot).arg(t.what == Switch::Open ? "on" : "off", t.text);
        QCOMPARE(got, invalid);
        QCOMPARE(TooClose(week), tooClose);
    }

    // Which screens a switching addresses comes from the mode and the wall settings, never from
    // a window on screen; LinkCtrl/Ctrl 1 (matrix only) lets no screen packet out.
    void powerFromSettings_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("wall");
        QTest::addColumn<int>("open");
        QTest::addColumn<int>("linkCtrl");
        // Each planned call written as rows x cols @ baud, next to the plan's toast flag.
        QTest::addColumn<QStringList>("calls"); // rows x cols @ baud
        QTest::addColumn<bool>("toast");
        // In these rows, mode 0 plans a call at baud 0 only for a wall that is set up.
        QTest::newRow("control system, main wall set up")
            << 0 << 0 << 1 << 0 << QStringList {"2x3@0"} << false;
        QTest::newRow("control system, main wall not set up") << 0 << 0 << 0 << 0 << QStringList {} << false;
        QTest::newRow("control system, left wall set up")
            << 0 << 1 << 1 << 0 << QStringList {"4x1@0"} << false;
        // Mode 1 plans the chosen wall at 9600 even when that wall is not set up, and sets the
        // toast flag.
        QTest::newRow("processor, main wall") << 1 << 0 << 1 << 0 << QStringList {"2x3@9600"} << true;
        QTest::newRow("processor, right wall not set up")
            << 1 << 2 << 0 << 0 << QStringList {"1x5@9600"} << true;
        // Wall 3 is none of the three walls configured below, so nothing is planned.
        QTest::newRow("no such wall") << 0 << 3 << 1 << 0 << QStringList {} << false;
        // linkCtrl 1 leaves the plan as it is, but Run sends no packet.
        QTest::newRow("matrix only: planned, not sent") << 0 << 0 << 1 << 1 << QStringList {"2x3@0"} << false;
    }
    void powerFromSettings()
    {
        QFETCH(int, mode);
        QFETCH(int, wall);
        QFETCH(int, open);
        QFETCH(int, linkCtrl);
        QFETCH(QStringList, calls);
        QFETCH(bool, toast);
        CLocalConfig *cfg = CLocalConfig::Instance();
        // Every wall gets its own size, so rows x cols shows which wall a call came from. The wall
        // under test gets open and every other wall the opposite, so a call from a wrong wall
        // would show.
        const int sizes[3][2] = {{2, 3}, {4, 1}, {1, 5}};
        for (int w = 0; w < 3; ++w) {
            const auto ww = static_cast<CLocalConfig::Wall>(w);
            cfg->SetWallRow(ww, sizes[w][0]);
            cfg->SetWallCol(ww, sizes[w][1]);
            cfg->SetWallOpen(ww, w == wall ? open : 1 - open);
        }
        const Grid::PowerPlan plan = ScreenPower::PlanFor(mode, wall, *cfg);
        QStringList got;
        for (const Grid::PowerCall &c : plan.calls)
            got << QStringLiteral("%1x%2@%3").arg(c.rows).arg(c.cols).arg(c.baud);
        QCOMPARE(got, calls);
        QCOMPARE(plan.toast, toast);

        CProtocolMgr *mgr = CProtocolMgr::Instance();
        // The manager is cleared and given one on command, so every sent packet can be compared
        // with a single frame.
        mgr->ClearAll();
        mgr->SetOpenScreen(QStringLiteral("D5,11,FF,10,01,AA"));
        QList<QByteArray> sent;
        // The first sink records the bytes, the text sink ignores its message, linkCtrl comes from
        // the row and the int mapping returns its input.
        CProtocolSender sender(
            {[&sent](const QByteArray &b, quint32) { sent << b; }, [](const QString &) {}}, mgr,
            [linkCtrl] { return linkCtrl; }, [](int o) { return o; });
        ScreenPower::Run(true, plan, sender);
        // One packet for each planned call, unless linkCtrl is 1.
        QCOMPARE(sent.size(), linkCtrl == 1 ? 0 : int(calls.size()));
        for (const QByteArray &b : std::as_const(sent))
            QCOMPARE(b, QByteArray::fromHex("d511ff1001aa"));
    }
};

// No widgets here, so a GUI-less application object is enough.
QTEST_GUILESS_MAIN(TstClockRule)
#include "tst_clockrule.moc"
