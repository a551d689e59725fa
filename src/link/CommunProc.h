#pragma once

#include "link/LinkMailbox.h"
#include "link/SendQueue.h"
#include "link/SerialLine.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QThread;
class CLinkWorker;
class CSendJob;
class CTrafficLog;

// Every byte the console sends leaves through this object. Callers on any thread put items
// into a first-in-first-out queue and return at once; the link's own I/O thread owns the
// serial port and the TCP socket, takes the items one at a time, waits each item's delay,
// writes it and, outside processor mode, keeps CmdDelay/Delay between items. Replies are
// framed on the I/O thread as their bytes arrive and reach this object's thread as
// SigRecvRsp. The serial transport is in use after OpenSerial, the socket after ConnectTcp.
// Items taken off the queue while the transport in use is not open are dropped at once (no
// delay, no gap), counted, and reported once per run as SigItemsDropped, so nothing queued
// while the link was down is delivered late after it comes back.
//
// Everything queued goes in as a job: the items a CSendJob scope collected on its thread, or
// one lone item. A job is queued whole or, when it does not fit in the bounded queue, refused
// whole; CancelJob takes its waiting items out at once, so after a Stop at most the item
// already on the line still goes out. Jobs of a scope report their progress and their end.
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
    // The QAbstractSocket::SocketError of the last SigTcpError (tells refused from others).
    int LastTcpError() const { return m_lastTcpError.load(); }
    void DisconnectTcp();

    // Device mode of the run: 0 control system (commands paced), 1 processor (back to back).
    void SetDeviceMode(int mode) { m_deviceMode.store(mode); }
    int GetDeviceMode() const { return m_deviceMode.load(); }
    // Gap after each item outside processor mode. Producers on other threads never read the
    // settings store: the link keeps a snapshot of CmdDelay/Delay, taken by whoever owns the
    // link on its own thread: at construction, at every OpenSerial and ConnectTcp, and at
    // RefreshGap (call it when the setting changed). A value of 0 or more fixes the gap
    // instead; a negative one returns to the setting (and takes a snapshot now).
    void SetGapOverride(int ms);
    void RefreshGap();
    int Gap() const { return m_gap.load(); }

    // Queueing; every call returns at once. Inside a CSendJob scope of this thread the item
    // joins that job; otherwise it is a job of its own, and false when the queue is full.
    bool SendCmd(const QString &text);
    bool SendBytes(const char *data, int length, quint32 baud = 0);
    bool SendBytes(const QByteArray &bytes, quint32 baud = 0);
    // A pause of its own comes after the gap of the item before it and has a gap of its own;
    // a pause inside a job ends ms after the previous item of that job left the line (no gap
    // of its own), so a job's waits are measured at the wire.
    bool SendPause(int ms);
    bool SendRaw(const QByteArray &bytes);
    // Typed console bytes (ConsoleText::ParseHex / ParseDecimal). A line with a bad piece is
    // refused whole: nothing is echoed or queued, false is returned and error (when given)
    // names the piece.
    bool SendHexText(const QString &text, QString *error = nullptr);
    bool SendDecimalText(const QString &text, QString *error = nullptr);

    // TCP keep-alive on every connection: first probe after this idle time, then probes at
    // the interval, the link given up after the count of unanswered probes.
    static constexpr int kKeepAliveIdleS = 5;
    static constexpr int kKeepAliveIntervalS = 2;
    static constexpr int kKeepAliveProbes = 3;
    struct KeepAlive
    {
        bool on = false;
        int idleS = 0;
        int intervalS = 0;
        int probes = 0;
        int userTimeoutMs = 0;
    };
    // The keep-alive settings of the connected socket as the system reports them.
    KeepAlive TcpKeepAlive();

    // Every chunk sent and received goes to log (none when null); with echo on it is also
    // emitted as SigTraffic, for a log pane.
    void SetTrafficLog(std::shared_ptr<CTrafficLog> log);
    std::shared_ptr<CTrafficLog> TrafficLog() const;
    void SetTrafficEcho(bool on) { m_trafficEcho.store(on); }

    // A monotonic clock in milliseconds, the clock of the two stamps below.
    static qint64 NowMs();
    // When bytes were last received, and last sent or received (0: never).
    qint64 LastReceiveMs() const { return m_lastRxMs.load(); }
    qint64 LastTrafficMs() const { return qMax(m_lastRxMs.load(), m_lastTxMs.load()); }

    // Data items dropped because no transport was usable, since creation.
    quint64 DroppedItems() const { return m_dropped.load(); }
    // Reads what the transport holds now and delivers every reply framed so far to this
    // object's receivers before it returns (call on this object's thread), so a tool that
    // stops listening loses no reply that had already arrived.
    void DrainReplies();

    // Items waiting in the queue (not counting the one being sent).
    size_t QueuedItems() const { return m_queue.Size(); }
    static constexpr size_t kQueueCapacity = CSendQueue::kCapacity;

    // Takes the job's waiting items off the queue at once (a pause it is in ends too); the
    // item already on the line still goes out. False when the job has ended or never was.
    bool CancelJob(quint64 id);
    // True from the commit of a job until its last item was sent, dropped or cancelled.
    bool JobPending(quint64 id) const;
    // Items of the job done so far and in all; false when it is not pending.
    bool JobProgress(quint64 id, int *done, int *total) const;
    // How a job ended: items sent (pauses served count here), dropped, cancelled.
    struct JobOutcome
    {
        int sent = 0;
        int dropped = 0;
        int cancelled = 0;
    };
    // Blocks the calling thread (never the link's or this object's) until the job ended or
    // timeoutMs passed; true when it ended. outcome is filled for one of the recent jobs.
    bool WaitForJob(quint64 id, int timeoutMs, JobOutcome *outcome = nullptr) const;
    // Items the I/O thread has finished (sent or dropped, with their gap), since creation.
    quint64 CompletedItems() const { return m_completed.load(); }

