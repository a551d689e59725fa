// wallsim's input splitter on arbitrary bytes cut into arbitrary reads: never crashes, keeps
// every byte exactly once and in order, leaves nothing behind once the line goes idle, and stamps
// each piece with the arrival time of the read that brought its first byte.
#include "TrafficSplitter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks how the rest is cut into reads.
    const qsizetype step = 1 + data[0] % 32;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));

    TrafficSplitter splitter;
    QList<TrafficSplitter::Piece> pieces;
    QList<qint64> readStart; // byte offset where each read began; its stamp is its index + 1
    for (qsizetype at = 0; at < bytes.size(); at += step) {
        readStart << at;
        splitter.feed(bytes.mid(at, step), pieces, readStart.size());
    }
    splitter.flush(pieces);
    if (splitter.pending())
        abort();

    QByteArray joined;
    for (const TrafficSplitter::Piece &p : pieces) {
        if (p.bytes.isEmpty())
            abort();
        // The stamp is that of the read holding the piece's first byte.
        qint64 read = 0;
        while (read + 1 < readStart.size() && readStart[read + 1] <= joined.size())
            ++read;
        if (p.arrivedUs != read + 1)
            abort();
        joined += p.bytes;
    }
    if (joined != bytes)
        abort();
    return 0;
}
