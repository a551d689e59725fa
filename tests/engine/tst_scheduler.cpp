// The scheduler and the weekly screen timer on a manual clock: nothing waits for real time.
// The clock is moved the way the running program sees it move: the precise timer's wake-up
// when that comes first, else the once-a-second look, each followed by a look at the clock.
#include "common/TempDataDir.h"
#include "engine/Scheduler.h"
#include "engine/SchedulerTicker.h"
#include "plans/PlanCore.h"
#include "plans/PlanNames.h"
#include "protocols/ProtocolMgr.h"
#include "protocols/ProtocolSender.h"
#include "screens/WeeklyTimer.h"

#include <QSignalSpy>
#include <QTimeZone>
#include <QtTest>

namespace {

const QTimeZone &berlin()
{
    static const QTimeZone zone("Europe/Berlin");
    return zone;
}

QDateTime at(const QString &text)
{
    const QDateTime t = QDateTime::fromString(text, Qt::ISODate);
    return QDateTime(t.date(), t.time(), berlin());
}

// Lets ms of steady time pass, looking at the clock whenever the scheduler's own timers would
// at the latest (lagMs later still: a busy event loop). Nothing else looks, so a step of the
// wall clock is noticed only as the running program would notice it.
void runFor(CManualClock &clock, CScheduler &sched, qint64 ms, qint64 lagMs = 0)
{
    const qint64 end = clock.MonotonicMs() + ms;
    for (int guard = 0; guard < 1000000; ++guard) {
        const qint64 look = sched.NextLookSteadyMs();
        if (look < 0 || look + lagMs > end)
            break;
        clock.Advance(qMax<qint64>(0, look + lagMs - clock.MonotonicMs()));
        sched.Poll();
    }
    clock.Advance(end - clock.MonotonicMs());
}

// A week with one active slot.
Clock::Week weekWith(int slot, const QString &open, const QString &close)
{
    Clock::Week w;
    for (int i = 1; i <= Clock::kSlots; ++i)
        w.append({i == slot, open, close});
    return w;
}

} // namespace

class TstScheduler : public QObject
{
    Q_OBJECT

private slots:
    // A one-shot event is not run a millisecond before its instant, and runs at it; the precise
    // timer is armed for exactly the time left.
    void oneShotAtItsInstant_data()
    {
        QTest::addColumn<qint64>("dueInMs");
        QTest::newRow("in 1.5 s") << qint64(1500);
        QTest::newRow("in 1 ms") << qint64(1);
        QTest::newRow("in an hour") << qint64(3600 * 1000);
    }
    void oneShotAtItsInstant()
    {
        QFETCH(qint64, dueInMs);
        CManualClock clock(at(QStringLiteral("2026-12-16T07:59:58.250")));
        CScheduler sched(&clock);
        QList<qint64> late;
        const auto id = sched.At(clock.Now().addMSecs(dueInMs), QStringLiteral("test"),
                                 [&late](const CScheduler::Firing &f) { late << f.lateMs; });
        QCOMPARE(sched.ArmedMs(), dueInMs);
        QCOMPARE(sched.RemainingMs(id), dueInMs);
        clock.Advance(dueInMs - 1);
        sched.Poll();
        QVERIFY(late.isEmpty());
        QCOMPARE(sched.ArmedMs(), qint64(1));
        clock.Advance(1);
        sched.Poll();
        QCOMPARE(late, QList<qint64> {0});
        // Once only, however often the clock is looked at afterwards.
        runFor(clock, sched, 5000);
        QCOMPARE(late.size(), 1);
        QVERIFY(!sched.IsPending(id));
        QCOMPARE(sched.ArmedMs(), qint64(-1));
    }

    // The weekly timer from start-up through the given moves of the clock: "run N" lets N
    // seconds pass, "step N" moves the wall clock alone by N seconds (an administrator, NTP).
    // Each firing is listed with the wall-clock time it ran at and its lateness in ms.
    void weeklyTimer_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("close");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("moves");
        QTest::addColumn<QStringList>("expected");

