#include "link/CommunProc.h"

#include "config/LocalConfig.h"
#include "link/ConsoleText.h"
#include "link/LinkWorker.h"
#include "link/PreciseWait.h"
#include "link/SerialFault.h"
#include "link/TrafficLog.h"
#include "base/LocalCodec.h"

#include <QCoreApplication>
#include <QSerialPortInfo>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <termios.h>

namespace {

// Open and close wait for the I/O thread; it never blocks for long, so this only trips
// when something is badly wrong, and the caller then gets "failed" instead of a hang.
constexpr int kLinkCallTimeoutMs = 5000;
// Items sent back to back before the consumer lets the event loop read replies.
constexpr int kBurstItems = 256;
// Rate switching: time for the line to settle after a switch, and how long an item sent
// at its own rate keeps that rate before the port returns to its current rate.
constexpr int kSwitchSettleMs = 100;
constexpr int kItemRateHoldMs = 200;
// Items dropped within this time of each other count as one run: one report for a burst of
// operator actions on a dead link, however the I/O thread happened to take them.
constexpr int kDropRunQuietMs = 100;
// Unacknowledged data holds keep-alive off; this bounds how long it may stay unacknowledged,
// so a link that dies under a write is found in about the keep-alive's own time.
constexpr int kTcpUserTimeoutMs =
    (CCommunProc::kKeepAliveIdleS + CCommunProc::kKeepAliveIntervalS * CCommunProc::kKeepAliveProbes) * 1000;

void applyKeepAlive(qintptr fd)
{
    if (fd < 0)
        return;
    const int on = 1;
    const int idle = CCommunProc::kKeepAliveIdleS;
    const int interval = CCommunProc::kKeepAliveIntervalS;
    const int probes = CCommunProc::kKeepAliveProbes;
    const unsigned int userTimeout = kTcpUserTimeoutMs;
    const int s = static_cast<int>(fd);
    ::setsockopt(s, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    ::setsockopt(s, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    ::setsockopt(s, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    ::setsockopt(s, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
    ::setsockopt(s, IPPROTO_TCP, TCP_USER_TIMEOUT, &userTimeout, sizeof userTimeout);
}

CCommunProc *s_instance = nullptr;

void stopInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------
// CCommunProc: producer side, any thread.

CCommunProc *CCommunProc::Instance()
{
    static std::once_flag once;
    std::call_once(once, [] {
        s_instance = new CCommunProc;
        if (QCoreApplication *app = QCoreApplication::instance()) {
            if (s_instance->thread() != app->thread())
                s_instance->moveToThread(app->thread());
            // The I/O thread must end before the application object goes away.
            qAddPostRoutine(stopInstance);
        }
    });
    return s_instance;
}

CCommunProc::CCommunProc(QObject *parent) : QObject(parent)
{
    // Created here, on the constructing thread, so the I/O thread never races to create it.
    CLocalConfig::Instance();
    RefreshGap();

    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("link-io"));
    m_worker = new CLinkWorker(this);
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::started, m_worker, &CLinkWorker::Init, Qt::DirectConnection);
    connect(
        m_thread, &QThread::finished, m_worker, [this] { std::lock_guard<std::mutex> done(m_finishLock); },
        Qt::DirectConnection);

    // Every signal of the worker crosses to this object's thread, so receivers see them in
    // arrival order on the thread that owns them, whatever connection type they use.
    connect(m_worker, &CLinkWorker::SigRecv, this, &CCommunProc::SigRecvRsp, Qt::QueuedConnection);
    connect(m_worker, &CLinkWorker::SigBytesIn, this, &CCommunProc::SigBytesIn, Qt::QueuedConnection);
    connect(m_worker, &CLinkWorker::SigComErr, this, &CCommunProc::SigComErr, Qt::QueuedConnection);
    connect(m_worker, &CLinkWorker::SigTcpUp, this, &CCommunProc::SigTcpConnect, Qt::QueuedConnection);
    connect(m_worker, &CLinkWorker::SigTcpDown, this, &CCommunProc::SigTcpDisConnect, Qt::QueuedConnection);
    connect(m_worker, &CLinkWorker::SigTcpError, this, &CCommunProc::SigTcpError, Qt::QueuedConnection);
    connect(m_worker, &CLinkWorker::SigIdle, this, &CCommunProc::SigSendIdle, Qt::QueuedConnection);
    connect(m_worker, &CLinkWorker::SigDropped, this, &CCommunProc::SigItemsDropped, Qt::QueuedConnection);
    connect(m_worker, &CLinkWorker::SigResumed, this, &CCommunProc::SigSendResumed, Qt::QueuedConnection);
    connect(m_worker, &CLinkWorker::SigTraffic, this, &CCommunProc::SigTraffic, Qt::QueuedConnection);
    connect(m_worker, &CLinkWorker::SigJobProgress, this, &CCommunProc::SigJobProgress, Qt::QueuedConnection);
    connect(m_worker, &CLinkWorker::SigJobDone, this, &CCommunProc::SigJobDone, Qt::QueuedConnection);
    m_thread->start();
}

CCommunProc::~CCommunProc()
{
    CLinkWorker *worker = m_worker;
    // The I/O thread ends its own loop, so no other thread touches its event dispatcher
    // while it shuts down.
    const bool answered = runOnLink(
        [worker] {
            worker->Shutdown();
            QThread::currentThread()->quit();
        },
        kLinkCallTimeoutMs);
    if (!answered)
        m_thread->quit();
    m_thread->wait();
    // Pairs with the lock taken as the thread finished: everything it did happened before
    // what follows (QThread::wait alone does not tell ThreadSanitizer so).
    std::lock_guard<std::mutex> finished(m_finishLock);
    delete m_worker;
    delete m_thread;
}

bool CCommunProc::runOnLink(const std::function<void()> &fn, int timeoutMs)
{
    if (QThread::currentThread() == m_thread) {
        fn();
        return true;
    }
    struct Done
    {
        std::mutex lock;
        std::condition_variable cv;
        bool done = false;
    };
    auto done = std::make_shared<Done>();
    m_mailbox.Post([fn, done] {
        fn();
        std::lock_guard<std::mutex> lock(done->lock);
        done->done = true;
        done->cv.notify_all();
    });
    std::unique_lock<std::mutex> lock(done->lock);
    return done->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return done->done; });
}

bool CCommunProc::OpenSerial(const QString &name, int baud)
{
    RefreshGap();
    struct Result
    {
        bool ok = false;
        QString error;
    };
    auto result = std::make_shared<Result>();
    CLinkWorker *worker = m_worker;
    const bool finished = runOnLink(
        [worker, name, baud, result] { result->ok = worker->OpenSerial(name, baud, &result->error); },
        kLinkCallTimeoutMs);
    std::lock_guard<std::mutex> lock(m_errorLock);
    if (!finished) {
        m_serialError = tr("The link did not answer in time.");
        return false;
    }
    m_serialError = result->error;
    m_serialOpen.store(result->ok);
    return result->ok;
}

void CCommunProc::SetSerialLine(const SerialLine &line)
{
    std::lock_guard<std::mutex> lock(m_errorLock);
    m_serialLine = line;
}

SerialLine CCommunProc::GetSerialLine() const
{
    std::lock_guard<std::mutex> lock(m_errorLock);
    return m_serialLine;
}

void CCommunProc::CloseSerial()
{
    CLinkWorker *worker = m_worker;
    runOnLink([worker] { worker->CloseSerial(); }, kLinkCallTimeoutMs);
    m_serialOpen.store(false);
}

QString CCommunProc::SerialErrorString() const
{
    std::lock_guard<std::mutex> lock(m_errorLock);
    return m_serialError;
}

qint64 CCommunProc::NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void CCommunProc::SetTrafficLog(std::shared_ptr<CTrafficLog> log)
{
    std::lock_guard<std::mutex> lock(m_trafficLock);
    m_trafficLog = std::move(log);
}

std::shared_ptr<CTrafficLog> CCommunProc::TrafficLog() const
{
    std::lock_guard<std::mutex> lock(m_trafficLock);
    return m_trafficLog;
}

void CCommunProc::DrainReplies()
{
    CLinkWorker *worker = m_worker;
    runOnLink([worker] { worker->ReadPending(); }, kLinkCallTimeoutMs);
    // The replies the worker emitted are queued to this thread; deliver them now.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

CCommunProc::KeepAlive CCommunProc::TcpKeepAlive()
{
    auto result = std::make_shared<KeepAlive>();
    CLinkWorker *worker = m_worker;
    runOnLink([worker, result] { *result = worker->ReadKeepAlive(); }, kLinkCallTimeoutMs);
    return *result;
}

void CCommunProc::ConnectTcp(const QString &host, quint16 port)
{
    RefreshGap();
    CLinkWorker *worker = m_worker;
    m_mailbox.Post([worker, host, port] { worker->ConnectTcp(host, port); });
}

void CCommunProc::DisconnectTcp()
{
    CLinkWorker *worker = m_worker;
    m_mailbox.Post([worker] { worker->DisconnectTcp(); });
}

namespace {
// The job scopes open on this thread, innermost first (linked through m_below).
thread_local CSendJob *t_openJobs = nullptr;
} // namespace

void CCommunProc::SetGapOverride(int ms)
{
    m_gapOverride.store(ms);
    RefreshGap();
}

void CCommunProc::RefreshGap()
{
    const int override = m_gapOverride.load();
    m_gap.store(override >= 0 ? override : qMax(0, CLocalConfig::Instance()->GetCmdDelay()));
}

void CCommunProc::wake()
{
    CLinkWorker *worker = m_worker;
    m_mailbox.Post([worker] { worker->Pump(); });
}

void CCommunProc::refused(const QString &message)
{
    // Reported on this object's thread, like every other signal of the link.
    QMetaObject::invokeMethod(
        this, [this, message] { emit SigJobRefused(message); }, Qt::QueuedConnection);
}

bool CCommunProc::enqueue(SendItem &&item)
{
    item.gap = m_gap.load();
    for (CSendJob *scope = t_openJobs; scope; scope = scope->m_below) {
        if (scope->m_link != this)
            continue;
        CSendJob *job = scope->root();
        if (job->m_committed)
            break; // a committed scope no longer collects: the item is a job of its own
        item.job = job->m_id;
        if (item.data.isEmpty() && item.delay > 0) {
            // A wait inside a job is measured from the item before it; it adds no gap.
            item.fromPrevious = true;
            item.gap = 0;
        }
        job->m_items.push_back(std::move(item));
        return true;
    }
    bool wakeWorker = false;
    if (!m_queue.Push(std::move(item), &wakeWorker)) {
        refused(tr("A command was not sent: the send queue is full (%1 items).").arg(kQueueCapacity));
        return false;
    }
    if (wakeWorker)
        wake();
    return true;
}

bool CCommunProc::commitJob(CSendJob &job)
{
    const int count = static_cast<int>(job.m_items.size());
    {
        std::lock_guard<std::mutex> lock(m_jobLock);
        JobRecord &r = m_jobs[job.m_id];
        r.owner = job.m_owner;
        r.total = count;
    }
    bool wakeWorker = false;
    size_t queuedNow = 0;
    if (!m_queue.PushAll(std::move(job.m_items), &wakeWorker, &queuedNow)) {
        {
            std::lock_guard<std::mutex> lock(m_jobLock);
            m_jobs.erase(job.m_id);
        }
        job.m_error = tr("\"%1\" (%2 items) was not sent: the send queue holds at most %3 items and %4 "
                         "are waiting.")
                          .arg(job.m_owner, QString::number(count),
                               QString::number(kQueueCapacity), QString::number(queuedNow));
        refused(job.m_error);
        return false;
    }
    job.m_items.clear();
    if (wakeWorker)
        wake();
    return true;
}

bool CCommunProc::CancelJob(quint64 id)
{
    if (!JobPending(id))
        return false;
    const int removed = static_cast<int>(m_queue.RemoveJob(id));
    // The I/O thread counts them and ends a pause of the job it may be in, so the job's end
    // is reported once, in order with its other signals.
    CLinkWorker *worker = m_worker;
    m_mailbox.Post([worker, id, removed] { worker->CancelJob(id, removed); });
    return true;
}

bool CCommunProc::JobPending(quint64 id) const
{
    std::lock_guard<std::mutex> lock(m_jobLock);
    return m_jobs.count(id) != 0;
}

bool CCommunProc::JobProgress(quint64 id, int *done, int *total) const
{
    std::lock_guard<std::mutex> lock(m_jobLock);
    const auto it = m_jobs.find(id);
    if (it == m_jobs.end())
        return false;
    if (done)
        *done = it->second.done();
    if (total)
        *total = it->second.total;
    return true;
}

bool CCommunProc::WaitForJob(quint64 id, int timeoutMs, JobOutcome *outcome) const
{
    std::unique_lock<std::mutex> lock(m_jobLock);
    if (!m_jobEnded.wait_for(lock, std::chrono::milliseconds(qMax(0, timeoutMs)),
                             [this, id] { return m_jobs.count(id) == 0; }))
        return false;
    if (outcome) {
        for (const auto &e : m_ended)
            if (e.first == id)
                *outcome = e.second;
    }
    return true;
}

void CCommunProc::jobItemDone(quint64 id, bool ok)
{
    std::unique_lock<std::mutex> lock(m_jobLock);
    const auto it = m_jobs.find(id);
    if (it == m_jobs.end())
        return;
    JobRecord &r = it->second;
    if (ok)
        ++r.sent;
    else
        ++r.dropped;
    const int done = r.done();
    const int total = r.total;
    if (done < total) {
        lock.unlock();
        emit m_worker->SigJobProgress(id, done, total);
        return;
    }
    finishJobIfDone(id, r, lock);
}

void CCommunProc::jobCancelled(quint64 id, int removed)
{
    std::unique_lock<std::mutex> lock(m_jobLock);
    const auto it = m_jobs.find(id);
    if (it == m_jobs.end())
        return;
    it->second.cancelled += removed;
    finishJobIfDone(id, it->second, lock);
}

void CCommunProc::finishJobIfDone(quint64 id, const JobRecord &r, std::unique_lock<std::mutex> &lock)
{
    if (r.done() < r.total)
        return;
    const int total = r.total, sent = r.sent, dropped = r.dropped, cancelled = r.cancelled;
    m_jobs.erase(id);
    // Kept for a while, for a producer that waits for its job on a thread of its own.
    constexpr size_t kEndedKept = 256;
    m_ended.emplace_back(id, JobOutcome {sent, dropped, cancelled});
    if (m_ended.size() > kEndedKept)
        m_ended.pop_front();
    lock.unlock();
    m_jobEnded.notify_all();
    emit m_worker->SigJobProgress(id, total, total);
    emit m_worker->SigJobDone(id, sent, dropped, cancelled);
}

bool CCommunProc::SendCmd(const QString &text)
{
    QByteArray bytes = LocalCodec::fromUnicode(text);
    if (bytes.isEmpty())
        return false;
    return enqueue(SendItem {0, 0, std::move(bytes)});
}

bool CCommunProc::SendBytes(const char *data, int length, quint32 baud)
{
    if (length < 1 || !data)
        return false;
    return enqueue(SendItem {0, baud, QByteArray(data, length)});
}

bool CCommunProc::SendBytes(const QByteArray &bytes, quint32 baud)
{
    if (bytes.isEmpty())
        return false;
    return enqueue(SendItem {0, baud, bytes});
}

bool CCommunProc::SendPause(int ms)
{
    return enqueue(SendItem {qMax(0, ms), 0, QByteArray()});
}

bool CCommunProc::echoAndQueue(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return false;
    emit SigOutputCmd(ConsoleText::EchoBytes(bytes));
    return enqueue(SendItem {0, 0, bytes});
}

bool CCommunProc::SendRaw(const QByteArray &bytes)
{
    return echoAndQueue(bytes);
}

namespace {
bool queueParsed(const ConsoleText::Parsed &parsed, QString *error,
                 const std::function<bool(const QByteArray &)> &queue)
{
    if (error)
        *error = parsed.error;
    return parsed.ok() && queue(parsed.bytes);
}
} // namespace

bool CCommunProc::SendHexText(const QString &text, QString *error)
{
    return queueParsed(ConsoleText::ParseHex(text), error,
                       [this](const QByteArray &b) { return echoAndQueue(b); });
}

bool CCommunProc::SendDecimalText(const QString &text, QString *error)
{
    return queueParsed(ConsoleText::ParseDecimal(text), error,
                       [this](const QByteArray &b) { return echoAndQueue(b); });
}

CSendJob::CSendJob(CCommunProc *link, const QString &owner) : m_link(link), m_owner(owner)
{
    for (CSendJob *scope = t_openJobs; scope; scope = scope->m_below) {
        if (scope->m_link == link && !scope->root()->m_committed) {
            m_outer = scope->root();
            break;
        }
    }
    m_id = m_outer ? m_outer->m_id : link->m_nextJob.fetch_add(1);
    m_below = t_openJobs;
    t_openJobs = this;
}

CSendJob::~CSendJob()
{
    Commit();
    // Scopes end in the reverse order of their opening, but be safe with any order.
    for (CSendJob **p = &t_openJobs; *p; p = &(*p)->m_below) {
        if (*p == this) {
            *p = m_below;
            break;
        }
    }
}

CSendJob *CSendJob::root()
{
    return m_outer ? m_outer : this;
}

int CSendJob::Size() const
{
    return static_cast<int>(m_outer ? m_outer->m_items.size() : m_items.size());
}

bool CSendJob::Commit()
{
    if (m_committed)
        return m_ok;
    m_committed = true;
    if (m_outer)
        return m_ok; // the outer job is queued (or refused) whole
    if (m_items.empty())
        return m_ok;
    m_ok = m_link->commitJob(*this);
    m_queued = m_ok;
    return m_ok;
}

void EnumSerialPorts(QStringList &list)
{
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports)
        list.append(info.portName());
}

// ---------------------------------------------------------------------------------------
// CLinkWorker: consumer side, I/O thread only.

CLinkWorker::CLinkWorker(CCommunProc *owner) : m_owner(owner) {}

CLinkWorker::~CLinkWorker() = default;

void CLinkWorker::Init()
{
    m_mailNotifier = new QSocketNotifier(m_owner->m_mailbox.Fd(), QSocketNotifier::Read, this);
    connect(m_mailNotifier, &QSocketNotifier::activated, this, [this] { m_owner->m_mailbox.Drain(); });
    m_port = new QSerialPort(this);
    m_socket = new QTcpSocket(this);
    m_wait = new CPreciseWait(this);
    m_dropQuiet = new QTimer(this);
    m_dropQuiet->setSingleShot(true);
    m_dropQuiet->setInterval(kDropRunQuietMs);
    connect(m_dropQuiet, &QTimer::timeout, this, &CLinkWorker::endDropRun);

    connect(m_wait, &CPreciseWait::SigTimeout, this, [this] {
        std::function<void()> fn = std::move(m_afterWait);
        m_afterWait = nullptr;
        if (fn)
            fn();
    });
    connect(m_port, &QSerialPort::readyRead, this, &CLinkWorker::onSerialReadyRead);
    connect(m_port, &QSerialPort::errorOccurred, this, &CLinkWorker::onSerialError);
    connect(m_socket, &QTcpSocket::readyRead, this, &CLinkWorker::onTcpReadyRead);
    connect(m_socket, &QTcpSocket::connected, this, [this] {
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // A processor switched off or a cable pulled between switches sends nothing; without
        // keep-alive the socket would look connected until TCP gives up, many minutes later.
        applyKeepAlive(m_socket->socketDescriptor());
        traffic(CTrafficLog::Direction::Note,
                QStringLiteral("tcp connected to %1:%2")
                    .arg(m_socket->peerName(), QString::number(m_socket->peerPort()))
                    .toUtf8());
        emit SigTcpUp();
    });
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        traffic(CTrafficLog::Direction::Note, QByteArrayLiteral("tcp disconnected"));
        emit SigTcpDown();
    });
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (m_draining)
            return;
        m_owner->m_lastTcpError.store(static_cast<int>(m_socket->error()));
        traffic(CTrafficLog::Direction::Note, ("tcp error: " + m_socket->errorString()).toUtf8());
        emit SigTcpError(m_socket->errorString());
    });
}

