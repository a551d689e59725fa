// The command-test script parser on arbitrary text: never crashes; an accepted script holds only
// waits within bounds and non-empty byte commands, and a refused one names a line that exists.
#include "autotest/TestScript.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const TestScript::Parsed p = TestScript::Parse(text);
    const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
    if (!p.ok()) {
        if (!p.steps.isEmpty() || p.errorLine < 1 || p.errorLine > lines)
            abort();
        return 0;
    }
    for (const TestScript::Step &s : p.steps) {
        if (s.line < 1 || s.line > lines)
            abort();
        if (s.kind == TestScript::Step::Wait && (s.waitMs < 0 || s.waitMs > TestScript::kMaxWaitMs))
            abort();
        if (s.kind == TestScript::Step::Send && s.bytes.isEmpty())
            abort();
    }
    return 0;
}
