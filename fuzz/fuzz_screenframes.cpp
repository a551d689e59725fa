// The screen frame decoders on arbitrary bytes: the six-byte frames, the subtitle packets and
// the assembler that puts a subtitle transfer back together. Never crash; a decoded command
// frame is exactly what the builder makes of its fields; any text sent as subtitle packets is
// assembled back unchanged.
#include "screens/ScreenFrames.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace SF = ScreenFrames;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    // Every six-byte window as a frame.
    for (qsizetype at = 0; at + SF::kFrameSize <= bytes.size(); ++at) {
        const QByteArray frame = bytes.mid(at, SF::kFrameSize);
        const auto d = SF::Decode(frame);
        if (!d)
            continue;
        (void)d->meaning();
        if (d->kind == SF::Decoded::Command && SF::Frame(d->first, d->last, d->function, d->value) != frame)
            abort();
        if (d->kind == SF::Decoded::IdConfig && (d->row > 15 || d->column > 15))
            abort();
    }

    // Every fifteen-byte window as a subtitle packet, all fed to one assembler.
    SF::SubtitleAssembler assembler;
    for (qsizetype at = 0; at + SF::kSubtitlePacketSize <= bytes.size(); ++at) {
        const auto p = SF::DecodeSubtitle(bytes.mid(at, SF::kSubtitlePacketSize));
        if (!p)
            continue;
        const SF::SubtitleAssembler::Result r = assembler.feed(*p);
        if (r.ok && (!r.error.isEmpty() || r.text.size() > SF::kSubtitleMaxChars))
            abort();
    }
    // A hand-made packet that DecodeSubtitle would never give is ignored, not read past.
    SF::SubtitlePacket odd;
    odd.closing = true;
    odd.payload = bytes.left(3);
    if (assembler.feed(odd).complete)
        abort();

    // The bytes as a text: what the console sends is what the screens assemble.
    QString text;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text.append(QChar(static_cast<char16_t>(data[i] | (data[i + 1] << 8))));
    SF::SubtitleAssembler fresh;
    SF::SubtitleAssembler::Result last;
    for (const QByteArray &packet : SF::SubtitlePackets(text)) {
        const auto p = SF::DecodeSubtitle(packet);
        if (!p || !p->checksumOk)
            abort();
        last = fresh.feed(*p);
    }
    if (!last.ok || last.text != text.left(SF::kSubtitleMaxChars))
        abort();
    return 0;
}
