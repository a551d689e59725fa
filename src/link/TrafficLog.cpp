/*
 * Writes the link's traffic and notes as timestamped lines, either to one fixed file or to a
 * dated, size-limited and pruned set of files. Write and Note build a line with FormatLine and
 * pass it to append, which under the lock asks ensureFile for a file with room; opening a new
 * rotating file then calls prune. A non-empty m_fixedPath, set by SingleFile, selects the
 * single-file mode.
 */
#include "link/TrafficLog.h"

#include "base/SafeText.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

QString baseName(const QDate &day, int part)
{
    // Part 0 has no suffix; part 2 is named traffic-<date>-2.log.
    const QString date = day.toString(QStringLiteral("yyyyMMdd"));
    return part == 0 ? QStringLiteral("traffic-%1.log").arg(date)
                     : QStringLiteral("traffic-%1-%2.log").arg(date, QString::number(part));
}

const char *directionMark(CTrafficLog::Direction dir)
{
    switch (dir) {
    case CTrafficLog::Direction::Sent: return "TX";
    case CTrafficLog::Direction::Received: return "RX";
    case CTrafficLog::Direction::Note: return "--";
    }
    return "--";
}

} // namespace

CTrafficLog *CTrafficLog::Rotating(const QString &folder, qint64 maxFileBytes, int maxFiles)
{
    auto *log = new CTrafficLog;
    log->m_folder = folder;
    // Limits are clamped to at least 1024 bytes per file and one file.
    log->m_maxBytes = qMax<qint64>(1024, maxFileBytes);
    log->m_maxFiles = qMax(1, maxFiles);
    return log;
}

CTrafficLog *CTrafficLog::SingleFile(const QString &path)
{
    auto *log = new CTrafficLog;
    log->m_fixedPath = path;
    return log;
}

CTrafficLog::~CTrafficLog() = default;

QString CTrafficLog::Render(const QByteArray &bytes)
{
    const bool text = std::all_of(bytes.cbegin(), bytes.cend(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x20 && u < 0x7f;
    });
    // An empty chunk fails this test and comes out as "[hex] " with nothing after it; example:
    // bytes 01 02 give "[hex] 01 02".
    if (text && !bytes.isEmpty())
        return QString::fromLatin1(bytes);
    return QStringLiteral("[hex] ") + QString::fromLatin1(bytes.toHex(' '));
}

QString CTrafficLog::FormatLine(Direction dir, const QByteArray &bytes, const QDateTime &when)
{
    QString body;
    if (dir == Direction::Note) {
        body = SafeText::Escape(bytes, kMaxChunkShown);
    } else {
        body = Render(bytes.left(kMaxChunkShown));
        // Example: a 300-byte chunk shows its first 256 bytes followed by " ... (44 bytes left
        // out)".
        if (bytes.size() > kMaxChunkShown)
            body += QStringLiteral(" ... (%1 bytes left out)").arg(bytes.size() - kMaxChunkShown);
    }
    return QStringLiteral("%1 %2 %3")
        .arg(when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")), QLatin1String(directionMark(dir)),
             body);
}

bool CTrafficLog::Write(Direction dir, const QByteArray &bytes, const QDateTime &when)
{
    return append(FormatLine(dir, bytes, when), when.date());
}

bool CTrafficLog::Note(const QString &text, const QDateTime &when)
{
    return Write(Direction::Note, text.toUtf8(), when);
}

QString CTrafficLog::Error() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_error;
}

QString CTrafficLog::CurrentFile() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_file.fileName();
}

bool CTrafficLog::append(const QString &line, const QDate &day)
{
    // The line is encoded before taking the lock, and its byte size is what ensureFile weighs
    // against the limit.
    const QByteArray bytes = line.toUtf8() + '\n';
    std::lock_guard<std::mutex> lock(m_lock);
    if (!ensureFile(day, bytes.size()))
        return false;
    if (m_file.write(bytes) != bytes.size() || !m_file.flush()) {
        m_error = m_file.errorString();
        // Closing after a failed write makes the next append go through ensureFile's reopening
        // path instead of writing to a broken file.
        m_file.close();
        return false;
    }
    return true;
}

bool CTrafficLog::ensureFile(const QDate &day, qint64 incoming)
{
    if (!m_fixedPath.isEmpty()) {
        // The fixed file is opened once and is never rotated or pruned.
        if (m_file.isOpen())
            return true;
        m_file.setFileName(m_fixedPath);
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            m_error = QStringLiteral("%1: %2").arg(m_fixedPath, m_file.errorString());
            return false;
        }
        return true;
    }
    const bool sameDay = m_file.isOpen() && day == m_day;
    // Example: with a 1024-byte limit, a 1000-byte file and a 50-byte line, 1050 exceeds the limit
    // and a further part is sought.
    if (sameDay && m_file.size() + incoming <= m_maxBytes)
        return true;
    QDir dir(m_folder);
    if (!dir.exists() && !QDir().mkpath(m_folder)) {
        m_error = QStringLiteral("cannot create %1").arg(m_folder);
        return false;
    }
    m_file.close();
    if (!sameDay) {
        // A new day (or the first write): continue the day's newest part when there is room.
        m_day = day;
        m_part = 0;
        // Finds the highest consecutive numbered part; a gap in the numbers stops the search.
        while (QFileInfo::exists(dir.filePath(baseName(day, m_part + 1))))
            ++m_part;
    }
    for (;;) {
        const QString path = dir.filePath(baseName(m_day, m_part));
        const QFileInfo info(path);
        // An empty file is always taken, so a line larger than the limit still gets a file.
        if (!info.exists() || info.size() + incoming <= m_maxBytes || info.size() == 0)
            break;
        ++m_part;
    }
    m_file.setFileName(dir.filePath(baseName(m_day, m_part)));
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        m_error = QStringLiteral("%1: %2").arg(m_file.fileName(), m_file.errorString());
        return false;
    }
    prune();
    return true;
}

void CTrafficLog::prune()
{
    QDir dir(m_folder);
    struct Part
    {
        QString path;
        QString date;
        int part;
    };
    QList<Part> parts;
    const QStringList names = dir.entryList({QStringLiteral("traffic-*.log")}, QDir::Files);
    for (const QString &name : names) {
        // traffic-YYYYMMDD.log or traffic-YYYYMMDD-N.log; anything else is not ours.
        const QString stem = name.mid(8, name.size() - 12);
        const QString date = stem.left(8);
        bool ok = date.size() == 8;
        date.toInt(&ok);
        int part = 0;
        if (ok && stem.size() > 8)
            part = stem.mid(9).toInt(&ok);
        if (ok && (stem.size() == 8 || stem.at(8) == QLatin1Char('-')))
            parts.append({dir.filePath(name), date, part});
    }
    std::sort(parts.begin(), parts.end(), [](const Part &a, const Part &b) {
        // Dates compare as text, which orders them correctly because they are fixed-width digits.
        return a.date != b.date ? a.date < b.date : a.part < b.part;
    });
    // Oldest first; the file in use is never removed.
    const QString current = QFileInfo(m_file.fileName()).absoluteFilePath();
    int excess = parts.size() - m_maxFiles;
    for (const Part &p : parts) {
        if (excess <= 0)
            break;
        if (QFileInfo(p.path).absoluteFilePath() == current)
            continue;
        // A file that cannot be removed does not count, so the next oldest is tried.
        if (QFile::remove(p.path))
            --excess;
    }
}
