/*
 * Carries out the splitter's cutting rules byte by byte. feed appends bytes with their arrival
 * stamp and calls takeOne until it reports that it needs more; flush calls takeOne in idle mode,
 * in which every branch consumes, so partial runs are ended. takeOne chooses by the first byte: an
 * awaited EDID NUL, '<', the D5 head, the subtitle head, a text byte, or other binary. takeText
 * ends text runs and arms the EDID wait after the upload command. emitPiece cuts the front of the
 * buffer and keeps m_stamps aligned with it.
 */
#include "TrafficSplitter.h"

#include "screens/ScreenFrames.h"

#include <algorithm>
#include <cctype>

namespace {

unsigned char u(const QByteArray &b, int i)
{
    // QByteArray::at returns a plain char, which may be signed, so the byte is read as unsigned
    // before it is compared with 0x7E and similar values.
    return static_cast<unsigned char>(b.at(i));
}

bool isPrintable(unsigned char c)
{
    return c >= 0x20 && c <= 0x7E;
}

bool isTextByte(unsigned char c)
{
    return isPrintable(c) || c == '\r' || c == '\n' || c == '\t';
}

bool isLineEnd(unsigned char c)
{
    return c == '\r' || c == '\n';
}

bool isSubtitleOffset(unsigned char c)
{
    // A subtitle offset byte is either the closing marker or a multiple of the chunk size below
    // ten chunks.
    return c == ScreenFrames::kSubtitleClosing ||
           (c % ScreenFrames::kSubtitleChunk == 0 && c < ScreenFrames::kSubtitleChunk * 10);
}

bool hasBinary(const QByteArray &b, int from, int to)
{
    // The range is half-open, from from up to but not including to.
    for (int i = from; i < to; ++i) {
        if (!isTextByte(u(b, i)))
            return true;
    }
    return false;
}

// "PH00GG0000NT" and its kin: the matrix's EDID commands, twelve characters.
bool isPhCommand(const QByteArray &b, int at)
{
    // All twelve characters must already be buffered; a shorter prefix is not recognised and is
    // scanned as ordinary text.
    if (b.size() - at < 12)
        return false;
    const QByteArray s = b.mid(at, 12).toUpper();
    if (!s.startsWith("PH") || !s.endsWith("NT"))
        return false;
    // Only the eight middle characters are checked; case has already been folded by toUpper.
    for (int i = 2; i < 10; ++i) {
        if (!std::isalnum(static_cast<unsigned char>(s.at(i))))
            return false;
    }
    return true;
}

// Size of one EDID block; an EDID with an extension takes two.
constexpr int kEdidBlock = 128;
constexpr int kEdidWaitMs = 5000;

} // namespace

void TrafficSplitter::feed(const QByteArray &bytes, QList<Piece> &out, qint64 arrivedUs)
{
    // Empty reads are ignored, so no zero-length stamp is recorded.
    if (bytes.isEmpty())
        return;
    // The stamp is recorded before the append, so its offset points at the first byte of these new
    // bytes.
    m_stamps.append({m_buf.size(), arrivedUs});
    m_buf.append(bytes);
    // Stops when the buffer is empty or takeOne has to wait for more bytes.
    while (!m_buf.isEmpty() && takeOne(out, false)) {
    }
}

bool TrafficSplitter::waitingForText() const
{
    if (m_buf.isEmpty())
        return false;
    const unsigned char c = u(m_buf, 0);
    // An awaited EDID, a '<' command and a D5 frame all have a known end, so they are not text
    // waits.
    if (m_expectEdid && c == 0x00)
        return false;
    if (c == '<' || c == ScreenFrames::kHead)
        return false;
    // A subtitle head with a valid offset counts as text only while nothing after it is binary.
    if (c == ScreenFrames::kSubtitleHead && m_buf.size() >= 2 && isSubtitleOffset(u(m_buf, 1)))
        return !hasBinary(m_buf, 1, static_cast<int>(m_buf.size()));
    return isTextByte(c);
}

void TrafficSplitter::flush(QList<Piece> &out)
{
    // In idle mode every branch of takeOne consumes at least one byte, so this loop empties the
    // buffer.
    while (!m_buf.isEmpty() && takeOne(out, true)) {
    }
}

void TrafficSplitter::emitPiece(QList<Piece> &out, Kind kind, int length)
{
    // The piece takes the first stamp, which always covers the buffer's first byte.
    out.append({kind, m_buf.left(length), m_stamps.isEmpty() ? 0 : m_stamps.first().second});
    m_buf.remove(0, length);
    // Offsets shift down by the cut length. With stamps at 0 and 5, cutting 8 bytes gives -8 and
    // -3; the loop below drops the first, and the second is reset to 0.
    for (auto &s : m_stamps)
        s.first -= length;
    // The read that now holds the first byte is the last one starting at or before it.
    while (m_stamps.size() > 1 && m_stamps.at(1).first <= 0)
        m_stamps.removeFirst();
    if (m_buf.isEmpty())
        m_stamps.clear();
    else if (!m_stamps.isEmpty())
        m_stamps.first().first = 0;
}

