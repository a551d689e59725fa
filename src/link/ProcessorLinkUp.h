#pragma once

#include <QObject>
#include <QString>

#include <functional>

class CCommunProc;
class QTimer;

// The processor link test: when a transport comes up, "<com>" goes out and a single-shot
// timer starts; the processor's "<com," answer confirms the link and the console asks for
// its cards, configuration, resolution and windows, in that order. No answer in time means
// the link is not usable (the window shows the time-out and disconnects).
//
// Once confirmed, a link on which the processor has said nothing for the idle time, however
// much was sent, gets the same cheap "<com>" and must show bytes from the processor within the
// answer time; silence means the link is
// lost (a processor switched off or a cable pulled leaves a TCP socket looking connected).
// The answer to such a probe only proves the link alive; it does not run the queries again.
class CProcessorLinkUp : public QObject
{
    Q_OBJECT
public:
    enum class State { NotConnected, WaitingForCom, Confirmed };
    using SendFn = std::function<bool(const QString &)>;

    static constexpr int kTestIntervalMs = 2000;
    static constexpr int kIdleProbeMs = 10000;
    static constexpr int kProbeAnswerMs = 2000;
    // Clocks of the link's traffic (CCommunProc::NowMs based): last bytes received, last
    // bytes sent or received.
    using ClockFn = std::function<qint64()>;

    explicit CProcessorLinkUp(SendFn send, QObject *parent = nullptr);
    explicit CProcessorLinkUp(CCommunProc *link, QObject *parent = nullptr);

    // Tests shorten the link test; the console keeps 2000 ms.
    void SetTestInterval(int ms);
    int TestInterval() const;
    State GetState() const { return m_state; }

    // The idle probe needs the link's traffic clocks; the link constructor sets them.
    void SetTrafficClocks(ClockFn lastReceive, ClockFn lastTraffic);
    // Tests shorten the idle probe; 0 turns it off.
    void SetIdleProbe(int idleMs, int answerMs);
    int IdleProbeMs() const { return m_idleMs; }
    int ProbeAnswerMs() const { return m_answerMs; }
    bool IsProbing() const { return m_probeSentMs != 0; }

    // The toast shown when the processor does not answer.
    static QString TimeoutText();

public slots:
    // The serial port was opened or the socket connected: (re)start the test, send "<com>".
    void SlotTransportUp();
    // The transport went away: stop waiting.
    void SlotTransportDown();
    // Every reply goes through here; a "<com," answer runs the queries. Returns true when
    // the reply was the processor's link answer.
    bool SlotReply(const QString &reply);

signals:
    // The processor answered: the window resets its canvas, card list and tree now,
    // before the queries go out.
    void SigLinkConfirmed();
    // "<readcard>", "<readconfig>", "<res_get>" and "<win_sync>" are queued.
    void SigQueriesSent();
    void SigTimeout();
    // A confirmed link did not answer the idle probe in time.
    void SigProbeLost();

private:
    void onTimeout();
    void onProbeTick();

    SendFn m_send;
    QTimer *m_timer;
    QTimer *m_probeTimer;
    ClockFn m_lastReceive;
    ClockFn m_lastTraffic;
    int m_idleMs = kIdleProbeMs;
    int m_answerMs = kProbeAnswerMs;
    qint64 m_probeSentMs = 0;
    State m_state = State::NotConnected;
};
