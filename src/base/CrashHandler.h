#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Fatal-signal handler: on SIGSEGV, SIGBUS, SIGFPE, SIGILL or SIGABRT it writes
// Dump/Dump_yyyyMMdd_HHmmss.dmp in the working directory (program, version, build id, load
// address, signal and its cause, backtrace) using only async-signal-safe calls, prints the
// report's path on stderr and then raises the signal again with its default action, so the
// shell, systemd-coredump and a debugger see the real crash. Install creates Dump/ so that a
// report can always be written.
//
// The cause tells a fault in the program (with the faulting address) from a signal another
// process sent (kill -SEGV): the latter names the sender and no address. The build id and load
// address let scripts/symbolize.sh turn the backtrace into functions and lines with the
// unstripped program of the same build.
namespace CrashHandler {
// programName heads the stderr line ("wallconsole: crashed ...").
void Install(const char *programName, const char *programVersion);
// Crashes on purpose (null write), for the test of the handler.
[[noreturn]] void CrashForTest();

// The running program's GNU build id in hex, empty when it was linked without one.
QString BuildId();

// Removes the reports in dumpFolder older than keepDays before now, then all but the newest
// keepCount; returns the names removed. Only files named like a report are touched.
QStringList PruneReports(const QString &dumpFolder, const QDateTime &now, int keepDays = 30,
                         int keepCount = 20);

// The newest report that no earlier start has announced, or empty; count is how many such
// reports there are. Each is announced once: the call records the newest as announced.
struct NewReports
{
    QString newest; // absolute path
    int count = 0;
};
NewReports TakeUnannounced(const QString &dumpFolder);
} // namespace CrashHandler
