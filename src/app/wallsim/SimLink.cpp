#include "SimLink.h"

#include "Recorder.h"

const QByteArray SimLink::kGarbage = QByteArray("zq\x00\xfe~\x81", 6);

namespace {
// A matrix text without terminator ends when the line stays quiet this long.
constexpr int kIdleMs = 60;
// A frame or command cut short is given up only after this much silence.
constexpr int kStaleMs = 1000;
// A hung-up pseudo-terminal discards what its reader has not read yet.
constexpr int kCloseGraceMs = 150;
// Gap between the bytes of a split reply: long enough that the far end reads them apart.
constexpr int kPaceMs = 2;
} // namespace

SimLink::SimLink(SimDevices *devices, const QString &endpoint, const SimFaults &faults, int closeAfter,
                 QObject *parent)
    : QObject(parent), m_devices(devices), m_endpoint(endpoint), m_faults(faults), m_closeAfter(closeAfter)
{
    m_idle.setSingleShot(true);
    connect(&m_idle, &QTimer::timeout, this, [this] {
        QList<TrafficSplitter::Piece> pieces;
        m_splitter.flush(pieces);
        handlePieces(pieces);
    });
    m_pace.setInterval(kPaceMs);
    connect(&m_pace, &QTimer::timeout, this, &SimLink::writeNextByte);
}

void SimLink::received(const QByteArray &bytes)
{
    // A frozen link reads and forgets, like a device that hangs with its socket still open.
    if (m_dropping || m_frozen)
        return;
    QList<TrafficSplitter::Piece> pieces;
    m_splitter.feed(bytes, pieces, Recorder::MonotonicMicroseconds());
    handlePieces(pieces);
    if (m_splitter.pending() && !m_dropping)
        m_idle.start(m_splitter.waitingForText() ? kIdleMs : kStaleMs);
    else
        m_idle.stop();
}

void SimLink::handlePieces(const QList<TrafficSplitter::Piece> &pieces)
{
    for (const TrafficSplitter::Piece &p : pieces) {
        if (m_dropping || m_frozen)
            return;
        const SimOutcome o = m_devices->dispatch(m_endpoint, p);
        for (const QByteArray &r : o.replies) {
            if (m_faults.replyDelayMs > 0) {
                QTimer::singleShot(m_faults.replyDelayMs, this, [this, r] { sendReply(r); });
            } else {
                sendReply(r);
            }
        }
        ++m_count;
        if (m_faults.freezeAfter > 0 && m_count >= m_faults.freezeAfter) {
            m_frozen = true;
            m_idle.stop();
        }
        if (m_closeAfter > 0 && m_count >= m_closeAfter) {
            m_dropping = true;
            m_idle.stop();
            // Replies already promised go out first, as a device would finish its sentence,
            // and the far end gets a moment to read them before the line goes.
            QTimer::singleShot(m_faults.replyDelayMs + kCloseGraceMs, this, &SimLink::closeNow);
        }
    }
}

void SimLink::sendReply(const QByteArray &reply)
{
    if (m_closed)
        return;
    if (m_faults.garbage) {
        if (m_faults.splitReplies)
            m_outbox.append(kGarbage);
        else
            writeRaw(kGarbage);
    }
    if (m_faults.splitReplies) {
        m_outbox.append(reply);
        if (!m_pace.isActive())
            m_pace.start();
    } else {
        writeRaw(reply);
    }
}

void SimLink::writeNextByte()
{
    if (!m_outbox.isEmpty()) {
        writeRaw(m_outbox.left(1));
        m_outbox.remove(0, 1);
    }
    if (m_outbox.isEmpty()) {
        m_pace.stop();
        if (m_closePending)
            closeNow();
    }
}

void SimLink::closeNow()
{
    if (m_closed)
        return;
    if (!m_outbox.isEmpty()) {
        m_closePending = true;
        return;
    }
    m_closed = true;
    closeTransport();
    emit closed();
}
