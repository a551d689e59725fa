// The console's decimal mode on arbitrary typed text: never crashes, exactly one byte per
// space-separated piece (empty pieces included).
#include "link/ConsoleText.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QByteArray bytes = ConsoleText::DecimalTextToBytes(text);
    if (bytes.size() != text.count(QLatin1Char(' ')) + 1)
        abort();
    // Printing the bytes as decimals and reading them back gives the same bytes.
    QStringList numbers;
    for (char b : bytes)
        numbers << QString::number(static_cast<unsigned char>(b));
    if (ConsoleText::DecimalTextToBytes(numbers.join(QLatin1Char(' '))) != bytes)
        abort();
    return 0;
}
