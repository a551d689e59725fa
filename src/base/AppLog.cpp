/*
 * Sends every Qt message through one process-wide Writer guarded by a mutex. The handler builds a
 * key from level, category and text, folds back-to-back repeats into a count line, and holds back
 * a message already written within the repeat window. writeLine then opens or rotates the day's
 * file and appends the formatted line. Install resets the Writer, opens today's file and installs
 * the handler once; Uninstall writes the pending count and restores the previous handler. File
 * errors go to stderr through reportFailure, at most once per kFailureReportSecs.
 */
#include "base/AppLog.h"

#include "base/Clock.h"
#include "base/LogCategories.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QRegularExpression>
#include <QSysInfo>

#include <cstdio>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcApp, "wall.app", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLink, "wall.link", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUi, "wall.ui", QtInfoMsg)
Q_LOGGING_CATEGORY(lcProtocol, "wall.protocol", QtInfoMsg)
Q_LOGGING_CATEGORY(lcConfig, "wall.config", QtInfoMsg)
Q_LOGGING_CATEGORY(lcFile, "wall.file", QtInfoMsg)

namespace AppLog {

QString Timestamp(const QDateTime &when)
{
    // The offset makes lines comparable across a daylight-saving change and with logs of other
    // machines.
    const int offset = when.offsetFromUtc();
    // Turns the offset in seconds into a signed hours:minutes suffix: an offset of -12600 s is 210
    // minutes, which gives "-03:30".
    const int minutes = qAbs(offset) / 60;
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) +
           (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2").arg(QStringLiteral("%1").arg(minutes / 60, 2, 10, QLatin1Char('0')),
                                       QStringLiteral("%1").arg(minutes % 60, 2, 10, QLatin1Char('0')));
}

namespace {

// One writer for every thread; the handler runs on whichever thread logs.
struct Writer
{
    QMutex mutex;
    Options options;
    QFile file;
    QDate fileDate;
    QString lastKey; // level, category and text of the last message written
    int repeats = 0; // how many times it came again since
    QDateTime firstRepeat;
    QtMessageHandler previous = nullptr;
    bool installed = false;
    // Messages written lately, with when and how often they came back unwritten since.
    struct Recent
    {
        QDateTime written;
        int skipped = 0;
    };
    // Uses the same key as lastKey. It is cleared whole when it reaches kMaxRecent entries, so
    // after a clear a message can be written again before its window ends.
    QHash<QString, Recent> recent;
    // A log that cannot be written is said on stderr once per kFailureReportSecs, with how many
    // failures went unsaid since, not once per line.
    QDateTime lastFailureReport;
    int unreportedFailures = 0;

    QDateTime now() const { return (options.clock ? options.clock : CClock::System())->Now(); }
};

constexpr int kMaxRecent = 512;
constexpr int kFailureReportSecs = 60;

Writer &writer()
{
    // A function-local static, so the writer is built on first use by whichever thread logs first.
    static Writer w;
    return w;
}

const char *levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "critical";
    case QtFatalMsg: return "fatal";
    }
    // Reached only for a value outside the listed message types.
    return "info";
}

QString fileFor(const Options &o, const QDate &day)
{
    return o.folder + QLatin1Char('/') + o.prefix + QLatin1Char('-') +
           day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log");
}

void removeOldFiles(const Options &o, const QDate &today)
{
    // Matches both a day's file and its .1 copy; group 1 is the eight-digit day.
    static const QRegularExpression name(QStringLiteral("-(\\d{8})\\.log(\\.1)?$"));
    QDir dir(o.folder);
    for (const QString &f : dir.entryList({o.prefix + QStringLiteral("-*.log*")}, QDir::Files)) {
        const auto m = name.match(f);
        if (!m.hasMatch())
            continue;
        const QDate d = QDate::fromString(m.captured(1), QStringLiteral("yyyyMMdd"));
        // With kKeepDays at 30, a file dated 31 days before today is removed and one dated 30 days
        // before is kept; names whose digits are not a valid day are skipped.
        if (d.isValid() && d.daysTo(today) > kKeepDays)
            dir.remove(f);
    }
}

