#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Cuts the byte stream of a link into reply texts from "<" to ">". A "<" restarts the
// accumulation, a ">" emits what was gathered plus ">" without clearing it, NUL and bytes
// 128-255 are ignored. On the serial line the matrix switcher's bare EDID answers are also
// recognised ("edid ok", "enable", "Disabled", any case) and reported as fixed texts.
class ReplyFramer
{
public:
    enum class Line { Serial, Tcp };

    // The accumulator never grows past twice this; when it does only the newest kMaxKept
    // bytes are kept, so a stream without brackets cannot exhaust memory.
    static constexpr int kMaxKept = 64 * 1024;

    explicit ReplyFramer(Line line) : m_line(line) {}

    // Feeds bytes and appends every reply completed by them to out, in order.
    void feed(const QByteArray &bytes, QStringList &out);
    QStringList feed(const QByteArray &bytes)
    {
        QStringList out;
        feed(bytes, out);
        return out;
    }

    const QByteArray &accumulator() const { return m_acc; }
    void reset() { m_acc.clear(); }

private:
    void feedByte(char b, QStringList &out);
    bool matchKeyword(QStringList &out);

    Line m_line;
    QByteArray m_acc;
};
