/*
 * Splits incoming link bytes into bracketed replies and, on a serial line, spots bare EDID key
 * words in the text between them. feed runs each byte through a small state machine over m_reply,
 * m_text and the two flags, and calls matchKeyword for serial text; reset returns that state to
 * idle.
 */
#include "link/ReplyFramer.h"

namespace {

struct Key
{
    const char *word; // lower case
    int len;
    const char *reply;
};
// Checked in this order and the first match wins; len must equal strlen(word), and kLongestKey
// must equal the largest len.
const Key kKeys[] = {
    {"edid ok", 7, "edid ok"},
    {"enable", 6, "enable edid"},
    {"disabled", 8, "disable edid"},
};
constexpr int kLongestKey = 8;

// True when text ends with word, ignoring ASCII case. A key word can only newly appear at the
// end: an earlier occurrence would already have been reported and cleared.
bool endsWithNoCase(const QByteArray &text, const char *word, int len)
{
    if (text.size() < len)
        return false;
    const char *tail = text.constData() + text.size() - len;
    for (int i = 0; i < len; ++i) {
        char a = tail[i];
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (a != word[i])
            return false;
    }
    return true;
}

} // namespace

void ReplyFramer::reset()
{
    m_reply.clear();
    m_text.clear();
    m_inReply = false;
    m_overlong = false;
}

void ReplyFramer::feed(const QByteArray &bytes, QStringList &out)
{
    for (char b : bytes) {
        // Bytes 128-255 are negative as signed char, so the v <= 0 test below drops them along
        // with NUL.
        const signed char v = static_cast<signed char>(b);
        if (v == '<') {
            m_reply = QByteArrayLiteral("<");
            m_text.clear();
            m_inReply = true;
            m_overlong = false;
        } else if (v == '>') {
            if (m_inReply && !m_overlong) {
                m_reply.append('>');
                out.append(QString::fromLatin1(m_reply));
            }
            m_reply.clear();
            m_inReply = false;
            m_overlong = false;
        } else if (v <= 0) {
            continue;
        } else if (m_inReply) {
            if (m_overlong)
                continue;
            m_reply.append(b);
            // Past kMaxReply the partial reply is freed and bytes are skipped until its ">", which
            // then delivers nothing.
            if (m_reply.size() > kMaxReply) {
                m_overlong = true;
                m_reply.clear();
            }
        } else if (m_line == Line::Serial) {
            m_text.append(b);
            matchKeyword(out);
            // Only the last kLongestKey bytes are kept, across feed calls, so a word split between
            // two reads still matches.
            if (m_text.size() > kLongestKey)
                m_text.remove(0, m_text.size() - kLongestKey);
        }
    }
}

void ReplyFramer::matchKeyword(QStringList &out)
{
    for (const Key &k : kKeys) {
        if (endsWithNoCase(m_text, k.word, k.len)) {
            out.append(QString::fromLatin1(k.reply));
            m_text.clear();
            return;
        }
    }
}