bool TrafficSplitter::takeOne(QList<Piece> &out, bool idle)
{
    const int size = static_cast<int>(m_buf.size());
    const unsigned char c = u(m_buf, 0);

    // Expiry is checked before the NUL test, so a late NUL falls through to the binary branch.
    if (m_expectEdid && m_edidDeadline.hasExpired())
        m_expectEdid = false;
    if (m_expectEdid && c == 0x00) {
        int need = kEdidBlock;
        // Byte 126 of an EDID base block is its extension count; any nonzero count makes this wait
        // for a second block.
        if (size >= kEdidBlock && u(m_buf, 126) != 0)
            need = 2 * kEdidBlock;
        // It waits for the whole EDID. When the line is idle it emits whatever is there, so a
        // short EDID is still one MatrixEdid piece.
        if (size >= need || idle) {
            m_expectEdid = false;
            emitPiece(out, Kind::MatrixEdid, std::min(size, need));
            return true;
        }
        return false;
    }

    if (c == '<') {
        for (int i = 1; i < size; ++i) {
            const unsigned char b = u(m_buf, i);
            if (b == '>') {
                emitPiece(out, Kind::Processor, i + 1);
                return true;
            }
            // A second '<' or a non-printable byte before '>' cuts the run as Raw, and the new
            // start is examined again; "<ab<cd>" gives Raw "<ab", then Processor "<cd>".
            if (b == '<' || !isPrintable(b)) {
                emitPiece(out, Kind::Raw, i);
                return true;
            }
        }
        // With no '>' yet, it waits unless the run is over kMaxRun or the line is idle.
        if (size > kMaxRun || idle) {
            emitPiece(out, Kind::Raw, std::min(size, kMaxRun));
            return true;
        }
        return false;
    }

    if (c == ScreenFrames::kHead) {
        // D5 frames have a fixed size; a partial frame becomes Raw only once the line is idle.
        if (size >= ScreenFrames::kFrameSize) {
            emitPiece(out, Kind::ScreenFrame, ScreenFrames::kFrameSize);
            return true;
        }
        if (idle) {
            emitPiece(out, Kind::Raw, size);
            return true;
        }
        return false;
    }

    if (c == ScreenFrames::kSubtitleHead) {
        if (size < 2 && !idle)
            return false;
        if (size >= 2 && isSubtitleOffset(u(m_buf, 1))) {
            const int n = ScreenFrames::kSubtitlePacketSize;
            if (size >= n) {
                const bool sumOk = ScreenFrames::DecodeSubtitle(m_buf.left(n))->checksumOk;
                // A full packet is a subtitle when its checksum holds or it contains binary; an
                // all-text packet with a bad checksum falls through to text.
                if (sumOk || hasBinary(m_buf, 1, n)) {
                    emitPiece(out, Kind::Subtitle, n);
                    return true;
                }
            } else if (!idle) {
                return false;
            } else if (hasBinary(m_buf, 1, size)) {
                emitPiece(out, Kind::Raw, size);
                return true;
            }
        }
        // A subtitle head with no valid offset byte is ordinary text.
        return takeText(out, idle);
    }

    if (isTextByte(c))
        return takeText(out, idle);

    // Binary bytes of some other protocol: up to the next thing we can read.
    int i = 1;
    // Binary runs stop only at '<' or the D5 head, so text bytes that follow binary are swallowed
    // into the same Raw piece. The run is at least one byte, so the loop always progresses.
    while (i < size && u(m_buf, i) != '<' && u(m_buf, i) != ScreenFrames::kHead)
        ++i;
    emitPiece(out, Kind::Raw, i);
    return true;
}

bool TrafficSplitter::takeText(QList<Piece> &out, bool idle)
{
    const int size = static_cast<int>(m_buf.size());
    auto endWith = [&](int length) {
        // Trailing CR and LF join the piece, so "ab.\r\n" is a single piece.
        while (length < size && isLineEnd(u(m_buf, length)))
            ++length;
        bool blank = true;
        for (int k = 0; k < length && blank; ++k)
            blank = isTextByte(u(m_buf, k)) && u(m_buf, k) <= ' ';
        // Checked before emitPiece, because emitPiece removes the bytes from the buffer.
        const bool ph = isPhCommand(m_buf, 0);
        emitPiece(out, blank ? Kind::Raw : Kind::Matrix, length);
        // Only the exact upload command "PH00GG0000NT" arms the EDID wait; other PH commands do
        // not.
        if (ph && out.last().bytes.left(12).toUpper() == "PH00GG0000NT") {
            m_expectEdid = true;
            m_edidDeadline.setRemainingTime(kEdidWaitMs);
        }
        return true;
    };
    // A PH command ends after its twelve characters even without a terminator.
    if (isPhCommand(m_buf, 0))
        return endWith(12);
    int i = 0;
    while (i < size) {
        const unsigned char b = u(m_buf, i);
        // A binary byte or a later '<' ends the run before it.
        if (!isTextByte(b) || (b == '<' && i > 0))
            return endWith(i);
        // A terminator is included in the piece.
        if (b == '.' || b == '!' || b == ';' || isLineEnd(b))
            return endWith(i + 1);
        ++i;
        // Runs reaching kMaxRun are cut so the buffer cannot grow without bound.
        if (i >= kMaxRun)
            return endWith(i);
    }
    // With no terminator yet, it waits, or ends the whole buffer when the line is idle.
    if (idle)
        return endWith(size);
    return false;
}
