/*
 * The clock subcommand reads an optional time window and builds the seven-slot week from the
 * settings. It prints the switching events in that window, then each active slot whose stored time
 * is invalid.
 */
#include "Command.h"

#include "config/LocalConfig.h"
#include "screens/ClockRule.h"

namespace wallctl {
namespace {

const QString kName = QStringLiteral("clock");

// "2026-12-16T08:00:00" or "2026-12-16 08:00:00" (or a date alone, at midnight), local time.
QDateTime parseTime(const QString &text)
{
    // Tried in this order on the trimmed text, and the first valid parse wins; the date-only form
    // gives midnight.
    for (const QString &f : {QStringLiteral("yyyy-MM-ddTHH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm:ss"),
                             QStringLiteral("yyyy-MM-ddTHH:mm"), QStringLiteral("yyyy-MM-dd")}) {
        const QDateTime t = QDateTime::fromString(text.trimmed(), f);
        if (t.isValid())
            return t;
    }
    return QDateTime();
}

int runClock(const QStringList &argsIn)
{
    QStringList args = argsIn;
    QString fromText, untilText;
    const bool hasFrom = TakeOption(args, QStringLiteral("--from"), &fromText);
    const bool hasUntil = TakeOption(args, QStringLiteral("--until"), &untilText);
    // Any argument left after both options is an error, and the first one is reported.
    if (!args.isEmpty())
        return Fail(kName, QStringLiteral("unexpected argument %1").arg(args.first()), Usage);
    const QDateTime from = hasFrom ? parseTime(fromText) : QDateTime::currentDateTime();
    if (!from.isValid())
        return Fail(kName,
                    QStringLiteral("--from \"%1\" is not an ISO time (YYYY-MM-DDThh:mm:ss)").arg(fromText),
                    Usage);
    // By default the window is seven days: from 2026-12-16 08:00 it runs to 2026-12-23 08:00.
    const QDateTime until = hasUntil ? parseTime(untilText) : from.addDays(7);
    if (!until.isValid())
        return Fail(kName,
                    QStringLiteral("--until \"%1\" is not an ISO time (YYYY-MM-DDThh:mm:ss)").arg(untilText),
                    Usage);
    // Equal times are accepted and give an empty window.
    if (until < from)
        return Fail(kName, QStringLiteral("--until lies before --from"), Usage);
    // A window of years would list thousands of lines to no purpose.
    if (from.daysTo(until) > 366)
        return Fail(kName, QStringLiteral("the window may span at most 366 days"), Usage);

    const CLocalConfig *cfg = CLocalConfig::Instance();
    Clock::Week week;
    // Slots are numbered from 1; a start value of 1 marks the slot active.
    for (int n = 1; n <= Clock::kSlots; ++n)
        week.append({cfg->GetClockStart(n) == 1, cfg->GetClockOpenTime(n), cfg->GetClockCloseTime(n)});
    for (const Clock::Event &e : Clock::Events(week, from, until))
        Out(QStringLiteral("%1 %2").arg(e.at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                        e.what == Clock::Switch::Open ? QStringLiteral("on")
                                                                      : QStringLiteral("off")));
    // Indexed by slot minus one, so slot 1 is Monday.
    static const char *const days[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                       "Friday", "Saturday", "Sunday"};
    for (const Clock::InvalidTime &bad : Clock::InvalidTimes(week))
        Out(QStringLiteral("ClockTime%1 (%2) %3 time \"%4\" is invalid: it never fires")
                .arg(QString::number(bad.slot), QLatin1String(days[bad.slot - 1]),
                     bad.what == Clock::Switch::Open ? QStringLiteral("on") : QStringLiteral("off"),
                     bad.text));
    return Ok;
}

Registrar
    reg({kName, QStringLiteral("clock [--from ISO-TIME] [--until ISO-TIME]"),
         QStringLiteral("Print the weekly screen timer's switching events in the window (default the next 7 "
                        "days), one \"YYYY-MM-DD hh:mm:ss on|off\" a line, and every active slot whose "
                        "stored time never fires."),
         runClock});

} // namespace
} // namespace wallctl
