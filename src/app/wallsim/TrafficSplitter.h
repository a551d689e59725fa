#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QPair>

// Cuts what arrives on one link into the pieces the three simulated devices receive: the
// processor's "<...>" commands, the matrix's text commands, the screens' D5 frames and
// subtitle packets, the raw EDID that follows the matrix's EDID upload command, and bytes
// that fit none of them. All three devices share one line, as they do on a real RS-232 bus.
//
// Matrix texts have no common terminator, so a text run ends at ".", "!", ";" or a line end,
// at a "PH..NT" EDID command, at the next binary byte or "<", or when the line goes idle
// (flush() after a short silence). A 15-byte packet starting "7" with a packet offset (a multiple of 12 or
// FFh) is a subtitle packet when its checksum holds or it carries binary bytes; otherwise text.
class TrafficSplitter
{
public:
    enum class Kind { Processor, Matrix, ScreenFrame, Subtitle, MatrixEdid, Raw };
    struct Piece
    {
        Kind kind;
        QByteArray bytes;
        qint64 arrivedUs = 0; // when the piece's first byte arrived (the stamp given to feed)
    };

    // Longest run kept while waiting for its end; longer runs are cut, so a stream that never
    // ends a command cannot exhaust memory. An EDID upload command with 256 bytes is ~540.
    static constexpr int kMaxRun = 16 * 1024;

    // arrivedUs stamps these bytes; a piece carries the stamp of its first byte, however long
    // it then waits for its end.
    void feed(const QByteArray &bytes, QList<Piece> &out, qint64 arrivedUs = 0);
    // The line went idle: whatever waits for more bytes is ended as it stands.
    void flush(QList<Piece> &out);
    bool pending() const { return !m_buf.isEmpty(); }
    // True when what waits is a text run (which ends when the line goes quiet), false when it
    // is the start of a frame, packet, command or EDID (which a line completes within
    // milliseconds, so it is only given up after a long silence).
    bool waitingForText() const;

private:
    // Takes one piece off the front of the buffer; false when it must wait for more bytes.
    bool takeOne(QList<Piece> &out, bool idle);
    void emitPiece(QList<Piece> &out, Kind kind, int length);
    bool takeText(QList<Piece> &out, bool idle);

    QByteArray m_buf;
    // Where each read's bytes start in m_buf and when they arrived, oldest first; the first
    // entry always covers m_buf's first byte.
    QList<QPair<qsizetype, qint64>> m_stamps;
    bool m_expectEdid = false;
    // The EDID bytes follow their command after a short pause; other traffic may pass in
    // between, but a NUL byte long after the command is not taken for an EDID.
    QDeadlineTimer m_edidDeadline;
};
