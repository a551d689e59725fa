// The plan file reader on arbitrary documents: the XML reader and the old-layout reader behind
// it. Whatever reads must lie within the wall bounds, and must write and read back the same.
#include "plans/PlanFile.h"

#include <QString>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString doc = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const PlanFile::ParseResult r = PlanFile::ParseDocument(doc);
    if (!r.ok())
        return 0;
    if (r.items.size() > PlanFile::kMaxItems)
        __builtin_trap();
    for (const PlanFile::Item &i : r.items) {
        if (i.row < 1 || i.row > PlanFile::kMaxGrid || i.col < 1 || i.col > PlanFile::kMaxGrid ||
            i.startX > i.endX || i.startY > i.endY || i.endX >= i.col || i.endY >= i.row || i.startX < 0 ||
            i.startY < 0 || i.startOutNo < 1 || i.endOutNo < 1)
            __builtin_trap();
    }
    for (const PlanFile::Item &i : r.items)
        if (!PlanFile::CanCarry(i.uri))
            return 0; // refused by the writer
    const PlanFile::ParseResult again = PlanFile::ParseDocument(PlanFile::BuildDocument(r.items));
    if (!again.ok() || !(again.items == r.items))
        __builtin_trap();
    return 0;
}
