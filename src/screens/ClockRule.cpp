/*
 * Computes when a weekly on/off schedule fires. Effective() turns a date and a stored wall time
 * into one instant, settling times that a daylight-saving change repeats or skips. Events() runs
 * it over every day around a range, keeps the instants inside the range and sorts them, and Next()
 * takes the first of an eight-day window. InvalidTimes() and TooClose() check a week without any
 * zone.
 */
#include "screens/ClockRule.h"

#include <QTimeZone>

#include <algorithm>

namespace Clock {

namespace {

constexpr qint64 kDayMs = 86400 * 1000;

// dayOfWeek() gives 1 for Monday to 7 for Sunday, the slot index plus one; a weekday with no slot
// in a shorter week gives nullptr.
const Slot *slotFor(const Week &week, const QDate &date)
{
    const int n = date.dayOfWeek();
    return n >= 1 && n <= week.size() ? &week.at(n - 1) : nullptr;
}

QTime timeOf(const Slot &s, Switch what)
{
    return what == Switch::Open ? s.open() : s.close();
}

qint64 offsetMsAt(const QTimeZone &zone, qint64 utcMs)
{
    return qint64(zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(utcMs, Qt::UTC))) * 1000;
}

// An instant shown in the zone of `like`, so results read as the caller's times do.
QDateTime inZoneOf(qint64 ms, const QDateTime &like)
{
    switch (like.timeSpec()) {
    case Qt::LocalTime: return QDateTime::fromMSecsSinceEpoch(ms);
    case Qt::TimeZone: return QDateTime::fromMSecsSinceEpoch(ms, like.timeZone());
    default: return QDateTime::fromMSecsSinceEpoch(ms, like.timeSpec(), like.offsetFromUtc());
    }
}

struct Candidate
{
    qint64 ms;
    QTime time;
    Switch what;
};

} // namespace

QTime ParseTime(const QString &text)
{
    const QString t = text.trimmed();
    // "8:05:00" fails "hh:mm:ss" and is read by "h:mm:ss"; text matching neither gives an invalid
    // time.
    QTime time = QTime::fromString(t, QStringLiteral("hh:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(t, QStringLiteral("h:mm:ss"));
    return time;
}

QDateTime Effective(const QDate &date, const QTime &time, const QTimeZone &zone)
{
    // The local reading as if it were UTC; an instant i shows it when i + offset(i) == local.
    const qint64 local = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    // Offsets a day either side catch a nearby transition. In a zone going from +2 h to +1 h at
    // 01:00 UTC, a repeated 02:30 is matched by both 00:30 UTC (offset +2) and 01:30 UTC (+1), and
    // the earlier one is kept.
    const qint64 offsets[] = {offsetMsAt(zone, local - kDayMs), offsetMsAt(zone, local),
                              offsetMsAt(zone, local + kDayMs)};
    std::optional<qint64> first;
    for (qint64 o : offsets) {
        const qint64 i = local - o;
        if (i + offsetMsAt(zone, i) == local && (!first || i < *first))
            first = i;
    }
    // With +1 h before and +2 h after a jump at 01:00 UTC, 02:30 gives candidates 01:30 UTC (shows
    // 03:30) and 00:30 UTC (shows 01:30), neither equal. Searching from 02:30 − 2 h − 1 ms finds
    // the jump at 01:00 UTC. A zone without transition data falls back to the date's own offset.
    if (!first) {
        // Skipped: the clock jumps from before the time to after it at the transition.
        const qint64 widest = *std::max_element(std::begin(offsets), std::end(offsets));
        const QTimeZone::OffsetData jump =
            zone.nextTransition(QDateTime::fromMSecsSinceEpoch(local - widest - 1, Qt::UTC));
        first = jump.atUtc.isValid() ? jump.atUtc.toMSecsSinceEpoch() : local - offsets[1];
    }
    return QDateTime::fromMSecsSinceEpoch(*first, zone);
}

QList<Event> Events(const Week &week, const QDateTime &from, const QDateTime &until)
{
    QList<Event> out;
    if (!from.isValid() || !until.isValid() || until < from)
        return out;
    const QTimeZone zone = from.timeZone();
    const qint64 fromMs = from.toMSecsSinceEpoch(), untilMs = until.toMSecsSinceEpoch();
    // Days run from the day before `from` to the day after `until`, so a stored time whose instant
    // crosses midnight through the offset is still tried; only instants inside the range are kept.
    const QDate last = inZoneOf(untilMs, from).date().addDays(1);
    QList<Candidate> found;
    for (QDate d = from.date().addDays(-1); d <= last; d = d.addDays(1)) {
        const Slot *slot = slotFor(week, d);
        if (!slot || !slot->active)
            continue;
        for (Switch what : {Switch::Open, Switch::Close}) {
            const QTime t = timeOf(*slot, what);
            if (!t.isValid())
                continue;
            const qint64 ms = Effective(d, t, zone).toMSecsSinceEpoch();
            if (ms >= fromMs && ms <= untilMs)
                found.append({ms, t, what});
        }
    }
    // Two times the clock skips land on the same instant: they still fire in the day's order.
    std::stable_sort(found.begin(), found.end(), [](const Candidate &a, const Candidate &b) {
        if (a.ms != b.ms)
            return a.ms < b.ms;
        if (a.time != b.time)
            return a.time < b.time;
        return a.what == Switch::Open && b.what == Switch::Close;
    });
    for (const Candidate &c : std::as_const(found))
        out.append({inZoneOf(c.ms, from), c.what});
    return out;
}

std::optional<Event> Next(const Week &week, const QDateTime &from)
{
    // Starting 1 ms after `from` leaves out an event exactly at it; eight days cover every weekday
    // at least once, even across an offset change.
    const QList<Event> events = Events(week, from.addMSecs(1), from.addDays(8));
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
        // Inactive slots are not checked, even if their text does not parse; slot numbers count
        // Monday as 1.
        if (!s.open().isValid())
            out.append({i + 1, Switch::Open, s.openText});
        if (!s.close().isValid())
            out.append({i + 1, Switch::Close, s.closeText});
    }
    return out;
}

QList<int> TooClose(const Week &week)
{
    QList<int> out;
    for (int i = 0; i < week.size(); ++i) {
        const Slot &s = week.at(i);
        const QTime o = s.open(), c = s.close();
        // qAbs makes the order of the two times irrelevant: open 08:00:30 and close 08:00:00 are
        // 30 s apart, under kMinGapSecs, and flag the slot.
        if (s.active && o.isValid() && c.isValid() && qAbs(o.secsTo(c)) < kMinGapSecs)
            out.append(i + 1);
    }
    return out;
}

} // namespace Clock
