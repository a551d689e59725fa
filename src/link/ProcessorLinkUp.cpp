#include "link/ProcessorLinkUp.h"

#include "link/CommunProc.h"
#include "link/ProcessorProtocol.h"

#include <QTimer>

CProcessorLinkUp::CProcessorLinkUp(SendFn send, QObject *parent)
    : QObject(parent), m_send(std::move(send)), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    // A coarse timer may fire up to 5 % early; the processor gets its full time to answer.
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(kTestIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &CProcessorLinkUp::onTimeout);
}

CProcessorLinkUp::CProcessorLinkUp(CCommunProc *link, QObject *parent)
    : CProcessorLinkUp([link](const QString &cmd) { return link->SendCmd(cmd); }, parent)
{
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
    return QStringLiteral("处理器连接超时，请检查配置");
}

void CProcessorLinkUp::SlotTransportUp()
{
    m_timer->stop();
    m_timer->start();
    m_state = State::WaitingForCom;
    m_send(ProcessorProtocol::Com());
}

void CProcessorLinkUp::SlotTransportDown()
{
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
    m_timer->stop();
    m_state = State::Confirmed;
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
