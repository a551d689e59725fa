#pragma once

#include "engine/Scheduler.h"
#include "screens/ClockRule.h"

#include <QObject>

#include <optional>

// The weekly screen timer on the scheduler: always one event armed, the next of Clock::Events.
// When it fires, every switching time of that instant is acted on and the next one is armed.
//
// Nothing before the start fires; after a step of the wall clock forward the times passed fire
// late, in order (at most the last day's); after a step back nothing fires again until the clock
// is past the last time acted on, so no switching time fires twice.
class CWeeklyTimer : public QObject
{
    Q_OBJECT
public:
    // The scheduler must outlive the timer; null means the process's shared one.
    explicit CWeeklyTimer(CScheduler *scheduler = nullptr, QObject *parent = nullptr);
    ~CWeeklyTimer() override;

    // Takes a new week and arms its next switching time after now.
    void SetWeek(const Clock::Week &week);
    const Clock::Week &Week() const { return m_week; }
    // The switching time armed now, if any.
    std::optional<Clock::Event> Armed() const { return m_armed; }
    CScheduler *Scheduler() const { return m_scheduler; }

    // A firing late by more than this catches up at most one day of switching times.
    static constexpr qint64 kCatchUpSecs = 86400;

signals:
    // Screens to switch, in firing order; lateMs is how long after its second it ran.
    void SigSwitch(Clock::Switch what, qint64 lateMs);

private:
    void armAfter(const QDateTime &after);
    void fire(const QDateTime &at, qint64 lateMs);

    CScheduler *m_scheduler;
    CScheduler::Id m_id = 0;
    Clock::Week m_week;
    QDateTime m_done; // the last switching instant acted on
    std::optional<Clock::Event> m_armed;
};
