/*
 * Turns a line typed in the command console into bytes, in hex or decimal, and formats bytes as
 * the console's hex echo. ParseHex and ParseDecimal each supply only a per-piece reader to one
 * shared parse template. That template splits the line at blanks, refuses the whole line at the
 * first piece whose value is outside 0..255, and builds the translated message through tr and
 * named. EchoBytes works the other way, from bytes to display text.
 */
#include "link/ConsoleText.h"

#include <QCoreApplication>
#include <QStringList>

namespace ConsoleText {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ConsoleText", text);
}

// A piece as it is named in a message: cut short so a pasted screenful stays readable.
QString named(const QString &piece)
{
    // Pieces longer than 16 characters are cut to their first 16 plus "...", so a 20-character
    // piece shows as 16 characters followed by "...".
    return piece.size() > 16 ? piece.left(16) + QStringLiteral("...") : piece;
}

// Splits at blanks and reads each piece with read(); stops at the first piece it refuses.
template <typename Read> Parsed parse(const QString &text, const char *badPiece, Read read)
{
    Parsed out;
    // Only the space character separates pieces, so "  0a   ff " gives two pieces. A tab stays
    // inside its piece and makes that piece bad. Because empty parts are skipped, read() never
    // sees an empty piece.
    const QStringList pieces = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (pieces.isEmpty()) {
        out.error = tr("Nothing to send: type at least one byte.");
        return out;
    }
    out.bytes.reserve(pieces.size());
    for (const QString &p : pieces) {
        const int v = read(p);
        // Readers return -1 for a piece they refuse. The range check here also refuses values that
        // three decimal digits can reach, such as 999.
        if (v < 0 || v > 255) {
            // Bytes already read before the bad piece are discarded, so a refused line yields no
            // bytes at all.
            out.bytes.clear();
            out.error = tr(badPiece).arg(named(p));
            return out;
        }
        out.bytes.append(static_cast<char>(v));
    }
    return out;
}

} // namespace

int HexDigit(QChar c)
{
    // Only the ASCII digits and letters count; every other code unit, including other Unicode
    // digits, gives -1.
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

Parsed ParseHex(const QString &text)
{
    return parse(
        text,
        QT_TRANSLATE_NOOP("ConsoleText",
                          "\"%1\" is not a hex byte (one or two digits 0-9, a-f); nothing was sent."),
        [](const QString &p) {
            // One digit stands alone ("f" is 15); two are high and low nibble ("1F" is 1*16+15 =
            // 31). Any other length is refused.
            if (p.size() == 1)
                return HexDigit(p.at(0));
            if (p.size() == 2 && HexDigit(p.at(0)) >= 0 && HexDigit(p.at(1)) >= 0)
                return HexDigit(p.at(0)) * 16 + HexDigit(p.at(1));
            return -1;
        });
}

Parsed ParseDecimal(const QString &text)
{
    return parse(
        text,
        QT_TRANSLATE_NOOP("ConsoleText", "\"%1\" is not a byte (a number from 0 to 255); nothing was sent."),
        [](const QString &p) {
            // Digits only: no sign, no blanks, no "0x"; at most three of them.
            if (p.size() > 3)
                return -1;
            // "256" passes the length and digit checks here as 256 and is then refused by the
            // range check in parse.
            int v = 0;
            for (QChar c : p) {
                if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                    return -1;
                v = v * 10 + (c.unicode() - '0');
            }
            return v;
        });
}

QString EchoBytes(const QByteArray &bytes)
{
    // Each byte is written as its high nibble, its low nibble and a blank (0xA5 becomes "a5 "), so
    // the result has three characters per byte, as reserved.
    static const char digits[] = "0123456789abcdef";
    QString out;
    out.reserve(bytes.size() * 3);
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        out += QLatin1Char(digits[u >> 4]);
        out += QLatin1Char(digits[u & 0xf]);
        out += QLatin1Char(' ');
    }
    return out;
}

} // namespace ConsoleText
