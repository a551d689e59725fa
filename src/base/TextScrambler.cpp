/*
 * Reversibly masks text by encoding it with the local code page, XOR-ing each byte with a fixed
 * mask and Base64-encoding the result. Unscramble keeps only Base64 characters and undoes these
 * steps in reverse order.
 */
#include "base/TextScrambler.h"

#include "base/LocalCodec.h"

namespace {
constexpr char kMask = 0x6B;

bool isBase64Char(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+' ||
           u == '/' || u == '=';
}
} // namespace

namespace TextScrambler {

QString Scramble(const QString &text)
{
    QByteArray bytes = LocalCodec::fromUnicode(text);
    for (char &b : bytes)
        b = static_cast<char>(b ^ kMask);
    return QString::fromLatin1(bytes.toBase64());
}

QString Unscramble(const QString &text)
{
    QByteArray kept;
    kept.reserve(text.size());
    for (QChar c : text)
        if (isBase64Char(c))
            kept.append(static_cast<char>(c.unicode()));
    // Base64 comes in groups of four characters; e.g. 10 kept characters return an empty string.
    if (kept.size() % 4 != 0)
        return QString();
    auto decoded = QByteArray::fromBase64Encoding(kept, QByteArray::AbortOnBase64DecodingErrors);
    // Any decoding error gives an empty string rather than partly decoded bytes.
    if (!decoded)
        return QString();
    QByteArray bytes = *decoded;
    for (char &b : bytes)
        b = static_cast<char>(b ^ kMask);
    return LocalCodec::toUnicode(bytes);
}

} // namespace TextScrambler
