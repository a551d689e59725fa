#pragma once

#include <QDateTime>
#include <QString>

class CClock;

// The application log: every Qt message (qCInfo(lcLink) << ... and friends) goes, with a
// timestamp (local time and its offset from UTC), level and category, to Log/console-YYYYMMDD.log in the data
// folder, and to stderr as well when that is a terminal. A new file starts each day and when the day's file
// passes kMaxFileBytes (the full one is kept as .1); files older than kKeepDays are removed. A message
// repeated back to back is written once, followed by one line with the count; one that comes back
// between others within kRepeatWindowSecs is counted, not written again. Debug messages
// are left out unless QT_LOGGING_RULES asks for them.
namespace AppLog {

constexpr qint64 kMaxFileBytes = 8 * 1024 * 1024;
constexpr int kKeepDays = 30;

struct Options
{
    QString folder; // the log folder, created if missing
    QString prefix; // file name prefix: "console" gives console-YYYYMMDD.log
    bool echoToStderr = false;
    qint64 maxFileBytes = kMaxFileBytes;
    const CClock *clock = nullptr; // the system's when null
};

// A message already written less than this long ago is not written again when it comes back
// between others (Qt warns once per widget, a start repeats what it found); it is counted and
// the count goes with its next line.
constexpr int kRepeatWindowSecs = 60;

// Installs the message handler; returns false (and logs to stderr only) when the folder
// cannot be written.
bool Install(const Options &options);
// Writes the pending repeat count and closes the file; the handler goes back to Qt's.
void Uninstall();
// "2026-03-29 02:30:00.000+02:00": the log's time stamp.
QString Timestamp(const QDateTime &when);
// Path of the file written now (empty when none is open).
QString CurrentFile();
// "wallconsole 1.3.0 on Debian GNU/Linux 12 (x86_64), Qt 6.4.2, ..." for the start line.
QString PlatformLine();

} // namespace AppLog
