// The console's hex mode on arbitrary typed text: never crashes, at most one byte per
// piece, and the echo always has three characters per byte.
#include "link/ConsoleText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QByteArray bytes = ConsoleText::HexTextToBytes(text);
    if (bytes.size() > text.size())
        abort();
    const QString echo = ConsoleText::EchoBytes(bytes);
    if (echo.size() != bytes.size() * 3)
        abort();
    // Well-formed pairs read back exactly.
    if (ConsoleText::HexTextToBytes(echo) != bytes)
        abort();
    return 0;
}
