#include "link/ReplyFramer.h"

namespace {

// True when the accumulator ends with word, ignoring ASCII case. A key word can only newly
// appear at the end: an earlier occurrence would already have been reported and cleared.
bool endsWithNoCase(const QByteArray &acc, const char *word, int len)
{
    if (acc.size() < len)
        return false;
    const char *tail = acc.constData() + acc.size() - len;
    for (int i = 0; i < len; ++i) {
        char a = tail[i];
        char b = word[i];
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (a != b)
            return false;
    }
    return true;
}

} // namespace

void ReplyFramer::feed(const QByteArray &bytes, QStringList &out)
{
    for (char b : bytes)
        feedByte(b, out);
}

void ReplyFramer::feedByte(char b, QStringList &out)
{
    const signed char v = static_cast<signed char>(b);
    if (v == '<') {
        m_acc = QByteArrayLiteral("<");
        return;
    }
    if (v == '>') {
        m_acc.append('>');
        out.append(QString::fromLatin1(m_acc));
        return;
    }
    if (v <= 0)
        return;
    m_acc.append(b);
    if (m_acc.size() > 2 * kMaxKept)
        m_acc.remove(0, m_acc.size() - kMaxKept);
    if (m_line == Line::Serial)
        matchKeyword(out);
}

bool ReplyFramer::matchKeyword(QStringList &out)
{
    struct Key
    {
        const char *word; // lower case
        int len;
        const char *reply;
    };
    static const Key keys[] = {
        {"edid ok", 7, "edid ok"},
        {"enable", 6, "enable edid"},
        {"disabled", 8, "disable edid"},
    };
    for (const Key &k : keys) {
        if (endsWithNoCase(m_acc, k.word, k.len)) {
            out.append(QString::fromLatin1(k.reply));
            m_acc.clear();
            return true;
        }
    }
    return false;
}