void CLinkWorker::Shutdown()
{
    // Called from a mailbox call, i.e. inside the notifier's own signal.
    m_mailNotifier->setEnabled(false);
    m_mailNotifier->deleteLater();
    if (m_wait)
        m_wait->Stop();
    m_afterWait = nullptr;
    if (m_port && m_port->isOpen())
        m_port->close();
    if (m_socket)
        m_socket->abort();
    delete m_port;
    delete m_socket;
    delete m_wait;
    delete m_dropQuiet;
    m_dropQuiet = nullptr;
    m_port = nullptr;
    m_socket = nullptr;
    m_wait = nullptr;
}

bool CLinkWorker::OpenSerial(const QString &name, int baud, QString *error)
{
    if (!m_port)
        return false;
    if (m_port->isOpen())
        m_port->close();
    m_serialSelected = true;
    m_closePending = false;
    // A new port owes its first failure a report, and only a failure on it earns a recovery.
    m_errorReported = false;
    // QSerialPort takes both a port name and an absolute device path.
    m_port->setPortName(name);
    m_port->setBaudRate(baud);
    const SerialLine line = m_owner->GetSerialLine();
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(line.parity);
    m_port->setStopBits(line.stopBits);
    m_port->setFlowControl(line.flow);
    if (!m_port->open(QIODevice::ReadWrite)) {
        *error = QStringLiteral("%1: %2").arg(name, m_port->errorString());
        m_port->clearError();
        return false;
    }
    m_port->clear(QSerialPort::AllDirections);
    m_currentBaud = static_cast<quint32>(baud);
    traffic(CTrafficLog::Direction::Note,
            QStringLiteral("serial %1 open at %2 baud").arg(name, QString::number(baud)).toUtf8());
    return true;
}

