#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Cuts the byte stream of a link into reply texts from "<" to ">". A "<" starts a reply (and
// drops an unfinished one), a ">" completes it and the reply is delivered once; a ">" with no
// reply open is noise and dropped. NUL and bytes 128-255 are ignored. On the serial line the
// matrix switcher's bare EDID answers are also recognised in the text between replies ("edid
// ok", "enable", "Disabled", any case) and reported as fixed texts; a bracketed reply is always
// delivered intact, whatever words it holds.
class ReplyFramer
{
public:
    enum class Line { Serial, Tcp };

    // A reply longer than this is no processor reply: it is dropped up to its ">" so a stream
    // without brackets, or a device that never closes one, cannot exhaust memory.
    static constexpr int kMaxReply = 64 * 1024;

    explicit ReplyFramer(Line line) : m_line(line) {}

    // Feeds bytes and appends every reply completed by them to out, in order.
    void feed(const QByteArray &bytes, QStringList &out);
    QStringList feed(const QByteArray &bytes)
    {
        QStringList out;
        feed(bytes, out);
        return out;
    }

    // The unfinished reply, or the tail of the text between replies the key words are looked
    // for in.
    const QByteArray &accumulator() const { return m_inReply ? m_reply : m_text; }
    void reset();

private:
    void matchKeyword(QStringList &out);

    Line m_line;
    QByteArray m_reply; // from "<" on, while m_inReply
    QByteArray m_text;  // text between replies, at most the longest key word
    bool m_inReply = false;
    bool m_overlong = false; // the open reply passed kMaxReply: dropped at its ">"
};
