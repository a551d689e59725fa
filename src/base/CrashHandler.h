#pragma once

// Fatal-signal handler: on SIGSEGV, SIGBUS, SIGFPE, SIGILL or SIGABRT it writes
// Dump/Dump_yyyyMMdd_HHmmss.dmp in the working directory (signal, faulting address, backtrace,
// program version) using only async-signal-safe calls, prints the report's path on stderr and
// then raises the signal again with its default action, so the shell, systemd-coredump and a
// debugger see the real crash. Install creates Dump/ so that a report can always be written.
namespace CrashHandler {
// programName heads the stderr line ("wallconsole: crashed ...").
void Install(const char *programName, const char *programVersion);
// Crashes on purpose (null write), for the test of the handler.
[[noreturn]] void CrashForTest();
} // namespace CrashHandler
