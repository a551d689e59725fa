#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <optional>

// The weekly screen timer: one on-time and one off-time per weekday (slot 1 Monday ... 7
// Sunday). Each active slot's valid times fire once on their weekday, at their second, by the
// local wall clock of the zone the caller's times carry. Events() is the one list of what
// fires: the timer schedules from it and `wallctl clock` prints it.
//
// A time the clock skips (the spring daylight-saving change) fires once, at the instant of
// the jump; a time the clock passes twice (autumn) fires the first time only.
namespace Clock {

constexpr int kSlots = 7;
// The timing dialog's title promises at least this between the two times of one day.
constexpr int kMinGapSecs = 60;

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
    QDateTime at; // in the zone of the `from` it was asked with
    Switch what = Switch::Open;
};

// The instant a stored time of a date takes effect in a zone: the time itself, the first of
// two for a repeated time, the instant of the jump for a skipped one.
QDateTime Effective(const QDate &date, const QTime &time, const QTimeZone &zone);

// Every switching event from `from` to `until` (both included, to the millisecond), in the
// order they fire: by instant, then by stored time, on before off.
QList<Event> Events(const Week &week, const QDateTime &from, const QDateTime &until);
// The first switching event after `from` (not at it) within the next eight days.
std::optional<Event> Next(const Week &week, const QDateTime &from);

// Slots that are active but hold a stored time that does not parse.
struct InvalidTime
{
    int slot = 0; // 1..7
    Switch what = Switch::Open;
    QString text;
};
QList<InvalidTime> InvalidTimes(const Week &week);

// Active slots (1..7) whose two valid times lie less than kMinGapSecs apart.
QList<int> TooClose(const Week &week);

} // namespace Clock
