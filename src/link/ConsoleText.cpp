#include "link/ConsoleText.h"

#include <QStringList>

namespace ConsoleText {

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

QByteArray HexTextToBytes(const QString &text)
{
    QByteArray out;
    const QStringList pieces = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    out.reserve(pieces.size());
    for (const QString &p : pieces) {
        if (p.size() == 1) {
            out.append(static_cast<char>(HexDigit(p.at(0)) & 0xff));
        } else if (p.size() == 2) {
            // Arithmetic on the signed digit values on purpose: a bad digit (-1) sets every bit
            // it reaches, which is what typed garbage has always produced on the wire.
            const int v = (HexDigit(p.at(0)) * 16) | HexDigit(p.at(1));
            out.append(static_cast<char>(v & 0xff));
        }
    }
    return out;
}

QByteArray DecimalTextToBytes(const QString &text)
{
    QByteArray out;
    const QStringList pieces = text.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    out.reserve(pieces.size());
    for (const QString &p : pieces) {
        bool ok = false;
        const int v = p.toInt(&ok, 10);
        out.append(static_cast<char>((ok ? v : 0) & 0xff));
    }
    return out;
}

QString EchoBytes(const QByteArray &bytes)
{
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
