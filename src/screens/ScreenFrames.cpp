/*
 * Encodes and decodes the six-byte frames the screens take, and the subtitle packets. Frame() lays
 * out head, first and last address, function, value and tail; the ID frames instead use a fixed
 * pattern or carry IDs with their complements, and Decode() tells these kinds apart in a fixed
 * order. SubtitlePackets() splits a UTF-16 text into checksummed text packets plus a closing
 * packet that lists their sums and the byte length. DecodeSubtitle() parses one packet, and
 * SubtitleAssembler gathers packets until a closing one, checks the set and returns the text.
 */
#include "screens/ScreenFrames.h"

#include <algorithm>
#include <iterator>

namespace ScreenFrames {

namespace {

unsigned char low8(int v)
{
    // Keeps the low 8 bits, so sums and negatives wrap: 300 gives 44, and ~0x12 gives 0xED.
    return static_cast<unsigned char>(v & 0xFF);
}

unsigned char at(const QByteArray &b, int i)
{
    return static_cast<unsigned char>(b.at(i));
}

// Sum of the bytes from `from` up to but not including `to`, modulo 256.
unsigned char sumOf(const QByteArray &b, int from, int to)
{
    int s = 0;
    for (int i = from; i < to; ++i)
        s += at(b, i);
    return low8(s);
}

QString hex2(unsigned char v)
{
    return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0'));
}

} // namespace

// Step functions carry 0 for one step down and 1 for one step up.
bool IsStepFunction(unsigned char f)
{
    switch (f) {
    case 48:
    case 49:
    case 50:
    case 52:
    case 53:
    case 54:
    case 55:
    case 58:
    case 59:
    case 60:
    case 144:
    case 226:
    case 184:
    case 185:
    case 186:
    case 187: return true;
    default: return false;
    }
}

unsigned char Address(int column, int row)
{
    // Column goes in the high nibble and row in the low, both plus 1: column 2, row 0 gives 3 × 16
    // + 1 = 0x31.
    return low8((column + 1) * 16 + (row + 1));
}

int AddressColumn(unsigned char address)
{
    // Reverses Address(): 0x31 gives column 2; a zero nibble gives -1.
    return (address >> 4) - 1;
}

int AddressRow(unsigned char address)
{
    return (address & 0x0F) - 1;
}

QByteArray Frame(unsigned char first, unsigned char last, unsigned char function, unsigned char value)
{
    QByteArray f(kFrameSize, '\0');
    f[0] = static_cast<char>(kHead);
    f[1] = static_cast<char>(first);
    f[2] = static_cast<char>(last);
    f[3] = static_cast<char>(function);
    f[4] = static_cast<char>(value);
    f[5] = static_cast<char>(kTail);
    return f;
}

QByteArray PowerFrame(unsigned char address, bool on)
{
    return Frame(address, address, Power, on ? 1 : 0);
}

// Spans 0x11 (column 0, row 0) to 0xFF (column 14, row 14), the widest range Address() can
// express.
QByteArray InputAllFrame(unsigned char inputCode)
{
    return Frame(0x11, 0xFF, InputAll, inputCode);
}

static QByteArray idFixed(unsigned char fifth)
{
    // A fixed pattern whose fifth byte chooses query, show or close; Decode() recognises these
    // frames by bytes 1, 2, 3 and 5 all being 0x55.
    QByteArray f = QByteArray::fromHex("d55555550055");
    f[4] = static_cast<char>(fifth);
    return f;
}

QByteArray IdQuery()
{
    return idFixed(0xAA);
}
QByteArray IdShow()
{
    return idFixed(0x55);
}
QByteArray IdClose()
{
    return idFixed(0xFF);
}

QByteArray IdConfig(int id1, int id2, int row, int column)
{
    QByteArray f(kFrameSize, '\0');
    f[0] = static_cast<char>(kHead);
    f[1] = static_cast<char>(low8(id1));
    f[2] = static_cast<char>(low8(id2));
    // Bytes 3 and 5 are the complements of the two IDs, which is how Decode() tells an ID frame
    // from a command. Byte 4 packs row high and column low with no +1, unlike Address(): row 2,
    // column 3 gives 0x23.
    f[3] = static_cast<char>(low8(~id1));
    f[4] = static_cast<char>(low8(row * 16 + column));
    f[5] = static_cast<char>(low8(~id2));
    return f;
}

QString FunctionName(unsigned char function)
{
    // An empty string marks an unknown function; Decode() relies on that to tell commands from ID
    // frames.
    switch (function) {
    case Power: return QStringLiteral("power");
    case InputAll: return QStringLiteral("input");
    case FrameHorizontal: return QStringLiteral("frame horizontal");
    case FrameVertical: return QStringLiteral("frame vertical");
    case 48: return QStringLiteral("contrast");
    case 49: return QStringLiteral("brightness");
    case 50: return QStringLiteral("saturation");
    case 52: return QStringLiteral("sharpness");
    case 53: return QStringLiteral("red gain");
    case 54: return QStringLiteral("green gain");
    case 55: return QStringLiteral("blue gain");
    case 58: return QStringLiteral("red offset");
    case 59: return QStringLiteral("green offset");
    case 60: return QStringLiteral("blue offset");
    case 78: return QStringLiteral("position auto");
    case 81: return QStringLiteral("colour auto");
    case 96: return QStringLiteral("picture reset");
    case SubtitleSwitch: return QStringLiteral("subtitle switch");
    case SubtitleSize: return QStringLiteral("subtitle size");
    case SubtitlePosition: return QStringLiteral("subtitle position");
    case SubtitleColor: return QStringLiteral("subtitle colour");
    case SubtitleBackground: return QStringLiteral("subtitle background");
    case SubtitleMode: return QStringLiteral("subtitle mode");
    case 112: return QStringLiteral("picture save");
    case 118: return QStringLiteral("fan");
    case 128: return QStringLiteral("TI mode");
    case 133: return QStringLiteral("no-signal background");
    case 144: return QStringLiteral("backlight");
    case 148: return QStringLiteral("colour");
    case 165: return QStringLiteral("AB mode");
    case 184: return QStringLiteral("overscan horizontal size");
    case 185: return QStringLiteral("overscan vertical size");
    case 186: return QStringLiteral("overscan horizontal position");
    case 187: return QStringLiteral("overscan vertical position");
    case 188: return QStringLiteral("overscan reset");
    case 192: return QStringLiteral("firmware upgrade");
    case 199: return QStringLiteral("boot logo");
    case 200: return QStringLiteral("boot scaler logo");
    case 221: return QStringLiteral("burn-in test");
    case 226: return QStringLiteral("PWM");
    case 227: return QStringLiteral("LVDS polarity");
    case 228: return QStringLiteral("LVDS bits");
    case 239: return QStringLiteral("reset all");
    case 246: return QStringLiteral("mirror");
    case 248: return QStringLiteral("no-signal zoom");
    default: return QString();
    }
}

QString Decoded::meaning() const
{
    switch (kind) {
    case IdQuery: return QStringLiteral("screen ID query");
    case IdShow: return QStringLiteral("screen ID show");
    case IdClose: return QStringLiteral("screen ID menu close / subtitle sync");
    case IdConfig:
        return QStringLiteral("screen ID set %1,%2 at row %3 column %4")
            .arg(QString::number(id1), QString::number(id2), QString::number(row), QString::number(column));
    case KxIdShow: return QStringLiteral("KX screen ID show");
    case KxIdClose: return QStringLiteral("KX screen ID menu close");
    case KxIdConfig:
        return QStringLiteral("KX screen ID set %1 at row %2 column %3")
            .arg(QStringLiteral("%1").arg(id1, 4, 16, QLatin1Char('0')), QString::number(row),
                 QString::number(column));
    case Command: break;
    }
    // Unknown functions print as their number. Power shows on or off, step functions show -1 or
    // +1, and others show the raw value, e.g. "brightness +1 screens 11..ff".
    QString name = FunctionName(function);
    if (name.isEmpty())
        name = QStringLiteral("function %1").arg(function);
    QString value = QString::number(this->value);
    if (function == Power)
        value = this->value ? QStringLiteral("on") : QStringLiteral("off");
    else if (IsStepFunction(function))
        value = this->value ? QStringLiteral("+1") : QStringLiteral("-1");
    return QStringLiteral("%1 %2 screens %3..%4").arg(name, value, hex2(first), hex2(last));
}

std::optional<Decoded> Decode(const QByteArray &frame)
{
    // A wrong size or head byte means the bytes are no frame at all.
    if (frame.size() != kFrameSize || at(frame, 0) != kHead)
        return std::nullopt;
    Decoded d;
    const unsigned char b1 = at(frame, 1), b2 = at(frame, 2), b3 = at(frame, 3), b4 = at(frame, 4),
                        b5 = at(frame, 5);
    // Kinds are tried in order and the first match wins: the fixed ID pattern, the two KX menu
    // frames, KX ID setting, then command or ID setting.
    if (b1 == 0x55 && b2 == 0x55 && b3 == 0x55 && b5 == 0x55) {
        if (b4 == 0xAA)
            d.kind = Decoded::IdQuery;
        else if (b4 == 0x55)
            d.kind = Decoded::IdShow;
        else if (b4 == 0xFF)
            d.kind = Decoded::IdClose;
        else
            return std::nullopt;
        return d;
    }
    if (b5 == kTail && b1 == 0x11 && b2 == 0xFF &&
        ((b3 == 0x91 && b4 == 0x00) || (b3 == 0x2D && b4 == 0x01))) {
        d.kind = b3 == 0x91 ? Decoded::KxIdShow : Decoded::KxIdClose;
        return d;
    }
    // Any frame ending in the tail byte whose byte 1 is 0xFF is taken as a KX ID setting before
    // the command test. Its 16-bit ID is bytes 2 and 3, high first: 0x12 and 0x34 give 0x1234,
    // which meaning() prints as four hex digits.
    if (b5 == kTail && b1 == 0xFF) {
        d.kind = Decoded::KxIdConfig;
        d.id1 = b2 * 256 + b3;
        d.row = b4 >> 4;
        d.column = b4 & 0x0F;
        return d;
    }
    // A command frame names a known function; an ID frame carries two complements instead.
    const bool complements = b3 == low8(~b1) && b5 == low8(~b2);
    // A frame ending in the tail byte is a command unless it also holds both complements and names
    // an unknown function; such a frame falls through to ID setting, as does any frame without the
    // tail byte whose complements hold.
    if (b5 == kTail && (!complements || !FunctionName(b3).isEmpty())) {
        d.kind = Decoded::Command;
        d.first = b1;
        d.last = b2;
        d.function = b3;
        d.value = b4;
        return d;
    }
    if (complements) {
        d.kind = Decoded::IdConfig;
        d.id1 = b1;
        d.id2 = b2;
        d.row = b4 >> 4;
        d.column = b4 & 0x0F;
        return d;
    }
    return std::nullopt;
}

QString SubtitleFit(const QString &text)
{
    // When the cut lands between the halves of a surrogate pair, the lone high half is dropped
    // too, so the result may be one unit shorter than kSubtitleMaxChars.
    QString t = text.left(kSubtitleMaxChars);
    if (t.size() < text.size() && t.back().isHighSurrogate() && text.at(t.size()).isLowSurrogate())
        t.chop(1);
    return t;
}

QList<QByteArray> SubtitlePackets(const QString &text)
{
    const QString t = SubtitleFit(text);
    QByteArray bytes;
    bytes.reserve(t.size() * 2);
    // Each UTF-16 unit is sent low byte first: 'A' becomes 41 00.
    for (QChar c : t) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    const int n = static_cast<int>(bytes.size());
    // The packet count is rounded up; an empty text gives none, and only the closing packet is
    // sent.
    const int count = (n + kSubtitleChunk - 1) / kSubtitleChunk;
    QList<QByteArray> out;
    QByteArray closing(kSubtitlePacketSize, '\0');
    closing[0] = static_cast<char>(kSubtitleHead);
    closing[1] = static_cast<char>(kSubtitleClosing);
    for (int p = 0; p < count; ++p) {
        QByteArray packet(kSubtitlePacketSize, '\0');
        packet[0] = static_cast<char>(kSubtitleHead);
        // Byte 1 is the packet's byte offset in the text. Its checksum starts from that offset and
        // adds the text bytes, with padding left at zero.
        packet[1] = static_cast<char>(low8(p * kSubtitleChunk));
        int sum = p * kSubtitleChunk;
        for (int i = 0; i < kSubtitleChunk && p * kSubtitleChunk + i < n; ++i) {
            packet[2 + i] = bytes[p * kSubtitleChunk + i];
            sum += at(bytes, p * kSubtitleChunk + i);
        }
        packet[14] = static_cast<char>(low8(sum));
        // The closing packet lists each text packet's checksum from byte 2 on. For "AB" there is
        // one packet at offset 0 with sum 0x41 + 0x42 = 0x83, so closing byte 2 is 0x83.
        closing[2 + p] = packet[14];
        out.append(packet);
    }
    // Byte 12 holds the text's byte length (4 for "AB"), and byte 14 the sum of closing bytes 1 to
    // 13.
    closing[12] = static_cast<char>(low8(n));
    closing[14] = static_cast<char>(sumOf(closing, 1, 14));
    out.append(closing);
    return out;
}

std::optional<SubtitlePacket> DecodeSubtitle(const QByteArray &packet)
{
    if (packet.size() != kSubtitlePacketSize || at(packet, 0) != kSubtitleHead)
        return std::nullopt;
    const unsigned char b1 = at(packet, 1);
    SubtitlePacket p;
    if (b1 == kSubtitleClosing) {
        p.closing = true;
    } else if (b1 % kSubtitleChunk == 0 && b1 < kSubtitleChunk * 10) {
        p.offset = b1;
    } else {
        return std::nullopt;
    }
    // For a closing packet this payload holds the list of sums, with the byte length at index 10.
    p.payload = packet.mid(2, kSubtitleChunk);
    p.checksum = at(packet, 14);
    // Padding bytes are zero, so "offset plus the text bytes present" is the sum of bytes 1..13
    // for text packets too.
    p.checksumOk = p.checksum == sumOf(packet, 1, 14);
    return p;
}

void SubtitleAssembler::reset()
{
    // Clears every chunk, listed sum, seen flag and the bad mark; feed() calls it after each
    // closing packet.
    m_bytes.fill('\0');
    std::fill(std::begin(m_sums), std::end(m_sums), 0);
    std::fill(std::begin(m_seen), std::end(m_seen), false);
    m_bad = false;
}

SubtitleAssembler::Result SubtitleAssembler::feed(const SubtitlePacket &packet)
{
    Result r;
    if (packet.payload.size() != kSubtitleChunk)
        return r; // not a packet DecodeSubtitle gave: nothing to take from it
    if (!packet.closing) {
        // The chunk index comes from the byte offset; a repeated offset overwrites the earlier
        // packet's bytes and sum.
        const int index = packet.offset / kSubtitleChunk;
        if (index < 0 || index >= 10 || packet.payload.size() != kSubtitleChunk)
            return r;
        // A bad checksum does not stop the packet being stored. It only marks the message, and the
        // mark stays until the closing packet reports it.
        if (!packet.checksumOk)
            m_bad = true;
        m_bytes.replace(packet.offset, kSubtitleChunk, packet.payload);
        m_sums[index] = packet.checksum;
        m_seen[index] = true;
        return r;
    }
    r.complete = true;
    // The byte length sits at payload index 10 (packet byte 12); count rounds it up to packets, as
    // SubtitlePackets() did.
    const int n = static_cast<unsigned char>(packet.payload.at(10));
    const int count = (n + kSubtitleChunk - 1) / kSubtitleChunk;
    if (!packet.checksumOk)
        r.error = QStringLiteral("closing packet checksum mismatch");
    else if (m_bad)
        r.error = QStringLiteral("text packet checksum mismatch");
    else if (n > kSubtitleChunk * 10 || n % 2 != 0)
        r.error = QStringLiteral("bad text length %1").arg(n);
    // Checks the closing list packet by packet. Each needed packet must have been seen with the
    // listed sum, and every slot past the text must list 0; the first problem ends the loop.
    for (int p = 0; p < 10 && r.error.isEmpty(); ++p) {
        const unsigned char listed = static_cast<unsigned char>(packet.payload.at(p));
        if (p < count && !m_seen[p])
            r.error = QStringLiteral("packet %1 missing").arg(p);
        else if (p < count && listed != m_sums[p])
            r.error = QStringLiteral("packet %1 checksum differs from the closing list").arg(p);
        else if (p >= count && listed != 0)
            r.error = QStringLiteral("closing list names packet %1 beyond the text").arg(p);
    }
    if (r.error.isEmpty()) {
        r.ok = true;
        QString text;
        // Rebuilds each character from two bytes, low byte first, up to n bytes.
        for (int i = 0; i + 1 < n; i += 2)
            text.append(QChar(static_cast<char16_t>(static_cast<unsigned char>(m_bytes.at(i)) |
                                                    (static_cast<unsigned char>(m_bytes.at(i + 1)) << 8))));
        r.text = text;
    }
    // The reset also runs on failure, so the next message starts empty.
    reset();
    return r;
}

} // namespace ScreenFrames
