#pragma once

#include <QByteArray>
#include <QString>

// Text that came from a device or a file, made safe to print on a terminal or write in a log:
// control characters and DEL are shown escaped ("\x1b"), line breaks as "\n", "\r", "\t", a
// backslash as "\\" so an escape cannot be forged, and anything over maxChars is cut with the
// count of characters left out. One line, whatever came in.
namespace SafeText {

constexpr int kDefaultMaxChars = 512;

QString Escape(const QString &text, int maxChars = kDefaultMaxChars);
// Device bytes read as UTF-8 (invalid sequences become U+FFFD) and escaped as above.
QString Escape(const QByteArray &bytes, int maxChars = kDefaultMaxChars);

} // namespace SafeText
