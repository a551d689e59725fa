#pragma once

// Fatal-signal handler: on SIGSEGV, SIGBUS, SIGFPE, SIGILL or SIGABRT it writes
// Dump/Dump_yyyyMMdd_HHmmss.dmp in the working directory (signal, faulting address, backtrace,
// program version) using only async-signal-safe calls, writes nothing when Dump/ is missing,
// and ends the process with exit code 1.
namespace CrashHandler {
void Install(const char *programVersion);
// Crashes on purpose (null write), for the test of the handler.
[[noreturn]] void CrashForTest();
} // namespace CrashHandler