signals:
    void SigOutputCmd(QString str);
    void SigTcpConnect();
    void SigTcpDisConnect();
    void SigRecvRsp(QString strRsp);
    // Every chunk of bytes received, before framing (always before the replies it completes).
    void SigBytesIn(QByteArray bytes);
    // A serial line error: the system's code of the failing call (SerialErrorString() holds
    // its text), once per run of failures on an open port; 0 when that port reads again.
    void SigComErr(int iErr);
    // A connection attempt failed (refused, unreachable, timed out) or the socket failed.
    void SigTcpError(QString strErr);
    // The I/O thread has sent everything queued so far, gaps included.
    void SigSendIdle();
    // count data items were dropped in a row because no transport was usable.
    void SigItemsDropped(int count);
    // The first item after a dropped run went out.
    void SigSendResumed();
    // One chunk sent or received, as a traffic log line (only while echo is on).
    void SigTraffic(QString line);
    // A job of a scope: one more of its items was sent or dropped (done counts both).
    void SigJobProgress(quint64 id, int done, int total);
    // A job of a scope ended: every item sent, dropped (no transport) or cancelled.
    void SigJobDone(quint64 id, int sent, int dropped, int cancelled);
    // A job or a lone item did not fit in the queue; nothing of it was queued.
    void SigJobRefused(QString message);

private:
    struct JobRecord
    {
        QString owner;
        int total = 0;
        int sent = 0;
        int dropped = 0;
        int cancelled = 0;
        int done() const { return sent + dropped + cancelled; }
    };

    bool enqueue(SendItem &&item);
    bool commitJob(CSendJob &job);
    void refused(const QString &message);
    void wake();
    // I/O thread: the item of a job was sent (ok) or dropped; cancelled items removed.
    void jobItemDone(quint64 id, bool ok);
    void jobCancelled(quint64 id, int removed);
    void finishJobIfDone(quint64 id, const JobRecord &r, std::unique_lock<std::mutex> &lock);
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
    std::atomic<int> m_gap {0};
    std::atomic<quint64> m_nextJob {1};
    mutable std::mutex m_jobLock;
    mutable std::condition_variable m_jobEnded;
    std::unordered_map<quint64, JobRecord> m_jobs;      // guarded by m_jobLock
    std::deque<std::pair<quint64, JobOutcome>> m_ended; // the latest ended jobs, m_jobLock
    std::atomic<bool> m_serialOpen {false};
    std::atomic<quint64> m_completed {0};
    std::atomic<quint64> m_dropped {0};
    std::atomic<qint64> m_lastRxMs {0};
    std::atomic<qint64> m_lastTxMs {0};
    std::atomic<bool> m_trafficEcho {false};
    std::atomic<int> m_lastTcpError {-1};
    mutable std::mutex m_trafficLock;
    std::shared_ptr<CTrafficLog> m_trafficLog;
    QThread *m_thread = nullptr;
    CLinkWorker *m_worker = nullptr;

    friend class CLinkWorker;
    friend class CSendJob;
};

// A job in the making: while the scope is open, every Send* call this thread makes on the
// link adds an item to the job instead of queueing it; Commit (or the end of the scope) puts
// the job on the queue whole, or refuses it whole when it does not fit. A scope opened inside
// another one for the same link on the same thread joins the outer job. Callers that queue
// through the link as always (protocol sender, grid, plan core) need no change to become one
// job: the scope around them is enough.
class CSendJob
{
public:
    CSendJob(CCommunProc *link, const QString &owner);
    ~CSendJob();
    CSendJob(const CSendJob &) = delete;
    CSendJob &operator=(const CSendJob &) = delete;

    // Queues what was collected; false (Error() says why, nothing queued) when it was refused.
    // An empty job queues nothing and succeeds. Later calls return the first outcome.
    bool Commit();
    quint64 Id() const { return m_id; }
    QString Owner() const { return m_owner; }
    int Size() const;
    QString Error() const { return m_error; }
    // Whether anything was queued at the commit (a joined scope: the outer job decides).
    bool Queued() const { return m_queued; }

private:
    friend class CCommunProc;
    CSendJob *root();

    CCommunProc *m_link;
    QString m_owner;
    quint64 m_id = 0;
    std::vector<SendItem> m_items;
    CSendJob *m_outer = nullptr; // a scope of the same link this one joined
    CSendJob *m_below = nullptr; // the scope open on this thread before this one
    bool m_committed = false;
    bool m_ok = true;
    bool m_queued = false;
    QString m_error;
};

// Appends the names of the machine's serial ports. Pseudo-terminals are never listed; the
// port field therefore also takes a typed device path.
void EnumSerialPorts(QStringList &list);
