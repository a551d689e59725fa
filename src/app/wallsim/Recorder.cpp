/*
 * Logs received traffic as JSON Lines. open truncates the file, and each record call appends one
 * compact object and flushes it. record does nothing until open has succeeded, so callers need not
 * check isOpen first.
 */
#include "Recorder.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>

qint64 Recorder::MonotonicMicroseconds()
{
    using namespace std::chrono;
    // steady_clock never goes backwards. Its count since its own epoch, in microseconds, is the
    // t_us stamp.
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

bool Recorder::open(const QString &path, QString *error)
{
    m_file.setFileName(path);
    // Truncate makes each run start with an empty file.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, m_file.errorString());
        return false;
    }
    return true;
}

void Recorder::record(const QString &endpoint, const QString &device, const QByteArray &bytes,
                      const QString &meaning, qint64 tUs)
{
    if (!m_file.isOpen())
        return;
    QJsonObject o;
    // Any tUs of zero or less is replaced by the current time.
    o.insert(QStringLiteral("t_us"), tUs > 0 ? tUs : MonotonicMicroseconds());
    o.insert(QStringLiteral("endpoint"), endpoint);
    o.insert(QStringLiteral("device"), device);
    o.insert(QStringLiteral("hex"), QString::fromLatin1(bytes.toHex()));
    // Empty input never gets a "text" field. Tab, CR and LF are allowed, so "<com>\r" keeps its
    // text, while a single 0x00 byte drops it.
    bool printable = !bytes.isEmpty();
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b > 0x7E) {
            if (b != '\r' && b != '\n' && b != '\t')
                printable = false;
        }
    }
    if (printable)
        o.insert(QStringLiteral("text"), QString::fromLatin1(bytes));
    o.insert(QStringLiteral("meaning"), meaning);
    m_file.write(QJsonDocument(o).toJson(QJsonDocument::Compact));
    m_file.write("\n");
    m_file.flush();
}
