#pragma once

#include <QByteArray>
#include <QString>

// The command console's two byte-entry modes and its echo format. Pure functions, so the
// console, wallctl and the fuzzers read typed text exactly the same way.
namespace ConsoleText {

// Hex mode: pieces between single blanks, empty pieces skipped. One character is one byte
// with that digit's value, two characters are (first * 16) | second; a character that is no
// hex digit counts as -1 (all bits set). Pieces of any other length give nothing.
QByteArray HexTextToBytes(const QString &text);

// Decimal mode: pieces between single spaces, empty pieces kept (they read as 0); each piece
// is read as a decimal integer (0 when unreadable) and its low 8 bits become one byte.
QByteArray DecimalTextToBytes(const QString &text);

// Value of one hex digit, -1 for anything else.
int HexDigit(QChar c);

// The echo of queued bytes: "%02x " per byte, lower case, concatenated.
QString EchoBytes(const QByteArray &bytes);

} // namespace ConsoleText
