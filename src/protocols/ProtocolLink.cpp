/*
 * Binds CProtocolSender to the communication processor: SinkFor wraps proc's SendBytes and
 * SigOutputCmd in callbacks, and Instance builds one shared sender over CCommunProc::Instance() on
 * first call.
 */
#include "protocols/ProtocolLink.h"

#include "link/CommunProc.h"

namespace ProtocolLink {

CProtocolSender::Sink SinkFor(CCommunProc *proc)
{
    CProtocolSender::Sink sink;
    sink.queue = [proc](const QByteArray &bytes, quint32 baud) { proc->SendBytes(bytes, baud); };
    sink.echo = [proc](const QString &text) { emit proc->SigOutputCmd(text); };
    return sink;
}

CProtocolSender *Instance()
{
    static CProtocolSender *sender = new CProtocolSender(SinkFor(CCommunProc::Instance()));
    return sender;
}

} // namespace ProtocolLink