        // 2026-12-16 is a Wednesday (slot 3), 2026-03-29 and 2026-10-25 are Sundays (slot 7).
        QTest::newRow("off at 23:59:59") << 3 << "08:00:00"
                                         << "23:59:59"
                                         << "2026-12-16T23:59:00" << QStringList {"run 120"}
                                         << QStringList {"2026-12-16T23:59:59+01:00 off 0"};
        QTest::newRow("on at 00:00:00 of the next day") << 4 << "00:00:00"
                                                        << "12:00:00"
                                                        << "2026-12-16T23:59:30" << QStringList {"run 60"}
                                                        << QStringList {"2026-12-17T00:00:00+01:00 on 0"};
        QTest::newRow("start at 09:00 after an on at 00:00")
            << 3 << "00:00:00"
            << "23:00:00"
            << "2026-12-16T09:00:00" << QStringList {"run 120"} << QStringList {};
        QTest::newRow("start a second after the time")
            << 3 << "08:00:00"
            << "18:00:00"
            << "2026-12-16T08:00:01" << QStringList {"run 60"} << QStringList {};
        QTest::newRow("two events a second apart")
            << 3 << "08:00:00"
            << "08:00:01"
            << "2026-12-16T07:59:00" << QStringList {"run 120"}
            << QStringList {"2026-12-16T08:00:00+01:00 on 0", "2026-12-16T08:00:01+01:00 off 0"};
        QTest::newRow("two events five seconds apart")
            << 3 << "08:00:00"
            << "08:00:05"
            << "2026-12-16T07:59:00" << QStringList {"run 120"}
            << QStringList {"2026-12-16T08:00:00+01:00 on 0", "2026-12-16T08:00:05+01:00 off 0"};
        QTest::newRow("no firing on another weekday")
            << 4 << "08:00:00"
            << "18:00:00"
            << "2026-12-16T07:59:00" << QStringList {"run 120"} << QStringList {};
        QTest::newRow("daylight saving forward: a skipped time fires once at the jump")
            << 7 << "02:30:00"
            << "23:00:00"
            << "2026-03-29T01:59:00" << QStringList {"run 7200"}
            << QStringList {"2026-03-29T03:00:00+02:00 on 0"};
        QTest::newRow("daylight saving back: a repeated time fires the first time")
            << 7 << "02:30:00"
            << "23:00:00"
            << "2026-10-25T01:59:00" << QStringList {"run 10800"}
            << QStringList {"2026-10-25T02:30:00+02:00 on 0"};
        QTest::newRow("step forward over the time fires it once, late")
            << 3 << "08:00:00"
            << "18:00:00"
            << "2026-12-16T07:59:00" << QStringList {"run 30", "step 90", "run 60"}
            << QStringList {"2026-12-16T08:01:01+01:00 on 61000"};
        QTest::newRow("step forward over both times fires both, in order")
            << 3 << "08:00:00"
            << "08:01:00"
            << "2026-12-16T07:59:00" << QStringList {"run 30", "step 600", "run 60"}
            << QStringList {"2026-12-16T08:09:31+01:00 on 571000", "2026-12-16T08:09:31+01:00 off 511000"};
        QTest::newRow("step back after the time does not fire it again")
            << 3 << "08:00:00"
            << "18:00:00"
            << "2026-12-16T07:59:50" << QStringList {"run 20", "step -60", "run 120"}
            << QStringList {"2026-12-16T08:00:00+01:00 on 0"};
        QTest::newRow("step back before the time leaves it to fire on time")
            << 3 << "08:00:00"
            << "18:00:00"
            << "2026-12-16T07:59:00" << QStringList {"run 10", "step -90", "run 200"}
            << QStringList {"2026-12-16T08:00:00+01:00 on 0"};
    }
    void weeklyTimer()
    {
        QFETCH(int, slot);
        QFETCH(QString, open);
        QFETCH(QString, close);
        QFETCH(QString, start);
        QFETCH(QStringList, moves);
        QFETCH(QStringList, expected);
        CManualClock clock(at(start));
        CScheduler sched(&clock);
        CWeeklyTimer timer(&sched);
        QStringList fired;
        connect(&timer, &CWeeklyTimer::SigSwitch, this, [&](Clock::Switch what, qint64 lateMs) {
            fired << QStringLiteral("%1 %2 %3")
                         .arg(clock.Now().toString(Qt::ISODate),
                              what == Clock::Switch::Open ? QStringLiteral("on") : QStringLiteral("off"))
                         .arg(lateMs);
        });
        // Every firing made late by a step is written to the log.
        for (const QString &e : std::as_const(expected))
            if (e.section(QLatin1Char(' '), 2).toLongLong() > CScheduler::kStepLogMs)
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("ran .* s late")));
        timer.SetWeek(weekWith(slot, open, close));
        for (const QString &move : std::as_const(moves)) {
            const qint64 secs = move.section(QLatin1Char(' '), 1, 1).toLongLong();
            if (move.startsWith(QLatin1String("run")))
                runFor(clock, sched, secs * 1000);
            else
                clock.Set(clock.Now().addSecs(secs));
        }
        QCOMPARE(fired, expected);
    }

    // A new week taken after a step back does not bring back a time already acted on.
    void reloadAfterStepBackKeepsDone()
    {
        CManualClock clock(at(QStringLiteral("2026-12-16T07:59:50")));
        CScheduler sched(&clock);
        CWeeklyTimer timer(&sched);
        QSignalSpy fired(&timer, &CWeeklyTimer::SigSwitch);
        const Clock::Week week = weekWith(3, QStringLiteral("08:00:00"), QStringLiteral("18:00:00"));
        timer.SetWeek(week);
        runFor(clock, sched, 20000);
        QCOMPARE(fired.count(), 1);
        clock.Set(clock.Now().addSecs(-60));
        timer.SetWeek(week);
        QCOMPARE(timer.Armed()->at, at(QStringLiteral("2026-12-16T18:00:00")));
        runFor(clock, sched, 120000);
        QCOMPARE(fired.count(), 1);
    }

    // A repeating event runs on the steady clock, counted from its start: steps of the wall clock
    // neither bunch nor stall it, and a stall of the process drops ticks rather than queueing them.
    void repeating_data()
    {
        QTest::addColumn<QStringList>("moves");
        QTest::addColumn<QList<qint64>>("lates"); // one per firing
        QTest::newRow("every 3 s for 10 s") << QStringList {"run 10000"} << QList<qint64> {0, 0, 0};
        QTest::newRow("each wake-up 400 ms late: the lateness does not add up")
            << QStringList {"lag 10000 400"} << QList<qint64> {400, 400, 400};
        QTest::newRow("wall clock steps back and forward")
            << QStringList {"run 2000", "step -3600", "run 2000", "step 7200", "run 6000"}
            << QList<qint64> {0, 0, 0};
        QTest::newRow("a stall of 7.5 s gives one late tick, then the beat again")
            << QStringList {"run 1000", "stall 7500", "run 3400"} << QList<qint64> {5500, 0};
    }
    void repeating()
    {
        QFETCH(QStringList, moves);
        QFETCH(QList<qint64>, lates);
        CManualClock clock(at(QStringLiteral("2026-12-16T07:59:00")));
        CScheduler sched(&clock);
        QList<qint64> got;
        const auto id = sched.Every(3000, QStringLiteral("test"),
                                    [&got](const CScheduler::Firing &f) { got << f.lateMs; });
        for (const QString &move : std::as_const(moves)) {
            const qint64 n = move.section(QLatin1Char(' '), 1, 1).toLongLong();
            if (move.startsWith(QLatin1String("run")))
                runFor(clock, sched, n);
            else if (move.startsWith(QLatin1String("lag")))
                runFor(clock, sched, n, move.section(QLatin1Char(' '), 2, 2).toLongLong());
            else if (move.startsWith(QLatin1String("stall"))) {
                clock.Advance(n);
                sched.Poll();
            } else {
                clock.Set(clock.Now().addSecs(n));
                sched.Poll();
            }
        }
        QCOMPARE(got, lates);
        QVERIFY(sched.IsPending(id));
        sched.Cancel(id);
        runFor(clock, sched, 10000);
        QCOMPARE(got, lates);
    }

    // Plan polling's ticker on the scheduler: ticks at the interval, says when the next comes,
    // and stops.
    void tickerForPolling()
    {
        CManualClock clock(at(QStringLiteral("2026-12-16T07:59:00")));
        CScheduler sched(&clock);
        CSchedulerTicker ticker(&sched);
        QSignalSpy ticks(&ticker, &CPlanTicker::SigTick);
        QVERIFY(!ticker.IsActive());
        QCOMPARE(ticker.RemainingMs(), -1);
        ticker.Start(3000);
        QVERIFY(ticker.IsActive());
        runFor(clock, sched, 2000);
        QCOMPARE(ticks.count(), 0);
        QCOMPARE(ticker.RemainingMs(), 1000);
        runFor(clock, sched, 7000);
        QCOMPARE(ticks.count(), 3);
        ticker.Start(5000); // a restart counts from now
        runFor(clock, sched, 4999);
        QCOMPARE(ticks.count(), 3);
        runFor(clock, sched, 1);
        QCOMPARE(ticks.count(), 4);
        ticker.Stop();
        QVERIFY(!ticker.IsActive());
        runFor(clock, sched, 20000);
        QCOMPARE(ticks.count(), 4);
        QCOMPARE(sched.PendingCount(), 0);
    }

    // Plan polling on the scheduler's ticker: the first plan at once, then one every interval
    // of steady time, whatever the wall clock does; the countdown is the scheduler's.
    void planPollingOnTheScheduler()
    {
        TempDataDir data;
        QVERIFY(data.enter());
        CProtocolMgr *mgr = CProtocolMgr::Instance();
        mgr->SetScreenFactory(QStringLiteral("TEMB"));
        mgr->SetScreenExecYuan(QStringLiteral("E5,num"));
        QStringList sent;
        CProtocolSender sender(
            {[&sent](const QByteArray &b, quint32) { sent << QString::fromLatin1(b.toHex()); },
             [](const QString &) {}},
            mgr, [] { return 0; }, [](int o) { return o; });
        CPlanCore::Outlets out;
        out.sendCmd = [&sent](const QString &c) { sent << c; };
        out.sender = &sender;
        out.screenFactory = [mgr] { return mgr->GetScreenFactory(); };
        CPlanCore core(out);
        for (int slot : {2, 5})
            QCOMPARE(Plans::StoreName(Plans::ControlSystem, slot, QStringLiteral("Cam%1").arg(slot)),
                     Plans::NameError::None);

        CManualClock clock(at(QStringLiteral("2026-12-16T07:59:00")));
        CScheduler sched(&clock);
        QStringList shown;
        {
            CPlanPolling polling(Plans::ControlSystem, &core, std::make_unique<CSchedulerTicker>(&sched));
            connect(&polling, &CPlanPolling::SigPlanShown, this,
                    [&](int slot) { shown << QStringLiteral("%1@%2").arg(slot).arg(clock.MonotonicMs()); });
            QCOMPARE(polling.Start(3, {2, 5}), CPlanPolling::StartError::None);
            runFor(clock, sched, 1000);
            QCOMPARE(polling.MsToNext(), 2000);
            clock.Set(clock.Now().addSecs(-3600)); // the wall clock is set back an hour
            runFor(clock, sched, 6500);
            QCOMPARE(shown, (QStringList {"2@0", "5@3000", "2@6000"}));
            polling.Stop();
            runFor(clock, sched, 6000);
            QCOMPARE(shown.size(), 3);
        }
        QCOMPARE(sched.PendingCount(), 0);
        data.leave();
    }

    // Events are independent: cancelling one inside another's action, or adding an overdue one
    // there, is honoured in the same look at the clock.
    void actionsMayChangeTheSchedule()
    {
        CManualClock clock(at(QStringLiteral("2026-12-16T08:00:00")));
        CScheduler sched(&clock);
        QStringList ran;
        CScheduler::Id second = 0;
        sched.At(clock.Now().addSecs(1), QStringLiteral("a"), [&](const CScheduler::Firing &) {
            ran << "a";
            sched.Cancel(second);
            sched.At(clock.Now().addSecs(-5), QStringLiteral("c"),
                     [&](const CScheduler::Firing &f) { ran << QStringLiteral("c %1").arg(f.lateMs); });
        });
        second = sched.At(clock.Now().addSecs(2), QStringLiteral("b"),
                          [&](const CScheduler::Firing &) { ran << "b"; });
        runFor(clock, sched, 5000);
        QCOMPARE(ran, (QStringList {"a", "c 5000"}));
    }
};

QTEST_GUILESS_MAIN(TstScheduler)
#include "tst_scheduler.moc"
