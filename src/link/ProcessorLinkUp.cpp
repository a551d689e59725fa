#include "link/ProcessorLinkUp.h"

#include "link/CommunProc.h"
#include "link/ProcessorProtocol.h"

#include <QTimer>

CProcessorLinkUp::CProcessorLinkUp(SendFn send, QObject *parent)
    : QObject(parent), m_send(std::move(send)), m_timer(new QTimer(this)), m_probeTimer(new QTimer(this))
{
    m_probeTimer->setTimerType(Qt::PreciseTimer);
    connect(m_probeTimer, &QTimer::timeout, this, &CProcessorLinkUp::onProbeTick);
    m_timer->setSingleShot(true);
    // A coarse timer may fire up to 5 % early; the processor gets its full time to answer.
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(kTestIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &CProcessorLinkUp::onTimeout);
}

CProcessorLinkUp::CProcessorLinkUp(CCommunProc *link, QObject *parent)
    : CProcessorLinkUp([link](const QString &cmd) { return link->SendCmd(cmd); }, parent)
{
    SetTrafficClocks([link] { return link->LastReceiveMs(); }, [link] { return link->LastTrafficMs(); });
}

void CProcessorLinkUp::SetTrafficClocks(ClockFn lastReceive, ClockFn lastTraffic)
{
    m_lastReceive = std::move(lastReceive);
    m_lastTraffic = std::move(lastTraffic);
}

void CProcessorLinkUp::SetIdleProbe(int idleMs, int answerMs)
{
    m_idleMs = qMax(0, idleMs);
    m_answerMs = qMax(1, answerMs);
}

void CProcessorLinkUp::SetTestInterval(int ms)
{
    m_timer->setInterval(ms);
}

int CProcessorLinkUp::TestInterval() const
{
    return m_timer->interval();
}

QString CProcessorLinkUp::TimeoutText()
{
    return tr("The processor did not answer in time; please check the settings");
}

void CProcessorLinkUp::SlotTransportUp()
{
    m_probeTimer->stop();
    m_probeSentMs = 0;
    m_timer->stop();
    m_timer->start();
    m_state = State::WaitingForCom;
    m_send(ProcessorProtocol::Com());
}

void CProcessorLinkUp::SlotTransportDown()
{
    m_probeTimer->stop();
    m_probeSentMs = 0;
    m_timer->stop();
    m_state = State::NotConnected;
}

bool CProcessorLinkUp::SlotReply(const QString &reply)
{
    if (ProcessorProtocol::Classify(reply) != ProcessorProtocol::ReplyKind::Com)
        return false;
    // A late answer after the link went down must not start queries on a dead link.
    if (m_state == State::NotConnected)
        return true;
    // An answer to the idle probe: the link is alive, nothing to ask again.
    if (m_state == State::Confirmed)
        return true;
    m_timer->stop();
    m_state = State::Confirmed;
    if (m_idleMs > 0 && m_lastTraffic && m_lastReceive)
        m_probeTimer->start(qMax(10, qMin(m_idleMs, m_answerMs) / 10));
    emit SigLinkConfirmed();
    m_send(ProcessorProtocol::ReadCard());
    m_send(ProcessorProtocol::ReadConfig());
    m_send(ProcessorProtocol::ResGet());
    m_send(ProcessorProtocol::WinSync());
    emit SigQueriesSent();
    return true;
}

void CProcessorLinkUp::onTimeout()
{
    if (m_state != State::WaitingForCom)
        return;
    m_state = State::NotConnected;
    emit SigTimeout();
}

void CProcessorLinkUp::onProbeTick()
{
    if (m_state != State::Confirmed) {
        m_probeTimer->stop();
        return;
    }
    const qint64 now = CCommunProc::NowMs();
    if (m_probeSentMs != 0) {
        // Any bytes from the processor after the probe prove the link alive.
        if (m_lastReceive() >= m_probeSentMs) {
            m_probeSentMs = 0;
        } else if (now - m_probeSentMs >= m_answerMs) {
            m_probeTimer->stop();
            m_probeSentMs = 0;
            m_state = State::NotConnected;
            emit SigProbeLost();
        }
        return;
    }
    // Only the processor's own bytes prove it alive: an operator who keeps sending to a processor
    // that has hung must not keep the link looking connected.
    const qint64 last = m_lastReceive();
    if (now - last >= m_idleMs) {
        m_probeSentMs = now;
        m_send(ProcessorProtocol::Com());
    }
}
