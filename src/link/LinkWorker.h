#pragma once

#include "link/CommunProc.h"
#include "link/ReplyFramer.h"
#include "link/SendQueue.h"
#include "link/TrafficLog.h"

#include <QObject>
#include <QSerialPort>

#include <functional>

class CCommunProc;
class CPreciseWait;
class QSocketNotifier;
class QTcpSocket;
class QTimer;

// The half of CCommunProc that lives on the link's I/O thread: it owns the port and the
// socket, consumes the send queue and frames what the devices answer. Nothing here blocks
// the thread for more than a drain of the serial line, so reads are handled while a gap or
// a baud settle time runs.
class CLinkWorker : public QObject
{
    Q_OBJECT
public:
    explicit CLinkWorker(CCommunProc *owner);
    ~CLinkWorker() override;

    // Called on the I/O thread once it runs.
    void Init();
    void Shutdown();

    bool OpenSerial(const QString &name, int baud, QString *error);
    void CloseSerial();
    void ConnectTcp(const QString &host, quint16 port);
    void DisconnectTcp();

    // Wakes the consumer after items were queued to an idle queue.
    void Pump();
    CCommunProc::KeepAlive ReadKeepAlive() const;
    // Reads and frames whatever the open transport holds now.
    void ReadPending();
    // removed items of the job were taken off the queue; a pause of it now running ends.
    void CancelJob(quint64 id, int removed);

signals:
    void SigRecv(QString strRsp);
    void SigBytesIn(QByteArray bytes);
    void SigComErr(int iErr);
    void SigTcpUp();
    void SigTcpDown();
    void SigTcpError(QString strErr);
    void SigIdle();
    void SigDropped(int count);
    void SigResumed();
    void SigTraffic(QString line);
    void SigJobProgress(quint64 id, int done, int total);
    void SigJobDone(quint64 id, int sent, int dropped, int cancelled);

private:
    void next();
    void write();
    void gap();
    void flushPending();
    void continueQueue();
    void beginBaudSwitch();
    void writeSerial(const QByteArray &bytes);
    void drainThen(std::function<void()> fn, int attempts = 0);
    void waitThen(qint64 ms, std::function<void()> fn);
    void waitUntilThen(qint64 deadlineNs, std::function<void()> fn);
    // The current item is finished: sent (or its pause served) when ok, else dropped.
    void itemDone(bool ok);
    void applyBaud(quint32 baud);
    bool usable() const;
    void dropItem();
    void endDropRun();
    void sent(const QByteArray &bytes);
    void traffic(CTrafficLog::Direction dir, const QByteArray &bytes);
    void serialLineFailed(QSerialPort::SerialPortError error);

    void onSerialReadyRead();
    void onSerialError(QSerialPort::SerialPortError error);
    void onTcpReadyRead();

    CCommunProc *m_owner;
    QSerialPort *m_port = nullptr;
    QTcpSocket *m_socket = nullptr;
    CPreciseWait *m_wait = nullptr;
    QSocketNotifier *m_mailNotifier = nullptr;
    QTimer *m_dropQuiet = nullptr;
    std::function<void()> m_afterWait;

    ReplyFramer m_serialFramer {ReplyFramer::Line::Serial};
    ReplyFramer m_tcpFramer {ReplyFramer::Line::Tcp};

    SendItem m_item;
    bool m_busy = false;
    // The current item was taken off the queue (a queued continuation holds none).
    bool m_itemTaken = false;
    // Data items dropped since the last send; a report is owed once the run ends.
    int m_dropRun = 0;
    bool m_resumePending = false;
    bool m_flushPending = false;
    int m_burst = 0;
    bool m_serialSelected = false;
    quint32 m_currentBaud = 0;
    // Set from the first failure of a run on the open port until bytes are read again;
    // cleared at every open, so each port starts with a report owed.
    bool m_errorReported = false;
    bool m_closePending = false;
    bool m_draining = false;
    // The current item waits for its delay, nothing of it written yet: a cancel ends it.
    bool m_inDelay = false;
    // When the last item left the line (a pause: when it ended), and its job.
    qint64 m_lastLeftNs = 0;
    quint64 m_lastJob = 0;
};