void CLinkWorker::CloseSerial()
{
    if (m_port && m_port->isOpen())
        m_port->close();
}

void CLinkWorker::ConnectTcp(const QString &host, quint16 port)
{
    m_serialSelected = false;
    if (!m_socket)
        return;
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->abort();
    m_socket->connectToHost(host, port, QIODevice::ReadWrite);
}

void CLinkWorker::DisconnectTcp()
{
    if (m_socket)
        m_socket->disconnectFromHost();
}

void CLinkWorker::Pump()
{
    if (!m_busy)
        next();
}

CCommunProc::KeepAlive CLinkWorker::ReadKeepAlive() const
{
    CCommunProc::KeepAlive k;
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return k;
    const int s = static_cast<int>(m_socket->socketDescriptor());
    int v = 0;
    socklen_t len = sizeof v;
    if (::getsockopt(s, SOL_SOCKET, SO_KEEPALIVE, &v, &len) == 0)
        k.on = v != 0;
    len = sizeof v;
    if (::getsockopt(s, IPPROTO_TCP, TCP_KEEPIDLE, &v, &len) == 0)
        k.idleS = v;
    len = sizeof v;
    if (::getsockopt(s, IPPROTO_TCP, TCP_KEEPINTVL, &v, &len) == 0)
        k.intervalS = v;
    len = sizeof v;
    if (::getsockopt(s, IPPROTO_TCP, TCP_KEEPCNT, &v, &len) == 0)
        k.probes = v;
    unsigned int u = 0;
    len = sizeof u;
    if (::getsockopt(s, IPPROTO_TCP, TCP_USER_TIMEOUT, &u, &len) == 0)
        k.userTimeoutMs = static_cast<int>(u);
    return k;
}

