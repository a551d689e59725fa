#pragma once

#include <QObject>
#include <QString>

class QTimer;

// The link as the operator sees it: one state at a time, each change stamped and reported,
// and the rule for trying again after a link was lost without the operator asking.
//
// Reconnect rule: after a loss (serial error, peer reset, keep-alive or idle-probe failure,
// processor test time-out) the next attempt waits 1 s, then 2, 4, 8, 16 and 30 s, and 30 s
// from then on, until a link is confirmed again or the operator disconnects. With automatic
// reconnection off a loss ends in "failed" and nothing is tried again.
//
// The class decides and counts; the owner opens and closes the transport when told (SigRetry)
// and tells it what happened (Connecting, Up, AttemptFailed, Lost, Stop).
class CLinkSupervisor : public QObject
{
    Q_OBJECT
public:
    enum class State { NotConnected, Connecting, Connected, Reconnecting, Failed };
    Q_ENUM(State)

    static constexpr int kMaxBackoffS = 30;
    // Seconds before retry number retry (1, 2, ...) after a loss: 1, 2, 4 ... 30.
    static int BackoffSeconds(int retry);

    explicit CLinkSupervisor(QObject *parent = nullptr);

    void SetAutoReconnect(bool on) { m_auto = on; }
    bool AutoReconnect() const { return m_auto; }
    // Tests run the schedule faster: every backoff second lasts this many milliseconds.
    void SetSecondMs(int ms);

    State GetState() const { return m_state; }
    int Attempt() const { return m_attempt; }
    // Seconds left before the next attempt while reconnecting.
    int SecondsLeft() const { return m_secondsLeft; }
    QString Reason() const { return m_reason; }
    // The state as the status line shows it, in the current language.
    QString Text() const;
    // The same in English, for the application log.
    QString EnglishText() const;
    // A change as logged: "2026-12-13 04:05:31.123 link: connected".
    QString LogLine() const { return m_lastLog; }
    bool IsRetrying() const { return m_retrying; }

public slots:
    // The operator asked for a connection: attempt 1 starts.
    void Start();
    // An attempt (operator's or a retry) is under way.
    void Connecting();
    // The link is up and confirmed: the attempt count starts again.
    void Up();
    // An attempt did not bring the link up. refused: the far end said no; otherwise it did
    // not answer. Schedules the next attempt when retrying.
    void AttemptFailed(const QString &reason);
    // The first connection's attempt failed and the owner tries again at once: the state stays
    // connecting, and says why the last attempt failed.
    void AttemptRefusedRetrying(const QString &reason);
    // A working link went away without the operator asking.
    void Lost(const QString &reason);
    // The operator disconnected: no more attempts.
    void Stop();

signals:
    void SigStateChanged(CLinkSupervisor::State state, const QString &text);
    // Every change, stamped, for the log pane and the log file.
    void SigLog(const QString &line);
    // Time for the next attempt: the owner opens the transport again and calls Connecting.
    void SigRetry(int attempt);

private:
    void setState(State s);
    QString describe(bool translated) const;
    void scheduleRetry();
    void onTick();

    QTimer *m_tick;
    State m_state = State::NotConnected;
    bool m_auto = true;
    bool m_retrying = false;
    int m_attempt = 0;
    int m_secondsLeft = 0;
    int m_secondMs = 1000;
    QString m_reason;
    QString m_lastLog;
};
