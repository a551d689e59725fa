/*
 * Installs a handler for fatal signals that writes a plain-text crash report into Dump/ under the
 * working directory, using fixed global buffers and direct write calls. Install fills those
 * globals (version, name, working directory, executable path, build id and load base), runs
 * backtrace once and sets up an alternate stack. On a signal, the handler writes the report, tells
 * stderr, and raises the signal again with its default action. PruneReports and TakeUnannounced
 * handle the reports later and rely on report names sorting by time. A file named "announced"
 * records the newest report already reported.
 */
#include "base/CrashHandler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <csignal>
#include <elf.h>
#include <link.h>
#include <initializer_list>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Filled in by Install; the handler only reads these.
char g_version[64] = "unknown";
char g_program[64] = "program";
char g_folder[4096] = ".";
char g_buildId[96] = "";
char g_executable[4096] = "";
unsigned long long g_loadBase = 0;
// Shared by the call in Install that runs backtrace once and by the handler.
void *g_frames[64];

// The main program's build id note and load address, read at install (not in the handler).
int findMainProgram(struct dl_phdr_info *info, size_t, void *)
{
    // The first object dl_iterate_phdr reports is the program itself.
    g_loadBase = info->dlpi_addr;
    // Walks the PT_NOTE segments. Each note is a header, a name and a descriptor, the last two
    // padded to 4 bytes: a 4-byte name takes 4 bytes, a 20-byte id takes 20, and a 5-byte
    // descriptor would take 8.
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr) &ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE)
            continue;
        const char *note = reinterpret_cast<const char *>(info->dlpi_addr + ph.p_vaddr);
        const char *end = note + ph.p_memsz;
        while (note + sizeof(ElfW(Nhdr)) <= end) {
            const auto *nh = reinterpret_cast<const ElfW(Nhdr) *>(note);
            const char *name = note + sizeof(ElfW(Nhdr));
            const char *desc = name + ((nh->n_namesz + 3) & ~3u);
            const char *next = desc + ((nh->n_descsz + 3) & ~3u);
            // Stops at a note that would run past its segment.
            if (next > end)
                break;
            if (nh->n_type == NT_GNU_BUILD_ID && nh->n_namesz == 4 && memcmp(name, "GNU", 4) == 0) {
                static const char hex[] = "0123456789abcdef";
                size_t n = 0;
                // Each byte becomes two hex digits. The limit n + 2 < 96 stops at 94 digits, 47
                // bytes, leaving room for the terminator.
                for (unsigned k = 0; k < nh->n_descsz && n + 2 < sizeof(g_buildId); ++k) {
                    const auto b = static_cast<unsigned char>(desc[k]);
                    g_buildId[n++] = hex[b >> 4];
                    g_buildId[n++] = hex[b & 15];
                }
                g_buildId[n] = '\0';
                return 1;
            }
            note = next;
        }
    }
    // Returning 1 ends the iteration after the first object, whether or not a build id was found.
    return 1;
}

// Small async-signal-safe formatting helpers: no malloc, no stdio.
void putText(int fd, const char *s)
{
    ssize_t ignored = write(fd, s, strlen(s));
    (void)ignored;
}

// Builds digits least significant first, pads with zeros up to minDigits, then reverses them: 255
// in base 16 gives "ff". At most 30 digits are produced.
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

// Writes exactly digits places, right to left, and advances p past them: value 7 with 2 digits
// gives "07".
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
    // "Dump/Dump_", 8 date digits, "_", 6 time digits and ".dmp" make 29 characters, well within
    // the 64-byte buffer.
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

    // The path is relative to the current working directory, which Install recorded in g_folder
    // for the messages below. When the file cannot be created, only stderr hears of the crash.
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
        putText(fd, "\nprogram: ");
        putText(fd, g_program);
        putText(fd, "\nexecutable: ");
        putText(fd, g_executable);
        putText(fd, "\nbuild id: ");
        putText(fd, g_buildId[0] ? g_buildId : "none");
        putText(fd, "\nload address: 0x");
        putNumber(fd, g_loadBase, 16);
        putText(fd, "\nsignal: ");
        putNumber(fd, static_cast<unsigned>(sig), 10);
        putText(fd, " (");
        putText(fd, signalName(sig));
        // A positive code is the kernel's report of a fault in this program; zero or less is
        // a signal somebody sent (kill, raise, abort), which has no faulting address.
        if (info && info->si_code <= 0) {
            if (info->si_pid == getpid()) {
                putText(fd, ")\nsent by: this process itself (abort or raise)");
            } else {
                putText(fd, ")\nsent by: process ");
                putNumber(fd, static_cast<unsigned long long>(info->si_pid), 10);
                putText(fd, " of user ");
                putNumber(fd, static_cast<unsigned long long>(info->si_uid), 10);
                putText(fd, " (kill); not a fault of this program");
            }
        } else {
            putText(fd, ")\naddress: 0x");
            // A null info prints address 0.
            putNumber(fd, reinterpret_cast<unsigned long long>(info ? info->si_addr : nullptr), 16);
        }
        putText(fd, "\nbacktrace:\n");
        // Records at most 64 frames; backtrace_symbols_fd writes the symbols straight to the file
        // descriptor.
        const int depth = backtrace(g_frames, 64);
        backtrace_symbols_fd(g_frames, depth, fd);
        close(fd);
    }
    // The default action now: a core dump where the system keeps them, and the signal as the
    // cause of death for whoever waits on this process.
    signal(sig, SIG_DFL);
    // The signal is blocked while its own handler runs; unblocking it lets raise deliver it at
    // once with the default action.
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, sig);
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    raise(sig);
    // Reached only if the raised signal does not end the process. 128 plus the signal number, 139
    // for SIGSEGV on Linux, is the shell's code for death by that signal.
    _exit(128 + sig);
}

} // namespace

