#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class CProtocolMgr;

// The protocol send operations: each expands a template of the protocols in use and hands
// every non-empty packet, in order, to the sink, echoing it first. The communication processor
// supplies the sink (its byte queue and its echo signal); wallctl and the tests supply their
// own, so what they see is exactly what the console queues.
class CProtocolSender
{
public:
    struct Sink
    {
        // Queue one packet; baud 0 means the link's current rate.
        std::function<void(const QByteArray &bytes, quint32 baud)> queue;
        // Human-readable echo of a packet, emitted before it is queued.
        std::function<void(const QString &text)> echo;
    };

    // Which devices the protocol operations reach (LinkCtrl/Ctrl).
    enum LinkCtrl { Both = 0, MatrixOnly = 1, ScreensOnly = 2 };

    // linkCtrl and portMap are read at every operation, so a changed setting applies at once.
    // Without them the settings store is used.
    explicit CProtocolSender(Sink sink, CProtocolMgr *protocols = nullptr, std::function<int()> linkCtrl = {},
                             std::function<int(int output)> portMap = {});

    void ScreenOpen(int rows, int cols, quint32 baud);
    void ScreenClose(int rows, int cols, quint32 baud);
    // Columns and rows counted from 1; advances the mix counter unless screens are filtered.
    // Returns why the mix was refused (see MixRefusal), empty when it went out or was filtered.
    QString ScreenMix(int first, int last, int x1, int y1, int x2, int y2, int rows, int cols,
                      const QString &source);
    // Why a mix of these corner screens would be refused; empty when screens are filtered out
    // or the screen protocol can address them.
    QString MixRefusal(int first, int last) const;
    // A fixed screen frame (the TEMB power, input and frame-effect frames): it goes where every
    // screen packet goes, so LinkCtrl/Ctrl filters it too.
    void ScreenFrame(const QByteArray &frame);
    void ScreenPlan(bool save, int planNumber);

    void MatrixChange(int matrix, int input, int output, bool over);
    void MatrixAllConfig(int matrix, int input, int output);
    void MatrixClearOne(int matrix, int output);
    void MatrixClearAll(int matrix);
    void MatrixPlan(bool save, int matrix, int planNumber);

private:
    bool screensOn() const;
    bool matrixOn() const;
    int mapOutput(int output) const;
    void queueBytes(const QList<QByteArray> &packets, quint32 baud);
    void queueText(const QString &text);

    Sink m_sink;
    CProtocolMgr *m_protocols;
    std::function<int()> m_linkCtrl;
    std::function<int(int)> m_portMap;
};
