// The console's decimal mode on arbitrary typed text: never crashes; a line is either refused
// whole (no bytes, an error) or read as one byte per piece, and printing those bytes as
// decimals reads back the same bytes.
#include "link/ConsoleText.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const ConsoleText::Parsed parsed = ConsoleText::ParseDecimal(text);
    if (!parsed.ok()) {
        if (!parsed.bytes.isEmpty())
            abort();
        return 0;
    }
    if (parsed.bytes.size() != text.split(QLatin1Char(' '), Qt::SkipEmptyParts).size())
        abort();
    QStringList numbers;
    for (char b : parsed.bytes)
        numbers << QString::number(static_cast<unsigned char>(b));
    const ConsoleText::Parsed again = ConsoleText::ParseDecimal(numbers.join(QLatin1Char(' ')));
    if (!again.ok() || again.bytes != parsed.bytes)
        abort();
    return 0;
}
