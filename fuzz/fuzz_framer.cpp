// Reply framing of both links: arbitrary bytes, fed whole and in arbitrary pieces, must give
// the same replies, never crash, and keep the accumulator bounded.
#include "link/ReplyFramer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the rule set and how the rest is cut into reads.
    const bool serial = data[0] & 1;
    const size_t step = 1 + (data[0] >> 1);
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
    const ReplyFramer::Line line = serial ? ReplyFramer::Line::Serial : ReplyFramer::Line::Tcp;

    ReplyFramer whole(line);
    const QStringList all = whole.feed(bytes);

    ReplyFramer pieces(line);
    QStringList split;
    for (qsizetype at = 0; at < bytes.size(); at += static_cast<qsizetype>(step))
        pieces.feed(bytes.mid(at, static_cast<qsizetype>(step)), split);

    if (all != split || whole.accumulator() != pieces.accumulator())
        abort();
    if (whole.accumulator().size() > ReplyFramer::kMaxReply)
        abort();
    for (const QString &r : all) {
        // Replies carry only bytes 1 to 127.
        for (QChar c : r) {
            if (c.unicode() == 0 || c.unicode() > 127)
                abort();
        }
    }
    return 0;
}
