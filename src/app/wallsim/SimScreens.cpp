/*
 * Turns the screens' binary traffic into screen state and a one-line outcome, never a reply.
 * handleFrame decodes one D5 frame and then does one of three things: it switches the ID display
 * on or off, stores ID codes at one position, or applies a function value to every screen in the
 * addressed block. handleSubtitlePacket passes each packet to the shared assembler and keeps the
 * text only when a closing packet assembles cleanly. Screens live in a map keyed column * 16 +
 * row; at() creates an entry on its first write, and screen() reads without creating one.
 */
#include "SimScreens.h"

#include "SimConfig.h"

#include <algorithm>

using namespace ScreenFrames;

SimScreens::SimScreens(QObject *parent) : QObject(parent) {}

SimScreenState SimScreens::screen(int column, int row) const
{
    // value() returns a default-constructed state for an untouched position and does not insert
    // it, so reading never grows the map; column 2, row 3 reads key 35.
    return m_screens.value(column * 16 + row);
}

SimScreenState &SimScreens::at(int column, int row)
{
    // operator[] inserts a default state the first time a position is written, so the change is
    // kept for later reads.
    return m_screens[column * 16 + row];
}

SimOutcome SimScreens::handleFrame(const QByteArray &frame)
{
    SimOutcome o;
    const std::optional<Decoded> d = Decode(frame);
    // An undecodable frame leaves accepted false and emits no changed().
    if (!d) {
        o.meaning = QStringLiteral("screens: unrecognised D5 frame");
        return o;
    }
    o.meaning = QStringLiteral("screens: ") + d->meaning();
    o.accepted = true;
    switch (d->kind) {
    case Decoded::IdShow:
    case Decoded::KxIdShow: m_idsShown = true; break;
    case Decoded::IdClose:
    case Decoded::KxIdClose: m_idsShown = false; break;
    case Decoded::IdQuery: break;
    case Decoded::IdConfig:
    case Decoded::KxIdConfig:
        // ID frames carry 1-based positions; a zero or negative row or column is refused and
        // returns before changed() is emitted.
        if (d->row < 1 || d->column < 1) {
            o.accepted = false;
            o.meaning += QStringLiteral(" (ignored: no such position)");
            return o;
        }
        at(d->column - 1, d->row - 1).id1 = d->id1;
        // Only the IdConfig kind carries a second code; KxIdConfig always leaves id2 at -1.
        at(d->column - 1, d->row - 1).id2 = d->kind == Decoded::IdConfig ? d->id2 : -1;
        break;
    case Decoded::Command: {
        // The frame names the corners of a block of screens; nibble 0 counts as the first.
        const int c1 = std::max(0, AddressColumn(d->first)), r1 = std::max(0, AddressRow(d->first));
        const int c2 = std::max(0, AddressColumn(d->last)), r2 = std::max(0, AddressRow(d->last));
        // The corners may come in either order, so both loops run from the smaller to the larger
        // index and stop at kMaxWallSide; first at column 3 row 1 and last at column 1 row 2
        // covers columns 1..3 and rows 1..2.
        for (int c = std::min(c1, c2); c <= std::max(c1, c2) && c < kMaxWallSide; ++c) {
            for (int r = std::min(r1, r2); r <= std::max(r1, r2) && r < kMaxWallSide; ++r) {
                SimScreenState &s = at(c, r);
                const int v = d->value;
                switch (d->function) {
                case Power: s.power = v != 0; break;
                case InputAll: s.input = v; break;
                case FrameHorizontal: s.frameHorizontal = v; break;
                case FrameVertical: s.frameVertical = v; break;
                case SubtitleSwitch: s.subtitleOn = v != 0; break;
                case SubtitleSize: s.subtitleSize = v; break;
                case SubtitlePosition: s.subtitlePosition = v; break;
                case SubtitleColor: s.subtitleColor = v; break;
                case SubtitleBackground: s.subtitleBackground = v; break;
                case SubtitleMode: s.subtitleMode = v; break;
                default:
                    // Step functions are relative: a nonzero value steps up by one and zero steps
                    // down by one, starting from 50 on a fresh screen and clamped to 0..100. Three
                    // down-steps on a fresh screen leave 47.
                    if (IsStepFunction(static_cast<unsigned char>(d->function))) {
                        const int now = s.picture.value(d->function, 50);
                        s.picture[d->function] = std::clamp(now + (v ? 1 : -1), 0, 100);
                    } else {
                        // Any other function code just keeps its last value.
                        s.settings[d->function] = v;
                    }
                }
            }
        }
        break;
    }
    }
    // Emitted for every decoded frame that gets here, including IdQuery, which changes nothing.
    emit changed();
    return o;
}

SimOutcome SimScreens::handleSubtitlePacket(const QByteArray &packet)
{
    SimOutcome o;
    const std::optional<SubtitlePacket> p = DecodeSubtitle(packet);
    if (!p) {
        o.meaning = QStringLiteral("screens: unrecognised subtitle packet");
        return o;
    }
    // Every decoded packet goes to the assembler, but its result is only looked at for the closing
    // packet.
    const SubtitleAssembler::Result r = m_assembler.feed(*p);
    if (!p->closing) {
        // A text packet counts as accepted on its checksum alone; its meaning names the byte range
        // it covers, from offset to offset + kSubtitleChunk - 1.
        o.accepted = p->checksumOk;
        o.meaning = QStringLiteral("screens: subtitle text bytes %1..%2%3")
                        .arg(QString::number(p->offset), QString::number(p->offset + kSubtitleChunk - 1),
                             p->checksumOk ? QString() : QStringLiteral(" (bad checksum)"));
        return o;
    }
    // A failed assembly keeps the previous subtitle text and emits no changed().
    if (!r.ok) {
        o.meaning = QStringLiteral("screens: subtitle transfer dropped: ") + r.error;
        return o;
    }
    m_subtitle = r.text;
    o.accepted = true;
    o.meaning = QStringLiteral("screens: subtitle text \"%1\"").arg(r.text);
    emit changed();
    return o;
}
