// EDID file contents of both kinds: never crashes; what is accepted is an even number of hex
// digits and nothing that could end or split a processor command.
#include "sources/EdidStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    for (EdidStore::Kind kind : {EdidStore::Kind::Bin, EdidStore::Kind::Txt}) {
        const EdidStore::Payload p = EdidStore::Encode(kind, content, QStringLiteral("fuzz"));
        if (!p.ok())
            continue;
        if (p.hex.isEmpty() || p.hex.size() % 2 != 0)
            abort();
        for (QChar c : p.hex) {
            if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
                abort();
        }
        if (kind == EdidStore::Kind::Bin && p.hex.size() != content.size() * 2)
            abort();
    }
    return 0;
}
