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
class CProcessorLinkUp : public QObject
{
    Q_OBJECT
public:
    enum class State { NotConnected, WaitingForCom, Confirmed };
    using SendFn = std::function<bool(const QString &)>;

    static constexpr int kTestIntervalMs = 2000;

    explicit CProcessorLinkUp(SendFn send, QObject *parent = nullptr);
    explicit CProcessorLinkUp(CCommunProc *link, QObject *parent = nullptr);

    // Tests shorten the link test; the console keeps 2000 ms.
    void SetTestInterval(int ms);
    int TestInterval() const;
    State GetState() const { return m_state; }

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

private:
    void onTimeout();

    SendFn m_send;
    QTimer *m_timer;
    State m_state = State::NotConnected;
};
