#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <atomic>

// The one source of time for everything that fires on a schedule or measures a wait: the weekly
// timer, plan polling, script pauses. Production code asks CClock::System(); tests hand a
// CManualClock to the object under test and move it by hand, so a midnight, a daylight-saving
// change or a clock step is a line of test code rather than a day of waiting.
class CClock
{
public:
    virtual ~CClock() = default;
    // The local wall-clock time, in the machine's time zone.
    virtual QDateTime Now() const = 0;
    // A steady count of milliseconds that never jumps with the wall clock.
    virtual qint64 MonotonicMs() const = 0;

    // The machine's clocks; lives as long as the process.
    static CClock *System();
};

// A clock that stands still until told to move. Advance moves both the wall clock and the
// steady count; Set moves the wall clock alone, as a time-zone change, a daylight-saving change
// or an administrator's clock step does.
class CManualClock : public CClock
{
public:
    // The clock keeps the zone of start: the machine's local time, or a named zone.
    explicit CManualClock(const QDateTime &start)
        : m_wallMs(start.toMSecsSinceEpoch()), m_local(start.timeSpec() == Qt::LocalTime),
          m_zone(m_local ? QTimeZone() : start.timeZone())
    {
    }
    QDateTime Now() const override
    {
        return m_local ? QDateTime::fromMSecsSinceEpoch(m_wallMs.load())
                       : QDateTime::fromMSecsSinceEpoch(m_wallMs.load(), m_zone);
    }
    qint64 MonotonicMs() const override { return m_steadyMs.load(); }
    void Advance(qint64 ms)
    {
        m_wallMs += ms;
        m_steadyMs += ms;
    }
    void Set(const QDateTime &wall) { m_wallMs = wall.toMSecsSinceEpoch(); }

private:
    std::atomic<qint64> m_wallMs;
    std::atomic<qint64> m_steadyMs {0};
    bool m_local;
    QTimeZone m_zone;
};
