// The weekly screen timer, driven by an injected clock.
#include "protocols/ProtocolMgr.h"
#include "protocols/ProtocolSender.h"
#include "screens/ClockRule.h"
#include "screens/ScreenPower.h"

#include <QTimeZone>
#include <QtTest>

using namespace Clock;

namespace {

Week weekWith(int slot, const QString &open, const QString &close)
{
    Week w;
    for (int i = 1; i <= kSlots; ++i)
        w.append({i == slot, open, close});
    return w;
}

struct Firing
{
    QDateTime at;
    Switch what;
};

// Ticks once a second from `start` for `seconds` seconds of real time.
QList<Firing> run(const Week &week, const QDateTime &start, int seconds)
{
    QDateTime now = start;
    Rule rule([&now] { return now; });
    rule.SetWeek(week);
    QList<Firing> out;
    for (int i = 0; i <= seconds; ++i) {
        now = start.addSecs(i);
        for (Switch s : rule.Tick())
            out.append({now, s});
    }
    return out;
}

QDateTime local(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

QDateTime berlin(const char *text)
{
    QDateTime t = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
    return QDateTime(t.date(), t.time(), QTimeZone("Europe/Berlin"));
}

} // namespace

class TstClockRule : public QObject
{
    Q_OBJECT

private slots:
    void parsesStoredTimes()
    {
        QCOMPARE(ParseTime(QStringLiteral("08:00:00")), QTime(8, 0));
        QCOMPARE(ParseTime(QStringLiteral("8:00:00")), QTime(8, 0)); // the settings' default form
        QVERIFY(!ParseTime(QStringLiteral("25:00:00")).isValid());
        QVERIFY(!ParseTime(QString()).isValid());
        QVERIFY(!ParseTime(QStringLiteral("eight")).isValid());
    }

    // 2026-12-16 is a Wednesday (slot 3).
    void wednesdayFiresOnceInItsWindow()
    {
        const Week week = weekWith(3, QStringLiteral("08:00:00"), QStringLiteral("18:00:00"));
        const QList<Firing> wed = run(week, local("2026-12-16T07:59:30"), 60);
        QCOMPARE(wed.size(), 1);
        QCOMPARE(wed.first().what, Switch::Open);
        QVERIFY(wed.first().at >= local("2026-12-16T07:59:58") &&
                wed.first().at <= local("2026-12-16T08:00:02"));
        QVERIFY(run(week, local("2026-12-17T07:59:30"), 60).isEmpty());
        // A tick that only lands at 08:00:02 still fires; one at 08:00:03 is too late.
        QCOMPARE(run(week, local("2026-12-16T08:00:02"), 0).size(), 1);
        QVERIFY(run(week, local("2026-12-16T08:00:03"), 0).isEmpty());
    }

    void holdOff_data()
    {
        QTest::addColumn<QString>("close");
        QTest::addColumn<bool>("closeFires");
        QTest::newRow("off 5 s after on is held off") << "08:00:05" << false;
        QTest::newRow("off 12 s after on fires") << "08:00:12" << true;
        QTest::newRow("off at the on-time fires on the same tick, after on") << "08:00:00" << true;
    }

    void holdOff()
    {
        QFETCH(QString, close);
        QFETCH(bool, closeFires);
        const QList<Firing> f =
            run(weekWith(3, QStringLiteral("08:00:00"), close), local("2026-12-16T07:59:30"), 60);
        QCOMPARE(f.size(), closeFires ? 2 : 1);
        QCOMPARE(f.first().what, Switch::Open);
        if (closeFires)
            QCOMPARE(f.last().what, Switch::Close);
    }

    // A stored time that does not parse never fires: not at midnight, not ever.
    void invalidNeverFires()
    {
        const Week week = weekWith(3, QStringLiteral("25:61:00"), QString());
        QVERIFY(run(week, local("2026-12-15T23:59:00"), 24 * 3600 + 120).isEmpty());
        const QList<InvalidTime> bad = InvalidTimes(week);
        QCOMPARE(bad.size(), 2);
        QCOMPARE(bad.first().slot, 3);
        QCOMPARE(bad.first().text, QStringLiteral("25:61:00"));
        QVERIFY(Events(week, local("2026-12-14T00:00:00"), local("2026-12-21T00:00:00")).isEmpty());
    }

