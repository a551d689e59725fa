#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

#include <mutex>

// A record of every byte the link sends and receives, in the form an engineer reads: one line
// per chunk with a millisecond timestamp and the direction, processor text as text and
// anything else as hex. Link state changes and dropped items go in the same file so a trace
// reads in order. Safe to call from any thread.
//
// Rotating mode (the console): files Log/traffic-YYYYMMDD.log in the data folder, a further
// traffic-YYYYMMDD-N.log once a file reaches the size limit, and the oldest files removed so
// at most kMaxFiles remain. Single-file mode (wallctl send --log FILE): appends to one file.
class CTrafficLog
{
public:
    enum class Direction { Sent, Received, Note };

    static constexpr qint64 kMaxFileBytes = 10 * 1024 * 1024;
    static constexpr int kMaxFiles = 10;
    // A chunk longer than this is written cut, with the count of bytes left out, so a flood
    // of noise does not rotate away the hours of traffic before it.
    static constexpr int kMaxChunkShown = 256;

    // Rotating log in folder (created when missing).
    static CTrafficLog *Rotating(const QString &folder, qint64 maxFileBytes = kMaxFileBytes,
                                 int maxFiles = kMaxFiles);
    // One file, appended to.
    static CTrafficLog *SingleFile(const QString &path);

    ~CTrafficLog();
    CTrafficLog(const CTrafficLog &) = delete;
    CTrafficLog &operator=(const CTrafficLog &) = delete;

    // Writes one line; false when the file cannot be written (Error() says why).
    bool Write(Direction dir, const QByteArray &bytes, const QDateTime &when = QDateTime::currentDateTime());
    bool Note(const QString &text, const QDateTime &when = QDateTime::currentDateTime());
    QString Error() const;
    // The file written last (for tests and the README's example).
    QString CurrentFile() const;

    // The line Write puts in the file, without its line end; a note is shown escaped.
    static QString FormatLine(Direction dir, const QByteArray &bytes, const QDateTime &when);
    // Processor text (printable ASCII) as it is, anything else as space-separated hex.
    static QString Render(const QByteArray &bytes);

private:
    CTrafficLog() = default;
    bool ensureFile(const QDate &day, qint64 incoming);
    void prune();
    bool append(const QString &line, const QDate &day);

    mutable std::mutex m_lock;
    QString m_folder;
    QString m_fixedPath;
    qint64 m_maxBytes = kMaxFileBytes;
    int m_maxFiles = kMaxFiles;
    QFile m_file;
    QDate m_day;
    int m_part = 0;
    QString m_error;
};