namespace CrashHandler {

void Install(const char *programName, const char *programVersion)
{
    // strncpy writes at most 63 characters, so the last byte of each buffer stays the terminating
    // zero; longer names are cut.
    strncpy(g_version, programVersion, sizeof(g_version) - 1);
    strncpy(g_program, programName, sizeof(g_program) - 1);
    // On failure the folder printed in reports is ".".
    if (!getcwd(g_folder, sizeof(g_folder)))
        strcpy(g_folder, ".");
    // Dump is created relative to the current directory at install, the same directory the handler
    // writes into as long as it is not changed later.
    mkdir("Dump", 0755);
    const ssize_t n = readlink("/proc/self/exe", g_executable, sizeof(g_executable) - 1);
    // readlink does not terminate the string, and -1 on failure leaves it empty.
    g_executable[n > 0 ? n : 0] = '\0';
    dl_iterate_phdr(findMainProgram, nullptr);
    // backtrace() loads libgcc on first use, which is not safe inside the handler: do it now.
    backtrace(g_frames, 1);

    // The alternate stack lets the handler run even when a SIGSEGV comes from an exhausted thread
    // stack.
    static char altStack[64 * 1024];
    stack_t ss {};
    ss.ss_sp = altStack;
    ss.ss_size = sizeof(altStack);
    sigaltstack(&ss, nullptr);

    struct sigaction sa
    {
    };
    sa.sa_sigaction = onFatalSignal;
    // SA_RESETHAND restores the default action on entry, so a second fault inside the handler ends
    // the process instead of recursing.
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        sigaction(sig, &sa, nullptr);
}

QString BuildId()
{
    // Reads the note on demand when Install has not run or found none.
    if (!g_buildId[0])
        dl_iterate_phdr(findMainProgram, nullptr);
    return QString::fromLatin1(g_buildId);
}

namespace {
const QRegularExpression &reportName()
{
    static const QRegularExpression re(QStringLiteral("^Dump_\\d{8}_\\d{6}\\.dmp$"));
    return re;
}

// Report names hold their time, so the name order is the time order.
QStringList reportsNewestFirst(const QDir &dir)
{
    QStringList names;
    for (const QString &name : dir.entryList(QDir::Files))
        if (reportName().match(name).hasMatch())
            names << name;
    // The digits have fixed width, so descending string order is newest first.
    std::sort(names.begin(), names.end(), std::greater<QString>());
    return names;
}

constexpr char kAnnounced[] = "announced";
} // namespace

// Walks reports newest first by name and keeps one only while fewer than keepCount are kept and
// its modification time is no older than keepDays. With keepCount 20, the 21st newest is removed
// even when recent. Only names whose removal succeeded are returned.
QStringList PruneReports(const QString &dumpFolder, const QDateTime &now, int keepDays, int keepCount)
{
    QDir dir(dumpFolder);
    QStringList removed;
    const QDateTime limit = now.addDays(-keepDays);
    int kept = 0;
    for (const QString &name : reportsNewestFirst(dir)) {
        const QDateTime when = QFileInfo(dir.filePath(name)).lastModified();
        if (kept < keepCount && when >= limit) {
            ++kept;
            continue;
        }
        if (dir.remove(name))
            removed << name;
    }
    return removed;
}

NewReports TakeUnannounced(const QString &dumpFolder)
{
    QDir dir(dumpFolder);
    QFile mark(dir.filePath(QLatin1String(kAnnounced)));
    QString last;
    if (mark.open(QIODevice::ReadOnly))
        last = QString::fromUtf8(mark.read(64)).trimmed();
    mark.close();
    NewReports out;
    for (const QString &name : reportsNewestFirst(dir)) {
        // Names compare in time order, so the scan stops at the first report already announced.
        if (name <= last)
            break;
        if (out.newest.isEmpty())
            out.newest = dir.absoluteFilePath(name);
        ++out.count;
    }
    // The mark is rewritten only when something is new, and holds the bare file name, not the
    // path.
    if (out.count > 0 && mark.open(QIODevice::WriteOnly | QIODevice::Truncate))
        mark.write(QFileInfo(out.newest).fileName().toUtf8() + '\n');
    return out;
}

void CrashForTest()
{
    // The write through volatile cannot be optimised away; abort follows in case the write does
    // not crash.
    volatile int *null = nullptr;
    *null = 1;
    std::abort();
}

} // namespace CrashHandler