void reportFailure(Writer &w, const QString &path, const QString &why)
{
    const QDateTime now = w.now();
    // Within a minute of the last report, a failure is only counted; the count goes out with the
    // next report.
    if (w.lastFailureReport.isValid() && w.lastFailureReport.secsTo(now) < kFailureReportSecs) {
        ++w.unreportedFailures;
        return;
    }
    const QString more =
        w.unreportedFailures == 0
            ? QString()
            : QStringLiteral(" (%1 more failures in the last minute)").arg(w.unreportedFailures);
    fprintf(stderr, "log: cannot write %s: %s%s\n", qPrintable(path), qPrintable(why), qPrintable(more));
    fflush(stderr);
    w.lastFailureReport = now;
    w.unreportedFailures = 0;
}

// Opens the file of today, starting a new one when the day changed or the file is full.
void openFile(Writer &w, const QDate &today, qint64 nextBytes)
{
    // Keeps the open file only while it is today's and the next line still fits under
    // maxFileBytes.
    if (w.file.isOpen() && w.fileDate == today && w.file.size() + nextBytes <= w.options.maxFileBytes)
        return;
    w.file.close();
    const QString path = fileFor(w.options, today);
    // A missing file has size 0. A full file is moved to .1, replacing any earlier .1, so each day
    // keeps at most the current file and one full copy.
    if (QFileInfo(path).size() + nextBytes > w.options.maxFileBytes) {
        QFile::remove(path + QStringLiteral(".1"));
        QFile::rename(path, path + QStringLiteral(".1"));
    }
    // Pruning runs when the day changes, and also on the first open after Install because Install
    // clears fileDate; it does not run on every rotation.
    if (w.fileDate != today)
        removeOldFiles(w.options, today);
    w.file.setFileName(path);
    w.fileDate = today;
    // On failure the file stays closed; writeLine then skips it but still echoes to stderr, and
    // the next line tries to open it again.
    if (!w.file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        reportFailure(w, path, w.file.errorString());
}

void writeLine(Writer &w, const QByteArray &line)
{
    // Passing the line's size lets openFile rotate before the write that would cross the limit.
    openFile(w, w.now().date(), line.size());
    if (w.file.isOpen()) {
        if (w.file.write(line) != line.size() || !w.file.flush()) {
            reportFailure(w, w.file.fileName(), w.file.errorString());
            w.file.close(); // opened again with the next line, when there may be room
        }
    }
    if (w.options.echoToStderr) {
        fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
        fflush(stderr);
    }
}

QByteArray format(const QDateTime &when, const char *level, const char *category, const QString &text)
{
    // Produces lines of the form "<timestamp> info wall.link: text", encoded as UTF-8.
    return Timestamp(when).toUtf8() + ' ' + level + ' ' + category + ": " + text.toUtf8() + '\n';
}

// Writes the pending repeat count as its own info line under wall.app. It is called before any
// different message is written, so the count stays right below the line it refers to.
void flushRepeats(Writer &w)
{
    if (w.repeats == 0)
        return;
    const QString text =
        QStringLiteral("(the message above came %1 more time%2)")
            .arg(QString::number(w.repeats), w.repeats == 1 ? QString() : QStringLiteral("s"));
    writeLine(w, format(w.now(), "info", "wall.app", text));
    w.repeats = 0;
}

void handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    Writer &w = writer();
    {
        QMutexLocker lock(&w.mutex);
        const char *category = context.category ? context.category : "default";
        // The key includes the numeric level, so the same text at two levels counts as two
        // different messages.
        const QString key =
            QString::number(type) + QLatin1Char(' ') + QLatin1String(category) + QLatin1Char(' ') + text;
        const QDateTime now = w.now();
        if (key == w.lastKey) {
            // Counted, not written; the count goes out with the next other message, or once a
            // minute while the same message keeps coming.
            if (w.repeats++ == 0)
                w.firstRepeat = now;
            // The first repeat sets firstRepeat. Once 60 s have passed since then, the count is
            // written and restarted, so a message arriving every second yields about one count
            // line a minute.
            if (w.firstRepeat.secsTo(now) >= 60)
                flushRepeats(w);
        } else {
            auto seen = w.recent.find(key);
            // Fatal messages are never held back, so one is always written before abort.
            if (type != QtFatalMsg && seen != w.recent.end() &&
                seen->written.secsTo(now) < kRepeatWindowSecs) {
                ++seen->skipped;
                // What comes next is no longer "the message above".
                flushRepeats(w);
                w.lastKey.clear();
            } else {
                flushRepeats(w);
                w.lastKey = key;
                QString line = text;
                // With skipped at 2 this appends " (also came 2 more times in the 60 s before)".
                if (seen != w.recent.end() && seen->skipped > 0)
                    line += QStringLiteral(" (also came %1 more time%2 in the %3 s before)")
                                .arg(QString::number(seen->skipped),
                                     seen->skipped == 1 ? QString() : QStringLiteral("s"),
                                     QString::number(kRepeatWindowSecs));
                writeLine(w, format(now, levelName(type), category, line));
                if (w.recent.size() >= kMaxRecent)
                    w.recent.clear();
                // Resets skipped and the write time, so the window restarts from this write.
                w.recent.insert(key, {now, 0});
            }
        }
    }
    // Runs after the lock scope ends, so the mutex is released before the process aborts.
    if (type == QtFatalMsg)
        abort();
}

} // namespace

