// The console's hex mode on arbitrary typed text: never crashes; a line is either refused whole
// (no bytes, an error) or read as one byte per piece, and its echo reads back the same bytes.
#include "link/ConsoleText.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const ConsoleText::Parsed parsed = ConsoleText::ParseHex(text);
    if (!parsed.ok()) {
        if (!parsed.bytes.isEmpty())
            abort();
        return 0;
    }
    if (parsed.bytes.size() != text.split(QLatin1Char(' '), Qt::SkipEmptyParts).size())
        abort();
    const QString echo = ConsoleText::EchoBytes(parsed.bytes);
    if (echo.size() != parsed.bytes.size() * 3)
        abort();
    const ConsoleText::Parsed again = ConsoleText::ParseHex(echo);
    if (!again.ok() || again.bytes != parsed.bytes)
        abort();
    return 0;
}
