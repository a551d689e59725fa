#pragma once

#include "base/Clock.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// Runs events on the one injectable clock: one-shot events at a wall-clock instant (the weekly
// screen timer) and repeating events at a steady interval (plan polling).
//
// A one-shot event fires once, when the wall clock has reached its instant: never before, and
// on the running system within a few milliseconds after. A precise timer is armed for the exact
// time left and, when it fires, the wall clock is read again (a timer can wake early, and the
// wall clock can have moved); a coarse check once a second notices steps of the wall clock that
// no timer sees. A step forward over an event fires it at once, late, and says so in the log; a
// step back cannot fire it again, for it is gone once fired. Events are independent of each
// other: two a second apart both fire.
//
// A repeating event runs on the steady clock, so wall-clock steps do not bunch or stall it; its
// deadlines are counted from the start, not from the previous firing, so lateness never adds up.
// Ticks that a stalled process missed are dropped, not run back to back.
//
// Tests move a CManualClock and call Poll(), which looks at the clock now.
class CScheduler : public QObject
{
    Q_OBJECT
public:
    using Id = int;
    struct Firing
    {
        Id id = 0;
        QString name;
        qint64 lateMs = 0; // how long after its due time the event ran
    };
    using Action = std::function<void(const Firing &)>;

    // The clock must outlive the scheduler; null means the system's.
    explicit CScheduler(CClock *clock = nullptr, QObject *parent = nullptr);
    ~CScheduler() override;

    // The scheduler of the process on the system clock, for the console's timers.
    static CScheduler *Shared();

    CClock *Clock() const { return m_clock; }

    // Runs action once when the wall clock reaches `at`. An instant already passed fires at the
    // next look at the clock. The name is for the log.
    Id At(const QDateTime &at, const QString &name, Action action);
    // Runs action every intervalMs (at least 1) of steady time, the first one intervalMs from now.
    Id Every(qint64 intervalMs, const QString &name, Action action);
    // Forgets an event; unknown or already fired ids are ignored. Safe inside an action.
    void Cancel(Id id);
    bool IsPending(Id id) const;
    // Milliseconds until the event is due (0 when overdue), -1 when it is not pending.
    qint64 RemainingMs(Id id) const;
    int PendingCount() const { return int(m_events.size()); }

    // Looks at the clock now and runs every event that is due, the most overdue first; then
    // arms the timer for the next one.
    void Poll();
    // What the precise timer was last armed for (ms): the time left to the next event, -1 when
    // nothing is pending.
    qint64 ArmedMs() const { return m_precise.isActive() ? m_armedMs : -1; }
    // The steady time by which the scheduler will have looked at the clock again by itself:
    // the precise wake-up, or sooner the once-a-second look while a wall-clock event waits;
    // -1 when nothing is pending.
    qint64 NextLookSteadyMs() const;

    // A wall-clock step larger than this, seen between two looks, is written to the log.
    static constexpr qint64 kStepLogMs = 1000;
    // How often the wall clock is looked at between precise wake-ups.
    static constexpr int kCoarseMs = 1000;

signals:
    // After an event ran, for whoever keeps count (benchmarks, logs of the console).
    void SigFired(const CScheduler::Firing &firing);

private:
    struct Event
    {
        Id id = 0;
        QString name;
        bool wall = true;
        qint64 dueMs = 0; // wall: ms since the epoch; steady: the steady clock's ms
        qint64 intervalMs = 0;
        Action action;
    };
    qint64 overdueMs(const Event &e, qint64 wallMs, qint64 steadyMs) const;
    void arm();

    CClock *m_clock;
    QList<Event> m_events;
    Id m_nextId = 1;
    bool m_polling = false;
    qint64 m_lastOffsetMs = 0; // wall minus steady at the last look
    bool m_haveOffset = false;
    qint64 m_armedMs = -1;
    qint64 m_armedAtSteadyMs = 0;
    QTimer m_precise;
    QTimer m_coarse;
};