bool Install(const Options &options)
{
    Writer &w = writer();
    {
        QMutexLocker lock(&w.mutex);
        // Every piece of repeat and failure state is reset below, so a second Install starts
        // clean.
        w.options = options;
        if (w.options.prefix.isEmpty())
            w.options.prefix = QStringLiteral("console");
        QDir().mkpath(w.options.folder);
        w.file.close();
        w.fileDate = QDate();
        w.lastKey.clear();
        w.repeats = 0;
        w.recent.clear();
        w.lastFailureReport = QDateTime();
        w.unreportedFailures = 0;
        // Clearing fileDate beforehand makes openFile prune old files and open today's file
        // afresh.
        openFile(w, w.now().date(), 0);
        // Debug output stays out of the log unless asked for: Qt lets QT_LOGGING_RULES (for
        // example "default.debug=true" or "wall.link.debug=true") override this.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
        // The flag makes previous keep the handler from before the first Install, never this
        // module's own handler.
        if (!w.installed) {
            w.previous = qInstallMessageHandler(handler);
            w.installed = true;
        }
        // When the file could not be opened, the handler stays installed and messages still reach
        // stderr if echoToStderr is set.
        if (w.file.isOpen())
            return true;
    }
    return false;
}

void Uninstall()
{
    Writer &w = writer();
    QMutexLocker lock(&w.mutex);
    // The count is written first, while the file is still open.
    flushRepeats(w);
    w.file.close();
    if (w.installed) {
        qInstallMessageHandler(w.previous);
        w.installed = false;
    }
}

QString CurrentFile()
{
    Writer &w = writer();
    QMutexLocker lock(&w.mutex);
    return w.file.isOpen() ? QFileInfo(w.file).absoluteFilePath() : QString();
}

QString PlatformLine()
{
    return QStringLiteral("%1 (%2), kernel %3, Qt %4")
        .arg(QSysInfo::prettyProductName(), QSysInfo::currentCpuArchitecture(), QSysInfo::kernelVersion(),
             QString::fromLatin1(qVersion()));
}

} // namespace AppLog