void CLinkWorker::ReadPending()
{
    if (m_serialSelected) {
        if (m_port && m_port->isOpen()) {
            m_port->waitForReadyRead(0);
            onSerialReadyRead();
        }
    } else if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState) {
        // Finding nothing is no error of the link: the time-out it sets is ignored.
        m_draining = true;
        m_socket->waitForReadyRead(0);
        m_draining = false;
        onTcpReadyRead();
    }
}

bool CLinkWorker::usable() const
{
    if (m_serialSelected)
        return m_port && m_port->isOpen() && !m_closePending;
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void CLinkWorker::dropItem()
{
    if (!m_item.data.isEmpty()) {
        ++m_dropRun;
        m_owner->m_dropped.fetch_add(1);
    }
    // A pause has nothing to lose: it counts as served.
    itemDone(m_item.data.isEmpty());
    m_item = SendItem();
}

void CLinkWorker::itemDone(bool ok)
{
    if (m_item.job != 0)
        m_owner->jobItemDone(m_item.job, ok);
}

void CLinkWorker::CancelJob(quint64 id, int removed)
{
    bool endedPause = false;
    if (m_inDelay && m_itemTaken && m_item.job == id) {
        // Nothing of it reached the line yet: it goes with the rest of its job.
        m_wait->Stop();
        m_afterWait = nullptr;
        m_inDelay = false;
        m_itemTaken = false;
        m_item = SendItem();
        endedPause = true;
    }
    m_owner->jobCancelled(id, removed + (endedPause ? 1 : 0));
    if (endedPause)
        next();
}

void CLinkWorker::endDropRun()
{
    m_dropQuiet->stop();
    if (m_dropRun == 0)
        return;
    const int count = m_dropRun;
    m_dropRun = 0;
    m_resumePending = true;
    traffic(CTrafficLog::Direction::Note,
            QStringLiteral("%1 commands not sent: not connected").arg(count).toUtf8());
    emit SigDropped(count);
}

void CLinkWorker::sent(const QByteArray &bytes)
{
    m_lastLeftNs = CPreciseWait::NowNs();
    m_lastJob = m_item.job;
    endDropRun();
    if (m_resumePending) {
        m_resumePending = false;
        emit SigResumed();
    }
    traffic(CTrafficLog::Direction::Sent, bytes);
}

void CLinkWorker::traffic(CTrafficLog::Direction dir, const QByteArray &bytes)
{
    const qint64 now = CCommunProc::NowMs();
    if (dir == CTrafficLog::Direction::Received)
        m_owner->m_lastRxMs.store(now);
    else if (dir == CTrafficLog::Direction::Sent)
        m_owner->m_lastTxMs.store(now);
    const bool echo = m_owner->m_trafficEcho.load();
    std::shared_ptr<CTrafficLog> log = m_owner->TrafficLog();
    if (!log && !echo)
        return;
    const QDateTime when = QDateTime::currentDateTime();
    if (log)
        log->Write(dir, bytes, when);
    if (echo)
        emit SigTraffic(CTrafficLog::FormatLine(dir, bytes, when));
}

void CLinkWorker::next()
{
    if (m_busy && m_itemTaken)
        m_owner->m_completed.fetch_add(1);
    m_itemTaken = false;
    for (int dropped = 0;; ++dropped) {
        if (dropped == kBurstItems) {
            // A long run of drops still lets the event loop read and take calls.
            m_busy = true;
            QMetaObject::invokeMethod(this, &CLinkWorker::next, Qt::QueuedConnection);
            return;
        }
        if (!m_port || !m_owner->m_queue.Take(m_item)) {
            flushPending();
            if (m_dropRun > 0)
                m_dropQuiet->start();
            m_busy = false;
            m_burst = 0;
            emit SigIdle();
            return;
        }
        if (usable())
            break;
        // No transport: the item goes at once, without its delay or gap, and is counted.
        dropItem();
        m_owner->m_completed.fetch_add(1);
    }
    m_busy = true;
    m_itemTaken = true;
    auto afterDelay = [this] {
        m_inDelay = false;
        write();
    };
    if (m_item.fromPrevious) {
        // A wait of a job is a deadline after the item before it left the line: the time
        // that item's gap or a slow queue took counts towards it, and waits never add up
        // their own lateness. A job that starts with a wait counts from now.
        const qint64 now = CPreciseWait::NowNs();
        const qint64 from = m_lastJob == m_item.job && m_lastLeftNs > 0 ? m_lastLeftNs : now;
        const qint64 deadline = from + qint64(m_item.delay) * 1000000;
        if (deadline > now) {
            m_inDelay = true;
            waitUntilThen(deadline, afterDelay);
            return;
        }
        write();
        return;
    }
    if (m_item.delay > 0) {
        m_inDelay = true;
        waitThen(m_item.delay, afterDelay);
    } else {
        write();
    }
}

void CLinkWorker::write()
{
    if (m_item.data.isEmpty()) {
        m_lastLeftNs = CPreciseWait::NowNs();
        m_lastJob = m_item.job;
        itemDone(true);
        gap();
        return;
    }
    if (!usable()) {
        // The link went while the item waited for its delay: dropped at once, no gap.
        dropItem();
        continueQueue();
        return;
    }
    if (m_serialSelected) {
        if (m_item.baud != 0 && m_item.baud != m_currentBaud) {
            beginBaudSwitch();
            return;
        }
        m_port->write(m_item.data);
    } else {
        m_socket->write(m_item.data);
    }
    m_flushPending = true;
    sent(m_item.data);
    itemDone(true);
    gap();
}

void CLinkWorker::flushPending()
{
    // Items sent back to back leave together: the bytes on the wire are the same, and a
    // burst of window commands costs one system call instead of one per command. Anything
    // that waits flushes first, so a gap is always measured from the moment bytes left.
    if (!m_flushPending)
        return;
    m_flushPending = false;
    if (m_serialSelected) {
        if (m_port && m_port->isOpen())
            m_port->flush();
    } else if (m_socket) {
        m_socket->flush();
    }
    m_lastLeftNs = CPreciseWait::NowNs();
}

void CLinkWorker::gap()
{
    const int ms = m_item.gap;
    m_item = SendItem();
    if (m_owner->m_deviceMode.load() == CCommunProc::ModeControlSystem) {
        if (ms > 0) {
            waitThen(ms, [this] { next(); });
            return;
        }
    }
    continueQueue();
}

void CLinkWorker::continueQueue()
{
    // Back to back, but never so long that replies wait behind a flood of commands.
    if (++m_burst < kBurstItems) {
        next();
        return;
    }
    m_burst = 0;
    flushPending();
    QMetaObject::invokeMethod(this, &CLinkWorker::next, Qt::QueuedConnection);
}

void CLinkWorker::beginBaudSwitch()
{
    const quint32 rate = m_item.baud;
    drainThen([this, rate] {
        applyBaud(rate);
        waitThen(kSwitchSettleMs, [this] {
            if (usable()) {
                writeSerial(m_item.data);
                itemDone(true);
            } else {
                dropItem();
            }
            drainThen([this] {
                waitThen(kItemRateHoldMs, [this] {
                    applyBaud(m_currentBaud);
                    waitThen(kSwitchSettleMs, [this] { gap(); });
                });
            });
        });
    });
}

void CLinkWorker::applyBaud(quint32 baud)
{
    if (!m_port->isOpen())
        return;
    m_port->setBaudRate(static_cast<qint32>(baud));
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    // The output has drained before every switch (drainThen), so this only discards what a
    // driver might still hold. Input is never purged: replies of the processor that share the
    // line may be waiting to be read.
    m_port->clear(QSerialPort::Output);
}

void CLinkWorker::writeSerial(const QByteArray &bytes)
{
    m_port->write(bytes);
    sent(bytes);
    // Hand the bytes to the driver now rather than on the next loop pass, so the gap that
    // follows is measured from the moment they left.
    m_port->flush();
}

void CLinkWorker::drainThen(std::function<void()> fn, int attempts)
{
    flushPending();
    // Bytes still in Qt's buffer would be lost by the purge of a rate switch; wait for them
    // in 1 ms steps (the loop keeps reading meanwhile), for at most two seconds.
    if (m_port->isOpen() && m_port->bytesToWrite() > 0 && attempts < 2000) {
        m_port->flush();
        waitThen(1,
                 [this, fn = std::move(fn), attempts]() mutable { drainThen(std::move(fn), attempts + 1); });
        return;
    }
    if (m_port->isOpen() && m_port->handle() >= 0)
        ::tcdrain(m_port->handle());
    fn();
}

void CLinkWorker::waitThen(qint64 ms, std::function<void()> fn)
{
    flushPending();
    m_burst = 0;
    m_afterWait = std::move(fn);
    m_wait->Start(ms);
}

void CLinkWorker::waitUntilThen(qint64 deadlineNs, std::function<void()> fn)
{
    flushPending();
    m_burst = 0;
    m_afterWait = std::move(fn);
    m_wait->StartAt(deadlineNs);
}

void CLinkWorker::onSerialReadyRead()
{
    const QByteArray bytes = m_port->readAll();
    if (bytes.isEmpty())
        return;
    traffic(CTrafficLog::Direction::Received, bytes);
    if (m_errorReported) {
        m_errorReported = false;
        emit SigComErr(0);
    }
    emit SigBytesIn(bytes);
    QStringList replies;
    m_serialFramer.feed(bytes, replies);
    for (const QString &r : replies)
        emit SigRecv(r);
}

void CLinkWorker::onSerialError(QSerialPort::SerialPortError error)
{
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError)
        return;
    // Failures of an open are OpenSerial's result, not a line error.
    if (!m_port->isOpen() || m_closePending)
        return;
    serialLineFailed(error);
}

