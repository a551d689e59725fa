#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <functional>
#include <optional>

// The weekly screen timer: one on-time and one off-time per weekday (slot 1 Monday ... 7
// Sunday). A switching time fires on the first clock tick within 2 seconds of it, today's slot
// only, and no two firings come within 10 seconds of each other.
//
// The clock is the local wall clock, whatever zone the ticks carry: after a change of time
// zone or daylight saving a switching time that the clock jumped over fires at the first tick
// after the jump, and one that the clock passes twice fires the first time only.
namespace Clock {

constexpr int kSlots = 7;
constexpr int kWindowSecs = 2;
constexpr int kHoldOffSecs = 10;

// A stored time of day, "hh:mm:ss" (a single-digit hour is read too); invalid when it does not
// parse. An invalid time never fires.
QTime ParseTime(const QString &text);

struct Slot
{
    bool active = false;
    QString openText;
    QString closeText;
    QTime open() const { return ParseTime(openText); }
    QTime close() const { return ParseTime(closeText); }
};
using Week = QList<Slot>; // kSlots entries, Monday first

enum class Switch { Open, Close };

struct Event
{
    QDateTime at; // in the zone of the clock that produced it
    Switch what = Switch::Open;
};

// The tick rule with its state between ticks. The clock is injectable; by default it is the
// system's local time.
class Rule
{
public:
    using ClockFn = std::function<QDateTime()>;
    explicit Rule(ClockFn clock = {});

    void SetWeek(const Week &week) { m_week = week; }
    const Week &week() const { return m_week; }

    // One tick: what to switch now, on before off.
    QList<Switch> Tick();
    QDateTime Now() const { return m_clock(); }

private:
    ClockFn m_clock;
    Week m_week;
    bool m_fired = false;
    QDateTime m_lastFiring;
    QDateTime m_lastTick;
    // Switching times already acted on, so a repeated hour fires once.
    struct Done
    {
        QDate date;
        Switch what;
        QTime time;
        bool operator==(const Done &o) const { return date == o.date && what == o.what && time == o.time; }
    };
    QList<Done> m_done;
};

// Every switching event from `from` to `until` (both included), in order, as the rule would
// fire them with a tick every second. Times that the clock skips are listed where the clock
// lands after the jump.
QList<Event> Events(const Week &week, const QDateTime &from, const QDateTime &until);
// The next switching event after `from` within the next eight days.
std::optional<Event> Next(const Week &week, const QDateTime &from);

// Slots that are active but hold a stored time that does not parse: "slot, open|close, text".
struct InvalidTime
{
    int slot = 0; // 1..7
    Switch what = Switch::Open;
    QString text;
};
QList<InvalidTime> InvalidTimes(const Week &week);

} // namespace Clock
