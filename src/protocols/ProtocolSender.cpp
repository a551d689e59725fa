/*
 * Turns the protocol operations into packets for a sink. Each public method first asks the
 * link-control callback whether its kind of device is reached, then expands the matching template
 * of its CProtocolMgr and hands the result to queueBytes (screen byte strings) or queueText
 * (matrix text). The link-control and port-map callbacks run at every operation; when none were
 * passed, they read CLocalConfig. Matrix outputs go through the port map before expansion.
 */
#include "protocols/ProtocolSender.h"

#include "config/LocalConfig.h"
#include "protocols/ProtocolMgr.h"
#include "protocols/TemplateEngine.h"

// A null protocols pointer falls back to the process-wide CProtocolMgr instance.
CProtocolSender::CProtocolSender(Sink sink, CProtocolMgr *protocols, std::function<int()> linkCtrl,
                                 std::function<int(int)> portMap)
    : m_sink(std::move(sink)), m_protocols(protocols ? protocols : CProtocolMgr::Instance()),
      m_linkCtrl(std::move(linkCtrl)), m_portMap(std::move(portMap))
{
    if (!m_linkCtrl)
        m_linkCtrl = [] { return CLocalConfig::Instance()->GetLinkCtrl(); };
    if (!m_portMap)
        m_portMap = [](int output) { return CLocalConfig::Instance()->GetPortMapping(output); };
}

// Any link-control value other than MatrixOnly, including values outside the enum, lets screen
// packets through; matrixOn likewise treats everything but ScreensOnly as on.
bool CProtocolSender::screensOn() const
{
    return m_linkCtrl() != MatrixOnly;
}

bool CProtocolSender::matrixOn() const
{
    return m_linkCtrl() != ScreensOnly;
}

// A port map result of -1 means no mapping: output 3 with map -1 stays 3, with map 7 it becomes 7.
int CProtocolSender::mapOutput(int output) const
{
    const int port = m_portMap(output);
    return port == -1 ? output : port;
}

// Packets are echoed and queued in list order, echo first; an empty echo or queue function is
// skipped, and empty commands of a template produce neither.
void CProtocolSender::queueBytes(const QList<QByteArray> &packets, quint32 baud)
{
    for (const QByteArray &p : packets) {
        if (p.isEmpty())
            continue;
        if (m_sink.echo)
            m_sink.echo(TemplateEngine::EchoHex(p));
        if (m_sink.queue)
            m_sink.queue(p, baud);
    }
}

// The echo shows the text as written rather than as hex; matrix packets always go with baud 0, the
// link's current rate.
void CProtocolSender::queueText(const QString &text)
{
    const QByteArray packet = TemplateEngine::MatrixPacket(text);
    if (packet.isEmpty())
        return;
    if (m_sink.echo)
        m_sink.echo(text);
    if (m_sink.queue)
        m_sink.queue(packet, 0);
}

void CProtocolSender::ScreenOpen(int rows, int cols, quint32 baud)
{
    if (screensOn())
        queueBytes(m_protocols->ExpandOpen(rows, cols), baud);
}

void CProtocolSender::ScreenClose(int rows, int cols, quint32 baud)
{
    if (screensOn())
        queueBytes(m_protocols->ExpandClose(rows, cols), baud);
}

QString CProtocolSender::MixRefusal(int first, int last) const
{
    return screensOn() ? m_protocols->MixError(first, last) : QString();
}

QString CProtocolSender::ScreenMix(int first, int last, int x1, int y1, int x2, int y2, int rows, int cols,
                                   const QString &source)
{
    // Checked before expanding: a filtered mix must not use up a counter value.
    if (!screensOn())
        return QString();
    // Only an empty answer leads to ExpandMix, which advances the mix counter, so a refused mix
    // sends nothing and its reason goes back to the caller.
    const QString refused = m_protocols->MixError(first, last);
    if (refused.isEmpty())
        queueBytes(m_protocols->ExpandMix(first, last, x1, y1, x2, y2, rows, cols, source), 0);
    return refused;
}

void CProtocolSender::ScreenFrame(const QByteArray &frame)
{
    if (screensOn())
        queueBytes({frame}, 0);
}

void CProtocolSender::ScreenPlan(bool save, int planNumber)
{
    if (screensOn())
        queueBytes(m_protocols->ExpandScreenPlan(planNumber, save), 0);
}

void CProtocolSender::MatrixChange(int matrix, int input, int output, bool over)
{
    if (matrixOn())
        queueText(m_protocols->ExpandMatrixChange(matrix, input, mapOutput(output), over));
}

void CProtocolSender::MatrixAllConfig(int matrix, int input, int output)
{
    if (matrixOn())
        // Output 0 stands for every output here; mapping it would send to one port instead.
        queueText(m_protocols->ExpandMatrixAll(matrix, input, output == 0 ? 0 : mapOutput(output)));
}

void CProtocolSender::MatrixClearOne(int matrix, int output)
{
    // Clear-one always expands with input 0; only the output is mapped.
    if (matrixOn())
        queueText(m_protocols->ExpandMatrixClearOne(matrix, 0, mapOutput(output)));
}

void CProtocolSender::MatrixClearAll(int matrix)
{
    if (matrixOn())
        queueText(m_protocols->ExpandMatrixClearAll(matrix, 0, 0));
}

void CProtocolSender::MatrixPlan(bool save, int matrix, int planNumber)
{
    if (matrixOn())
        queueText(m_protocols->ExpandMatrixPlan(matrix, planNumber, save));
}