void CLinkWorker::serialLineFailed(QSerialPort::SerialPortError error)
{
    if (!m_errorReported) {
        m_errorReported = true;
        const SerialFault::Fault fault =
            SerialFault::Describe(error, m_port->errorString(), m_port->handle());
        const int code = fault.code;
        const QString message = fault.message;
        {
            std::lock_guard<std::mutex> lock(m_owner->m_errorLock);
            m_owner->m_serialError = message;
        }
        traffic(CTrafficLog::Direction::Note,
                QStringLiteral("serial line error %1: %2").arg(QString::number(code), message).toUtf8());
        emit SigComErr(code);
    }
    // A vanished device keeps the port "open" and floods errors; close it once the current
    // notification has returned, so nothing spins.
    m_closePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_closePending = false;
            if (!m_port) // shut down meanwhile
                return;
            if (m_port->isOpen())
                m_port->close();
            m_owner->m_serialOpen.store(false);
            m_port->clearError();
        },
        Qt::QueuedConnection);
}

void CLinkWorker::onTcpReadyRead()
{
    const QByteArray bytes = m_socket->readAll();
    if (!bytes.isEmpty())
        traffic(CTrafficLog::Direction::Received, bytes);
    emit SigBytesIn(bytes);
    QStringList replies;
    m_tcpFramer.feed(bytes, replies);
    for (const QString &r : replies)
        emit SigRecv(r);
}
