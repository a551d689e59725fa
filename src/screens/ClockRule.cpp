#include "screens/ClockRule.h"

#include <QTimeZone>

#include <algorithm>

namespace Clock {

namespace {

// Real seconds between ticks above which a jump of the wall clock is not taken for a change
// of zone or daylight saving but for a stopped process (a suspended machine): a time passed
// while asleep is not acted on late.
constexpr int kJumpTickSecs = 5;

const Slot *slotFor(const Week &week, const QDate &date)
{
    const int n = date.dayOfWeek();
    return n >= 1 && n <= week.size() ? &week.at(n - 1) : nullptr;
}

QTime timeOf(const Slot &s, Switch what)
{
    return what == Switch::Open ? s.open() : s.close();
}

// The instant a switching time of a date takes effect in the zone of `zoneOf`: the time itself,
// or for a time the clock skips, the instant the clock lands after the jump.
QDateTime effective(const QDate &date, const QTime &time, const QDateTime &zoneOf)
{
    QDateTime at = zoneOf;
    at.setDate(date);
    at.setTime(time);
    if (at.isValid() && at.time() == time)
        return at;
    // Walk towards the time from a few hours before, in minutes and then seconds, and take the
    // first instant past it.
    QDateTime probe = zoneOf;
    probe.setDate(date);
    probe.setTime(time.hour() >= 4 ? time.addSecs(-4 * 3600) : QTime(0, 0));
    for (int step : {60, 1}) {
        for (int i = 0; i < 6 * 3600 / step; ++i) {
            const QDateTime next = probe.addSecs(step);
            if (next.date() != date || next.time() > time) {
                if (step == 1)
                    return next;
                break;
            }
            probe = next;
        }
    }
    return at;
}

} // namespace

QTime ParseTime(const QString &text)
{
    const QString t = text.trimmed();
    QTime time = QTime::fromString(t, QStringLiteral("hh:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(t, QStringLiteral("h:mm:ss"));
    return time;
}

Rule::Rule(ClockFn clock) : m_clock(std::move(clock))
{
    if (!m_clock)
        m_clock = [] { return QDateTime::currentDateTime(); };
    for (int i = 0; i < kSlots; ++i)
        m_week.append(Slot());
}

QList<Switch> Rule::Tick()
{
    const QDateTime now = m_clock();
    const QDateTime previous = m_lastTick;
    m_lastTick = now;
    QList<Switch> out;
    if (m_fired) {
        if (qAbs(m_lastFiring.secsTo(now)) < kHoldOffSecs)
            return out;
        m_fired = false;
    }
    // A record older than a day can no longer matter.
    m_done.removeIf([&](const Done &d) { return d.date.daysTo(now.date()) > 1; });

    const Slot *slot = slotFor(m_week, now.date());
    if (!slot || !slot->active)
        return out;
    const bool jumped =
        previous.isValid() && previous.date() == now.date() && qAbs(previous.secsTo(now)) <= kJumpTickSecs;
    for (Switch what : {Switch::Open, Switch::Close}) {
        const QTime t = timeOf(*slot, what);
        if (!t.isValid() || m_done.contains(Done {now.date(), what, t}))
            continue;
        bool due = qAbs(now.time().secsTo(t)) <= kWindowSecs;
        // The wall clock jumped forward over the time between two ticks.
        if (!due && jumped && previous.time() < t.addSecs(-kWindowSecs) &&
            now.time() > t.addSecs(kWindowSecs) && previous.time() < now.time())
            due = true;
        if (!due)
            continue;
        m_fired = true;
        m_lastFiring = now;
        m_done.append(Done {now.date(), what, t});
        out.append(what);
    }
    return out;
}

QList<Event> Events(const Week &week, const QDateTime &from, const QDateTime &until)
{
    QList<Event> out;
    if (!from.isValid() || !until.isValid() || until < from)
        return out;
    // Every stored switching time in the range is a candidate; the rule itself then runs over a
    // few seconds of ticks around each, so the list holds what the timer would really do.
    QList<Event> candidates;
    for (QDate d = from.date().addDays(-1); d <= until.date().addDays(1); d = d.addDays(1)) {
        const Slot *slot = slotFor(week, d);
        if (!slot || !slot->active)
            continue;
        for (Switch what : {Switch::Open, Switch::Close}) {
            const QTime t = timeOf(*slot, what);
            if (t.isValid())
                candidates.append({effective(d, t, from), what});
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Event &a, const Event &b) { return a.at < b.at; });
    QList<QDateTime> ticks;
    for (const Event &c : std::as_const(candidates))
        for (int s = -kWindowSecs - 1; s <= kWindowSecs + 1; ++s)
            ticks.append(c.at.addSecs(s));
    std::sort(ticks.begin(), ticks.end());
    ticks.erase(std::unique(ticks.begin(), ticks.end()), ticks.end());

    QDateTime now;
    Rule rule([&now] { return now; });
    rule.SetWeek(week);
    for (const QDateTime &tick : std::as_const(ticks)) {
        now = tick;
        for (Switch what : rule.Tick()) {
            for (const Event &c : std::as_const(candidates)) {
                if (c.what == what && qAbs(c.at.secsTo(tick)) <= kWindowSecs + 1) {
                    if (c.at >= from && c.at <= until)
                        out.append(c);
                    break;
                }
            }
        }
    }
    return out;
}

std::optional<Event> Next(const Week &week, const QDateTime &from)
{
    const QList<Event> events = Events(week, from.addSecs(1), from.addDays(8));
    if (events.isEmpty())
        return std::nullopt;
    return events.first();
}

QList<InvalidTime> InvalidTimes(const Week &week)
{
    QList<InvalidTime> out;
    for (int i = 0; i < week.size(); ++i) {
        const Slot &s = week.at(i);
        if (!s.active)
            continue;
        if (!s.open().isValid())
            out.append({i + 1, Switch::Open, s.openText});
        if (!s.close().isValid())
            out.append({i + 1, Switch::Close, s.closeText});
    }
    return out;
}

} // namespace Clock