    // Spring: in Berlin 2026-03-29 (a Sunday) the clock jumps from 02:00 to 03:00. A 02:30
    // switching time fires once, on the first tick after the jump.
    void daylightSavingSkipsTheTime()
    {
        const Week week = weekWith(7, QStringLiteral("02:30:00"), QStringLiteral("23:00:00"));
        const QList<Firing> f = run(week, berlin("2026-03-29T01:59:00"), 3600);
        QCOMPARE(f.size(), 1);
        QCOMPARE(f.first().what, Switch::Open);
        QCOMPARE(f.first().at.time(), QTime(3, 0));
        const QList<Event> listed =
            Events(week, berlin("2026-03-29T00:00:00"), berlin("2026-03-29T12:00:00"));
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.first().at.time(), QTime(3, 0));
    }

    // Autumn: on 2026-10-25 the clock passes 02:00-03:00 twice. 02:30 fires the first time only.
    void daylightSavingRepeatsTheTime()
    {
        const Week week = weekWith(7, QStringLiteral("02:30:00"), QStringLiteral("23:00:00"));
        const QList<Firing> f = run(week, berlin("2026-10-25T01:59:00"), 3 * 3600);
        QCOMPARE(f.size(), 1);
        QCOMPARE(f.first().at.offsetFromUtc(), 7200);
        QCOMPARE(Events(week, berlin("2026-10-25T00:00:00"), berlin("2026-10-25T12:00:00")).size(), 1);
    }

    // A change of time zone while running moves the wall clock forward over the time.
    void zoneChangeJumpsOverTheTime()
    {
        const Week week = weekWith(3, QStringLiteral("10:00:00"), QStringLiteral("23:00:00"));
        QDateTime now = berlin("2026-12-16T08:00:00");
        Rule rule([&now] { return now; });
        rule.SetWeek(week);
        QVERIFY(rule.Tick().isEmpty());
        // One second later the machine is set to Moscow time: 10:00:01 there.
        now = now.addSecs(1).toTimeZone(QTimeZone("Europe/Moscow"));
        QCOMPARE(now.time(), QTime(10, 0, 1));
        QCOMPARE(rule.Tick(), QList<Switch> {Switch::Open});
        now = now.addSecs(1);
        QVERIFY(rule.Tick().isEmpty());
    }

    void eventsAndNext()
    {
        Week week = weekWith(3, QStringLiteral("08:00:00"), QStringLiteral("18:00:00"));
        week[4] = {true, QStringLiteral("09:30:00"), QStringLiteral("17:00:00")}; // Friday
        const QList<Event> e = Events(week, local("2026-12-14T00:00:00"), local("2026-12-21T00:00:00"));
        QCOMPARE(e.size(), 4);
        QCOMPARE(e[0].at, local("2026-12-16T08:00:00"));
        QCOMPARE(e[1].what, Switch::Close);
        QCOMPARE(e[2].at, local("2026-12-18T09:30:00"));
        const auto next = Next(week, local("2026-12-16T12:00:00"));
        QVERIFY(next);
        QCOMPARE(next->at, local("2026-12-16T18:00:00"));
        QCOMPARE(next->what, Switch::Close);
        QVERIFY(!Next(weekWith(0, QString(), QString()), local("2026-12-16T12:00:00")));
    }

    // LinkCtrl/Ctrl 1 (matrix only): the timer fires, but no screen packet is queued.
    void linkCtrlMatrixOnlySendsNothing()
    {
        CProtocolMgr *mgr = CProtocolMgr::Instance();
        mgr->ClearAll();
        mgr->SetOpenScreen(QStringLiteral("D5,11,FF,10,01,AA"));
        const QList<Firing> f = run(weekWith(3, QStringLiteral("08:00:00"), QStringLiteral("18:00:00")),
                                    local("2026-12-16T07:59:57"), 3);
        QCOMPARE(f.size(), 1);
        const Grid::PowerPlan plan = Grid::ScreenPowerPlan(0, true, 2, 2, 2, 2);
        for (int ctrl : {1, 0}) {
            QList<QByteArray> sent;
            CProtocolSender sender(
                {[&sent](const QByteArray &b, quint32) { sent << b; }, [](const QString &) {}}, mgr,
                [ctrl] { return ctrl; }, [](int o) { return o; });
            ScreenPower::Run(f.first().what == Switch::Open, plan, sender);
            if (ctrl == 1)
                QVERIFY(sent.isEmpty());
            else
                QCOMPARE(sent, QList<QByteArray> {QByteArray::fromHex("d511ff1001aa")});
        }
    }
};

QTEST_GUILESS_MAIN(TstClockRule)
#include "tst_clockrule.moc"
