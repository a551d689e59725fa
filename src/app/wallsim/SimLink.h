#pragma once

#include "SimDevices.h"
#include "TrafficSplitter.h"

#include <QObject>
#include <QTimer>

// Misbehaviour the reliability tests ask for (all off by default).
struct SimFaults
{
    int replyDelayMs = 0;      // every reply waits this long
    bool splitReplies = false; // replies go out one byte per write, a few ms apart
    bool garbage = false;      // junk bytes before every reply
    int dropAfter = 0;         // close a TCP connection after this many received pieces
    bool muteCom = false;      // "<com>" goes unanswered
    int closeSerialAfter = 0;  // close the pseudo-terminal after this many received pieces
    int freezeAfter = 0;       // after this many pieces a link goes silent but stays open
};

// One open link (a TCP connection or the pseudo-terminal): cuts its bytes into pieces, hands
// them to the devices, and writes the replies back the way the fault options say.
class SimLink : public QObject
{
    Q_OBJECT

public:
    // Junk sent before a reply under --garbage: stray letters, NUL and bytes above 127,
    // never "<" or ">" and no letters that could spell an EDID key word.
    static const QByteArray kGarbage;

    SimLink(SimDevices *devices, const QString &endpoint, const SimFaults &faults, int closeAfter,
            QObject *parent = nullptr);

signals:
    void closed();

protected:
    // Called by the transport with every chunk it reads.
    void received(const QByteArray &bytes);
    // The transport's own write and close.
    virtual void writeRaw(const QByteArray &bytes) = 0;
    virtual void closeTransport() = 0;
    bool isDropping() const { return m_dropping; }

private:
    void handlePieces(const QList<TrafficSplitter::Piece> &pieces);
    void sendReply(const QByteArray &reply);
    void closeNow();
    void writeNextByte();

    SimDevices *m_devices;
    QString m_endpoint;
    SimFaults m_faults;
    int m_closeAfter;
    TrafficSplitter m_splitter;
    QTimer m_idle;
    // Split replies: bytes still to go out one at a time.
    QByteArray m_outbox;
    QTimer m_pace;
    bool m_closePending = false;
    int m_count = 0;
    bool m_dropping = false;
    bool m_closed = false;
    bool m_frozen = false;
};
