#include "base/CrashHandler.h"

#include <csignal>
#include <initializer_list>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

char g_version[64] = "unknown";
char g_program[64] = "program";
char g_folder[4096] = ".";
void *g_frames[64];

// Small async-signal-safe formatting helpers: no malloc, no stdio.
void putText(int fd, const char *s)
{
    ssize_t ignored = write(fd, s, strlen(s));
    (void)ignored;
}

void putNumber(int fd, unsigned long long v, int base, int minDigits = 1)
{
    char buf[32];
    int n = 0;
    do {
        const int d = static_cast<int>(v % base);
        buf[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
        v /= base;
    } while (v && n < 30);
    while (n < minDigits && n < 30)
        buf[n++] = '0';
    char out[32];
    for (int i = 0; i < n; ++i)
        out[i] = buf[n - 1 - i];
    out[n] = '\0';
    putText(fd, out);
}

void appendDigits(char *&p, int value, int digits)
{
    for (int i = digits - 1; i >= 0; --i) {
        p[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    p += digits;
}

const char *signalName(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

void onFatalSignal(int sig, siginfo_t *info, void *)
{
    // The dump name: Dump/Dump_yyyyMMdd_HHmmss.dmp, local time.
    time_t now = time(nullptr);
    struct tm tmv;
    localtime_r(&now, &tmv);
    char path[64] = "Dump/Dump_";
    char *p = path + strlen(path);
    appendDigits(p, tmv.tm_year + 1900, 4);
    appendDigits(p, tmv.tm_mon + 1, 2);
    appendDigits(p, tmv.tm_mday, 2);
    *p++ = '_';
    appendDigits(p, tmv.tm_hour, 2);
    appendDigits(p, tmv.tm_min, 2);
    appendDigits(p, tmv.tm_sec, 2);
    strcpy(p, ".dmp");

    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    putText(STDERR_FILENO, "\n");
    putText(STDERR_FILENO, g_program);
    putText(STDERR_FILENO, ": crashed (");
    putText(STDERR_FILENO, signalName(sig));
    if (fd >= 0) {
        putText(STDERR_FILENO, "); crash report written to ");
        putText(STDERR_FILENO, g_folder);
        putText(STDERR_FILENO, "/");
        putText(STDERR_FILENO, path);
    } else {
        putText(STDERR_FILENO, "); no crash report: cannot create ");
        putText(STDERR_FILENO, g_folder);
        putText(STDERR_FILENO, "/");
        putText(STDERR_FILENO, path);
    }
    putText(STDERR_FILENO, "\n");
    if (fd >= 0) {
        putText(fd, "Crash report\nversion: ");
        putText(fd, g_version);
        putText(fd, "\nsignal: ");
        putNumber(fd, static_cast<unsigned>(sig), 10);
        putText(fd, " (");
        putText(fd, signalName(sig));
        putText(fd, ")\naddress: 0x");
        putNumber(fd, reinterpret_cast<unsigned long long>(info ? info->si_addr : nullptr), 16);
        putText(fd, "\nbacktrace:\n");
        const int depth = backtrace(g_frames, 64);
        backtrace_symbols_fd(g_frames, depth, fd);
        close(fd);
    }
    // The default action now: a core dump where the system keeps them, and the signal as the
    // cause of death for whoever waits on this process.
    signal(sig, SIG_DFL);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, sig);
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    raise(sig);
    _exit(128 + sig);
}

} // namespace

namespace CrashHandler {

void Install(const char *programName, const char *programVersion)
{
    strncpy(g_version, programVersion, sizeof(g_version) - 1);
    strncpy(g_program, programName, sizeof(g_program) - 1);
    if (!getcwd(g_folder, sizeof(g_folder)))
        strcpy(g_folder, ".");
    mkdir("Dump", 0755);
    // backtrace() loads libgcc on first use, which is not safe inside the handler: do it now.
    backtrace(g_frames, 1);

    static char altStack[64 * 1024];
    stack_t ss {};
    ss.ss_sp = altStack;
    ss.ss_size = sizeof(altStack);
    sigaltstack(&ss, nullptr);

    struct sigaction sa
    {
    };
    sa.sa_sigaction = onFatalSignal;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        sigaction(sig, &sa, nullptr);
}

void CrashForTest()
{
    volatile int *null = nullptr;
    *null = 1;
    std::abort();
}

} // namespace CrashHandler
