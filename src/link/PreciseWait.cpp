/*
 * Arms a one-shot wake-up at an absolute monotonic deadline and turns its expiry into one
 * SigTimeout on the owning thread's event loop. On Linux a timerfd watched by a QSocketNotifier
 * waits; if the descriptor cannot be created, a single-shot precise QTimer runs instead. m_active
 * ties StartAt, Stop and fired together.
 */
#include "link/PreciseWait.h"

#include <QSocketNotifier>
#include <QTimer>

#include <climits>
#include <ctime>

#ifdef Q_OS_LINUX
#include <sys/timerfd.h>
#include <unistd.h>
#endif

CPreciseWait::CPreciseWait(QObject *parent) : QObject(parent)
{
#ifdef Q_OS_LINUX
    m_fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_fd >= 0) {
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] {
            quint64 expirations = 0;
            // Drain the counter so the descriptor stops being readable.
            [[maybe_unused]] const ssize_t n = ::read(m_fd, &expirations, sizeof expirations);
            fired();
        });
        return;
    }
#endif
    m_fallback = new QTimer(this);
    m_fallback->setSingleShot(true);
    m_fallback->setTimerType(Qt::PreciseTimer);
    connect(m_fallback, &QTimer::timeout, this, &CPreciseWait::fired);
}

CPreciseWait::~CPreciseWait()
{
#ifdef Q_OS_LINUX
    if (m_fd >= 0) {
        // The notifier goes first, so it never watches a descriptor that is already closed.
        delete m_notifier;
        ::close(m_fd);
    }
#endif
}

qint64 CPreciseWait::NowNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void CPreciseWait::StartAt(qint64 deadlineNs)
{
    m_active = true;
#ifdef Q_OS_LINUX
    if (m_fd >= 0) {
        // An absolute deadline already passed still fires once, right away.
        if (deadlineNs <= 0)
            deadlineNs = 1;
        // A zero it_value would disarm the timerfd, hence the clamp to 1 ns; 2500000000 ns splits
        // into 2 s and 500000000 ns on the clock NowNs reads.
        itimerspec when {};
        when.it_value.tv_sec = static_cast<time_t>(deadlineNs / 1000000000);
        when.it_value.tv_nsec = static_cast<long>(deadlineNs % 1000000000);
        ::timerfd_settime(m_fd, TFD_TIMER_ABSTIME, &when, nullptr);
        return;
    }
#endif
    // Rounds up so the fallback never fires early: 1.2 ms left gives 2 ms; a passed deadline gives
    // 0.
    const qint64 leftMs = qMax<qint64>(0, (deadlineNs - NowNs() + 999999) / 1000000);
    m_fallback->start(static_cast<int>(qMin<qint64>(leftMs, INT_MAX)));
}

void CPreciseWait::Stop()
{
    m_active = false;
#ifdef Q_OS_LINUX
    if (m_fd >= 0) {
        itimerspec when {};
        ::timerfd_settime(m_fd, 0, &when, nullptr);
        // Disarming keeps expirations already counted; reading them empties the descriptor.
        quint64 expirations = 0;
        [[maybe_unused]] const ssize_t n = ::read(m_fd, &expirations, sizeof expirations);
        return;
    }
#endif
    m_fallback->stop();
}

void CPreciseWait::fired()
{
    if (!m_active)
        return;
    // Cleared before the emit, so a slot may call StartAt again.
    m_active = false;
    emit SigTimeout();
}
