#pragma once

#include "link/LinkMailbox.h"
#include "link/SendQueue.h"
#include "link/SerialLine.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class QThread;
class CLinkWorker;

// Every byte the console sends leaves through this object. Callers on any thread put items
// into a first-in-first-out queue and return at once; the link's own I/O thread owns the
// serial port and the TCP socket, takes the items one at a time, waits each item's delay,
// writes it and, outside processor mode, keeps CmdDelay/Delay between items. Replies are
// framed on the I/O thread as their bytes arrive and reach this object's thread as
// SigRecvRsp. The serial transport is in use after OpenSerial, the socket after ConnectTcp;
// items queued while the transport in use is not open are dropped in order, still paced.
class CCommunProc : public QObject
{
    Q_OBJECT
public:
    enum DeviceMode { ModeControlSystem = 0, ModeProcessor = 1 };

    // The process-wide instance, created on first use (in the application's thread).
    static CCommunProc *Instance();

    // Separate instances are for tools and tests that need a link of their own.
    explicit CCommunProc(QObject *parent = nullptr);
    ~CCommunProc() override;

    // Opens a port by name ("ttyUSB0") or by device path ("/dev/pts/3") with 8N1 at baud.
    // Blocks only for the open itself on the I/O thread (bounded); false when it failed,
    // SerialErrorString() then says why.
    bool OpenSerial(const QString &name, int baud);
    void CloseSerial();
    bool IsSerialOpen() const { return m_serialOpen.load(); }
    QString SerialErrorString() const;
    // Parity, stop bits and flow control for the next OpenSerial (8N1 without flow control
    // until set).
    void SetSerialLine(const SerialLine &line);
    SerialLine GetSerialLine() const;

    // The outcome arrives later as SigTcpConnect, or SigTcpError when no link came up.
    void ConnectTcp(const QString &host, quint16 port);
    void DisconnectTcp();

    // Device mode of the run: 0 control system (commands paced), 1 processor (back to back).
    void SetDeviceMode(int mode) { m_deviceMode.store(mode); }
    int GetDeviceMode() const { return m_deviceMode.load(); }
    // Gap after each item outside processor mode; a negative value (the default) reads
    // CmdDelay/Delay from the settings for every item as it is queued, so a change applies
    // to the next item.
    void SetGapOverride(int ms) { m_gapOverride.store(ms); }

    // Queueing; every call returns at once.
    bool SendCmd(const QString &text);
    bool SendBytes(const char *data, int length, quint32 baud = 0);
    bool SendBytes(const QByteArray &bytes, quint32 baud = 0);
    void SendPause(int ms);
    bool SendRaw(const QByteArray &bytes);
    bool SendHexText(const QString &text);
    bool SendDecimalText(const QString &text);

    // Items waiting in the queue (not counting the one being sent).
    size_t QueuedItems() const { return m_queue.Size(); }
    // Items the I/O thread has finished (sent or dropped, with their gap), since creation.
    quint64 CompletedItems() const { return m_completed.load(); }

signals:
    void SigOutputCmd(QString str);
    void SigTcpConnect();
    void SigTcpDisConnect();
    void SigRecvRsp(QString strRsp);
    // Every chunk of bytes received, before framing (always before the replies it completes).
    void SigBytesIn(QByteArray bytes);
    void SigComErr(int iErr);
    // A connection attempt failed (refused, unreachable, timed out) or the socket failed.
    void SigTcpError(QString strErr);
    // The I/O thread has sent everything queued so far, gaps included.
    void SigSendIdle();

private:
    void enqueue(SendItem &&item);
    bool echoAndQueue(const QByteArray &bytes);
    // Runs fn on the I/O thread and waits for it at most timeoutMs; false on time-out.
    bool runOnLink(const std::function<void()> &fn, int timeoutMs);

    CSendQueue m_queue;
    CLinkMailbox m_mailbox;
    std::mutex m_finishLock;
    mutable std::mutex m_errorLock;
    QString m_serialError;
    SerialLine m_serialLine; // guarded by m_errorLock
    std::atomic<int> m_deviceMode {ModeControlSystem};
    std::atomic<int> m_gapOverride {-1};
    std::atomic<bool> m_serialOpen {false};
    std::atomic<quint64> m_completed {0};
    QThread *m_thread = nullptr;
    CLinkWorker *m_worker = nullptr;

    friend class CLinkWorker;
};

// Appends the names of the machine's serial ports. Pseudo-terminals are never listed; the
// port field therefore also takes a typed device path.
void EnumSerialPorts(QStringList &list);
