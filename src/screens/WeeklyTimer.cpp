/*
 * Runs a weekly schedule of screen on/off switch times, keeping at most one scheduler call armed
 * for the next time after a given instant. When that call fires, fire() records the time as done,
 * emits SigSwitch for every event at that instant and arms the next one. SetWeek replaces the
 * schedule and re-arms. m_id holds the pending call and is 0 when there is none; each re-arm
 * cancels the pending call first.
 */
#include "screens/WeeklyTimer.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWeeklyTimer, "wall.schedule.weekly")

CWeeklyTimer::CWeeklyTimer(CScheduler *scheduler, QObject *parent)
    : QObject(parent), m_scheduler(scheduler ? scheduler : CScheduler::Shared())
{
    // The week starts with kSlots default slots.
    for (int i = 0; i < Clock::kSlots; ++i)
        m_week.append(Clock::Slot());
}

CWeeklyTimer::~CWeeklyTimer()
{
    if (m_id != 0)
        m_scheduler->Cancel(m_id);
}

void CWeeklyTimer::SetWeek(const Clock::Week &week)
{
    m_week = week;
    const QDateTime now = m_scheduler->Clock()->Now();
    // After a step back the times up to the last one acted on stay done.
    armAfter(m_done.isValid() && m_done > now ? m_done : now);
}

void CWeeklyTimer::armAfter(const QDateTime &after)
{
    if (m_id != 0)
        m_scheduler->Cancel(m_id);
    m_id = 0;
    m_armed = Clock::Next(m_week, after);
    if (!m_armed)
        return;
    const QDateTime at = m_armed->at;
    const QString name = m_armed->what == Clock::Switch::Open ? QStringLiteral("weekly timer: screens on")
                                                              : QStringLiteral("weekly timer: screens off");
    m_id = m_scheduler->At(at, name, [this, at](const CScheduler::Firing &f) {
        // Cleared before fire() so that the re-arm inside it does not cancel a call that has
        // already run.
        m_id = 0;
        fire(at, f.lateMs);
    });
}

void CWeeklyTimer::fire(const QDateTime &at, qint64 lateMs)
{
    m_done = at;
    // The range runs from at to at, so every slot set to that same instant switches in this one
    // firing.
    const QList<Clock::Event> due = Clock::Events(m_week, at, at);
    for (const Clock::Event &e : due) {
        qCInfo(lcWeeklyTimer).noquote()
            << QStringLiteral("screens %1 for %2, %3 ms after it")
                   .arg(e.what == Clock::Switch::Open ? QStringLiteral("on") : QStringLiteral("off"),
                        at.toString(Qt::ISODate), QString::number(lateMs));
        emit SigSwitch(e.what, lateMs);
    }
    QDateTime after = at;
    const QDateTime now = m_scheduler->Clock()->Now();
    // When the firing comes more than kCatchUpSecs after its time, the search for the next time
    // starts kCatchUpSecs before now, and switch times older than that are dropped.
    if (at.secsTo(now) > kCatchUpSecs) {
        after = now.addSecs(-kCatchUpSecs);
        qCWarning(lcWeeklyTimer).noquote()
            << QStringLiteral("the clock moved on by %1 s: switching times before %2 are left out")
                   .arg(QString::number(at.secsTo(now)), after.toString(Qt::ISODate));
    }
    armAfter(after);
}
