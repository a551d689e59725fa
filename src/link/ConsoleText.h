#pragma once

#include <QByteArray>
#include <QString>

// The command console's two byte-entry modes and its echo format. Pure functions, so the
// console, wallctl and the fuzzers read typed text exactly the same way.
namespace ConsoleText {

// A typed line read as bytes. A line with one bad piece is refused whole: bytes stays empty and
// error names the first bad piece, so a typo never becomes a byte on the wire.
struct Parsed
{
    QByteArray bytes;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Hex mode: pieces between blanks (runs of blanks are one separator); every piece is one or two
// hex digits, any case. An empty line is refused too.
Parsed ParseHex(const QString &text);

// Decimal mode: pieces between blanks; every piece is a decimal number from 0 to 255.
Parsed ParseDecimal(const QString &text);

// Value of one hex digit, -1 for anything else.
int HexDigit(QChar c);

// The echo of queued bytes: "%02x " per byte, lower case, concatenated.
QString EchoBytes(const QByteArray &bytes);

} // namespace ConsoleText
