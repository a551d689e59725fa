/*
 * Tracks the link's status and the reconnect schedule without connecting anything itself. The
 * caller reports events, and after a loss with automatic reconnect on, SigRetry tells the caller
 * when to try again. Each state change is emitted with its text and also logged with a timestamp.
 * While reconnecting, a timer ticks once per configurable "second" to count down the wait.
 * m_attempt counts attempts since the last start or loss and sets the backoff.
 */
#include "link/LinkSupervisor.h"

#include <QDateTime>
#include <QTimer>

// Doubles from 1 s: retry 1 gives 1, 2 gives 2, 3 gives 4, 4 gives 8, capped at kMaxBackoffS. The
// loop stops at the cap, so a large retry cannot overflow.
int CLinkSupervisor::BackoffSeconds(int retry)
{
    int s = 1;
    for (int i = 1; i < retry && s < kMaxBackoffS; ++i)
        s *= 2;
    return qMin(s, kMaxBackoffS);
}

CLinkSupervisor::CLinkSupervisor(QObject *parent) : QObject(parent), m_tick(new QTimer(this))
{
    m_tick->setTimerType(Qt::PreciseTimer);
    m_tick->setInterval(m_secondMs);
    connect(m_tick, &QTimer::timeout, this, &CLinkSupervisor::onTick);
}

void CLinkSupervisor::SetSecondMs(int ms)
{
    // A value of 0 or less becomes 1 ms.
    m_secondMs = qMax(1, ms);
    m_tick->setInterval(m_secondMs);
}

QString CLinkSupervisor::Text() const
{
    return describe(true);
}

QString CLinkSupervisor::EnglishText() const
{
    return describe(false);
}

QString CLinkSupervisor::describe(bool translated) const
{
    // QT_TR_NOOP only marks the texts for extraction; t either translates them or keeps the
    // English, so the log and the status can differ in language.
    const auto t = [translated](const char *text) {
        return translated ? tr(text) : QString::fromLatin1(text);
    };
    switch (m_state) {
    case State::NotConnected: return t(QT_TR_NOOP("not connected"));
    case State::Connecting:
        // While the first connection is tried again, the status says why the last one failed.
        if (!m_reason.isEmpty())
            return t(QT_TR_NOOP("connecting (attempt %1; last attempt: %2)"))
                .arg(QString::number(m_attempt), m_reason);
        return t(QT_TR_NOOP("connecting (attempt %1)")).arg(m_attempt);
    case State::Connected: return t(QT_TR_NOOP("connected"));
    case State::Reconnecting:
        // The attempt shown is the one being counted down to, the same number SigRetry will carry.
        return t(QT_TR_NOOP("reconnecting in %1 s (attempt %2)"))
            .arg(QString::number(m_secondsLeft), QString::number(m_attempt + 1));
    case State::Failed: return t(QT_TR_NOOP("failed (%1)")).arg(m_reason);
    }
    return QString();
}

void CLinkSupervisor::setState(State s)
{
    m_state = s;
    const QString text = Text();
    m_lastLog =
        QStringLiteral("%1 link: %2")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")), text);
    emit SigStateChanged(s, text);
    emit SigLog(m_lastLog);
}

void CLinkSupervisor::Start()
{
    m_tick->stop();
    m_retrying = false;
    m_attempt = 0;
    m_reason.clear();
    Connecting();
}

void CLinkSupervisor::Connecting()
{
    m_tick->stop();
    // Each report of a new attempt counts it, so after Start the first attempt is 1.
    ++m_attempt;
    setState(State::Connecting);
}

void CLinkSupervisor::Up()
{
    m_tick->stop();
    m_retrying = false;
    m_attempt = 0;
    m_reason.clear();
    setState(State::Connected);
}

void CLinkSupervisor::AttemptFailed(const QString &reason)
{
    m_reason = reason;
    // A failed attempt is retried only during reconnection after a loss with automatic reconnect
    // on. A failure of a connection started by Start ends in Failed.
    if (m_retrying && m_auto) {
        scheduleRetry();
        return;
    }
    m_tick->stop();
    m_retrying = false;
    setState(State::Failed);
}

void CLinkSupervisor::AttemptRefusedRetrying(const QString &reason)
{
    m_reason = reason;
    // Stays in Connecting with the attempt count and timer untouched; only the shown reason
    // changes.
    setState(State::Connecting);
}

void CLinkSupervisor::Lost(const QString &reason)
{
    m_reason = reason;
    if (!m_auto) {
        m_tick->stop();
        m_retrying = false;
        setState(State::Failed);
        return;
    }
    m_retrying = true;
    // A loss after a working link starts the schedule again.
    if (m_state == State::Connected)
        m_attempt = 0;
    // From Connected the count restarts at 0, so the first wait is BackoffSeconds(1) = 1 s. If the
    // caller then reports Connecting (attempt 1) and that attempt fails, the next wait is 2 s.
    scheduleRetry();
}

void CLinkSupervisor::Stop()
{
    m_tick->stop();
    m_retrying = false;
    m_attempt = 0;
    m_reason.clear();
    setState(State::NotConnected);
}

void CLinkSupervisor::scheduleRetry()
{
    // m_attempt attempts were made since the loss; the next one is m_attempt + 1.
    m_secondsLeft = BackoffSeconds(m_attempt + 1);
    setState(State::Reconnecting);
    m_tick->start();
}

void CLinkSupervisor::onTick()
{
    // A tick already queued when the state left Reconnecting is ignored.
    if (m_state != State::Reconnecting) {
        m_tick->stop();
        return;
    }
    // The count is decremented first, so with m_secondsLeft at 2 the first tick shows 1 and the
    // second emits SigRetry, after exactly 2 ticks.
    if (--m_secondsLeft > 0) {
        // The countdown is shown, not logged: only real changes go to the log.
        emit SigStateChanged(m_state, Text());
        return;
    }
    // The timer is stopped before the emit, so a receiver may call Connecting or another state
    // change at once.
    m_tick->stop();
    emit SigRetry(m_attempt + 1);
}
