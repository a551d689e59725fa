/*
 * Runs one link through CCommunProc for the operator or for a tool that attached an open
 * transport. Connect reads the transport from the local settings, and connectTransport opens TCP
 * or serial. Success passes through enterConnected, which in processor mode tells the supervisor
 * Up only after CProcessorLinkUp confirms the link. Failures and losses go to CLinkSupervisor,
 * whose SigRetry calls connectTransport again; dropLink chooses between a reconnection (linkLost)
 * and the disconnected state. The status line is either the Chinese event text from setEvent or
 * the supervisor's text, chosen by m_statusFromState, plus any drop warning. The flags
 * m_connected, m_reconnecting, m_tcpAttempting and m_lastRefused are shared by all the slots, so
 * the order in which each slot changes them matters.
 */
#include "engine/LinkController.h"

#include "base/LogCategories.h"
#include "config/LocalConfig.h"
#include "link/CommunProc.h"
#include "link/LinkOpen.h"
#include "link/LinkSupervisor.h"
#include "link/ProcessorLinkUp.h"
#include "link/SerialPorts.h"
#include "link/TrafficLog.h"

#include <QAbstractSocket>
#include <QTimer>

#include <climits>

// The supervisor, link-up tester and both timers are given this object as their Qt parent, so they
// are deleted with it; m_link is not owned.
CLinkController::CLinkController(CCommunProc *link, QObject *parent)
    : QObject(parent), m_link(link), m_supervisor(new CLinkSupervisor(this)),
      m_linkUp(new CProcessorLinkUp(link, this)), m_tcpConnectTimer(new QTimer(this)),
      m_tcpRetryTimer(new QTimer(this))
{
    m_eventText = QStringLiteral("状态：准备就绪");
    // Auto-reconnect is read here as a default; Connect reads it again, and AttachOpenTransport
    // switches it off.
    m_supervisor->SetAutoReconnect(CLocalConfig::Instance()->GetAutoReconnect() == 1);

    // Single-shot: TcpConnectCheck runs once, kTcpConnectTimeoutMs (2000 ms) after
    // connectTransport starts it.
    m_tcpConnectTimer->setSingleShot(true);
    m_tcpConnectTimer->setInterval(kTcpConnectTimeoutMs);
    connect(m_tcpConnectTimer, &QTimer::timeout, this, &CLinkController::TcpConnectCheck);
    // Also single-shot, 1000 ms: it is started only from onTcpError inside the retry window, so
    // each refused try schedules at most one more.
    m_tcpRetryTimer->setSingleShot(true);
    m_tcpRetryTimer->setInterval(kTcpRetryMs);
    connect(m_tcpRetryTimer, &QTimer::timeout, this, &CLinkController::retryTcp);

    connect(m_link, &CCommunProc::SigTcpConnect, this, &CLinkController::onTcpConnected);
    connect(m_link, &CCommunProc::SigTcpDisConnect, this, &CLinkController::TcpClosed);
    connect(m_link, &CCommunProc::SigTcpError, this, &CLinkController::onTcpError);
    connect(m_link, &CCommunProc::SigComErr, this, &CLinkController::SerialLineError);
    connect(m_link, &CCommunProc::SigItemsDropped, this, &CLinkController::onItemsDropped);
    connect(m_link, &CCommunProc::SigSendResumed, this, &CLinkController::onSendResumed);
    // Forwarded signal to signal, unchanged.
    connect(m_link, &CCommunProc::SigTraffic, this, &CLinkController::SigTraffic);
    // A job the bounded queue could not take is refused whole; the operator is told which.
    connect(m_link, &CCommunProc::SigJobRefused, this, [this](const QString &message) {
        qCWarning(lcLink).noquote() << message;
        emit SigToast(message, 5, false);
    });

    connect(m_linkUp, &CProcessorLinkUp::SigTimeout, this, &CLinkController::ProcessorTestTimedOut);
    connect(m_linkUp, &CProcessorLinkUp::SigLinkConfirmed, this, &CLinkController::onConfirmed);
    // A snapshot of finished items on every arrival of bytes, which the probe-lost handler below
    // subtracts from.
    connect(m_link, &CCommunProc::SigBytesIn, this,
            [this] { m_itemsAtLastReceive = m_link->CompletedItems(); });
    connect(m_linkUp, &CProcessorLinkUp::SigProbeLost, this, [this] {
        // What went out after the processor last spoke may never have been acted on: say how
        // much, rather than let it vanish (the idle query itself is not counted).
        const quint64 sent = m_link->CompletedItems() - m_itemsAtLastReceive;
        if (sent > 1) {
            // Clamped because the plural form of tr takes an int.
            const int unanswered = int(qMin<quint64>(sent - 1, INT_MAX));
            const QString text =
                tr("%n commands sent since the processor last answered may not have been carried out",
                   nullptr, unanswered);
            qCWarning(lcLink).noquote()
                << "link:" << unanswered
                << "commands sent since the processor last answered may not have been carried out";
            emit SigLogLine(text);
            // Kept as the drop warning, so StatusText shows it until onSendResumed clears it.
            m_dropWarning = text;
        }
        dropLink(tr("no answer to the idle query"));
    });

    connect(m_supervisor, &CLinkSupervisor::SigStateChanged, this, [this] {
        using S = CLinkSupervisor::State;
        // This handler only ever sets m_statusFromState; setEvent is what clears it.
        const S state = m_supervisor->GetState();
        // Connected and not connected keep the texts of the link events; the states in
        // between, and a failure with its reason, come from the supervisor.
        if (state == S::Connecting || state == S::Reconnecting ||
            (state == S::Failed && m_supervisor->AutoReconnect()))
            m_statusFromState = true;
        emit SigStatusChanged();
    });
    connect(m_supervisor, &CLinkSupervisor::SigLog, this, [this](const QString &line) {
        emit SigLogLine(line);
        // logState writes only when the English text changed; a traffic log, if one is set, gets
        // the supervisor's text too, so state changes sit between the bytes.
        logState();
        if (std::shared_ptr<CTrafficLog> log = m_link->TrafficLog())
            log->Note(QStringLiteral("link: ") + m_supervisor->Text());
    });
    connect(m_supervisor, &CLinkSupervisor::SigRetry, this, [this] {
        // Connecting comes first because onTcpError ignores any error unless the supervisor is in
        // the Connecting state.
        m_supervisor->Connecting();
        connectTransport();
    });
}

CLinkController::~CLinkController() = default;

void CLinkController::SetMode(Mode mode)
{
    m_mode = mode;
    // Called again at every connectTransport, so each attempt reapplies the device mode.
    m_link->SetDeviceMode(mode == Mode::Processor ? CCommunProc::ModeProcessor
                                                  : CCommunProc::ModeControlSystem);
}

QString CLinkController::Endpoint() const
{
    // An endpoint attached by a tool wins; Connect clears it, so the settings apply again after
    // the operator's own connect.
    if (!m_attachedEndpoint.isEmpty())
        return m_attachedEndpoint;
    CLocalConfig *cfg = CLocalConfig::Instance();
    if (m_transport == Transport::Tcp)
        return QStringLiteral("%1:%2").arg(cfg->GetNetIP(), QString::number(cfg->GetNetPort()));
    return cfg->GetSerialName();
}

void CLinkController::OpenTrafficLog(const QString &folder)
{
    // An empty folder returns without touching the link's current traffic log or echo setting.
    if (folder.isEmpty())
        return;
    m_link->SetTrafficLog(std::shared_ptr<CTrafficLog>(CTrafficLog::Rotating(folder)));
    m_link->SetTrafficEcho(true);
}

// ---- status -------------------------------------------------------------------------------------

QString CLinkController::StatusText(bool english) const
{
    QString text;
    // For example, serial port COM3 gives "串口状态: [COM3]", which becomes "Serial Status: [COM3]"
    // when translated, followed by the supervisor's own text, which is not translated.
    if (m_statusFromState) {
        const QString prefix =
            m_transport == Transport::Tcp
                ? QStringLiteral("网络状态: [TCP]")
                : QStringLiteral("串口状态: [%1]").arg(CLocalConfig::Instance()->GetSerialName());
        text = TranslateStatus(prefix, english) + QLatin1Char(' ') + m_supervisor->Text();
    } else {
        text = TranslateStatus(m_eventText, english);
    }
    // The drop warning is appended whichever source the line comes from.
    if (!m_dropWarning.isEmpty())
        text += QStringLiteral("  ⚠ ") + m_dropWarning;
    return text;
}

QString CLinkController::TranslateStatus(const QString &text, bool toEnglish)
{
    // The initial Chinese text has a full-width colon; both forms translate.
    static const QList<QPair<QString, QString>> pairs = {
        {QStringLiteral("状态: 准备就绪"), QStringLiteral("Status: ready to go")},
        {QStringLiteral("状态：准备就绪"), QStringLiteral("Status: ready to go")},
        {QStringLiteral("串口状态"), QStringLiteral("Serial Status")},
        {QStringLiteral("网络状态"), QStringLiteral("Network Status")},
        // "not connected" before "connected", which it contains.
        {QStringLiteral("未连接"), QStringLiteral("not connected")},
        {QStringLiteral("已连接"), QStringLiteral("connected")},
        {QStringLiteral("打开失败"), QStringLiteral("open failed")},
    };
    QString out = text;
    // Each pair is applied over the whole text in list order. Going back to Chinese, both ready
    // texts share one English form, so the first pair wins and the half-width colon returns.
    for (const auto &p : pairs) {
        if (toEnglish)
            out.replace(p.first, p.second);
        else
            out.replace(p.second, p.first);
    }
    return out;
}

void CLinkController::setEvent(const QString &chinese)
{
    const QString english = TranslateStatus(chinese, true);
    // An event is logged only when its English text differs from the last event, or when the line
    // was showing the supervisor's state, so repeated events are not logged twice. The signal is
    // emitted every time.
    if (english != TranslateStatus(m_eventText, true) || m_statusFromState)
        qCInfo(lcLink).noquote() << "link:" << english;
    m_eventText = chinese;
    m_statusFromState = false;
    emit SigStatusChanged();
}

void CLinkController::logState()
{
    // The supervisor's own words, in English whatever the operator reads, once per change.
    const QString line = m_supervisor->EnglishText();
    if (line == m_loggedState)
        return;
    m_loggedState = line;
    qCInfo(lcLink).noquote() << "link:" << line << "-" << Endpoint();
}

// ---- connecting -------------------------------------------------------------------------------

void CLinkController::AttachOpenTransport(Transport transport, const QString &endpoint)
{
    m_transport = transport;
    m_attachedEndpoint = endpoint;
    // With auto-reconnect off, a later loss goes through dropLink to Disconnect instead of a
    // reconnection.
    m_supervisor->SetAutoReconnect(false);
    m_supervisor->Start();
    setEvent(transport == Transport::Tcp ? QStringLiteral("网络状态: [TCP]已连接")
                                         : QStringLiteral("串口状态: [%1]已连接").arg(endpoint));
    enterConnected();
}

void CLinkController::Connect()
{
    CLocalConfig *cfg = CLocalConfig::Instance();
    m_attachedEndpoint.clear();
    // Any value other than 1, 0 included, selects TCP.
    m_transport = cfg->GetSerialOpen() != 1 ? Transport::Tcp : Transport::Serial;
    m_supervisor->SetAutoReconnect(cfg->GetAutoReconnect() == 1);
    // Cleared so that the time-out toast of this attempt does not report an earlier refusal.
    m_lastRefused = false;
    m_supervisor->Start();
    connectTransport();
}

void CLinkController::connectTransport()
{
    CLocalConfig *cfg = CLocalConfig::Instance();
    // A retry after a loss is the supervisor's; the operator's own attempt keeps its toasts.
    const bool retry = m_supervisor->IsRetrying();
    SetMode(m_mode);
    if (m_transport == Transport::Tcp) {
        // Only the operator's own attempt sets this flag. retryTcp and the refused-retry window in
        // onTcpError depend on it, and the supervisor's retries never use them.
        m_tcpAttempting = !retry;
        // retryTcp does not restart this clock, so the 60 s window runs from this attempt, not
        // from each retry.
        m_tcpAttemptClock.start();
        m_tcpConnectTimer->start();
        m_link->ConnectTcp(cfg->GetNetIP(), static_cast<quint16>(cfg->GetNetPort()));
        return;
    }
    const QString name = cfg->GetSerialName();
    // Invalid line settings end the attempt before any port is opened.
    if (!applySerialLine()) {
        m_supervisor->AttemptFailed(tr("the serial line settings are not valid"));
        return;
    }
    // The baud-rate setting is looked up with 1 in processor mode and 0 otherwise.
    const bool ok = m_link->OpenSerial(name, cfg->GetBaudRate(IsProcessorMode() ? 1 : 0));
    setEvent(QStringLiteral("串口状态: [%1]").arg(name) +
             (ok ? QStringLiteral("已连接") : QStringLiteral("打开失败")));
    if (!ok) {
        // Only the operator's attempt gets a toast; a retry's failure reaches the operator through
        // the supervisor alone.
        if (!retry)
            reportSerialOpenFailure(name);
        m_supervisor->AttemptFailed(m_link->SerialErrorString());
        return;
    }
    enterConnected();
}

bool CLinkController::applySerialLine()
{
    SerialLine line;
    const QString error = SerialLineFromSettings(&line);
    if (!error.isEmpty()) {
        qCWarning(lcConfig).noquote() << error;
        emit SigToast(error, 5, false);
        return false;
    }
    m_link->SetSerialLine(line);
    return true;
}

void CLinkController::reportSerialOpenFailure(const QString &name)
{
    const QString hint = SerialPorts::PermissionHint(name);
    qCWarning(lcLink).noquote() << "cannot open serial port" << name << ":" << m_link->SerialErrorString()
                                << (hint.isEmpty() ? QString() : QStringLiteral("; ") + hint);
    QString text = tr("Cannot open %1").arg(name);
    if (!hint.isEmpty())
        text += QLatin1Char('\n') + hint;
    // A hint with a fix stays until the operator has read it.
    emit SigToast(text, hint.isEmpty() ? 3 : 10, !hint.isEmpty());
}

void CLinkController::onTcpConnected()
{
    // Both timers stop, so a pending check or retry cannot act on the link that is now up.
    m_tcpConnectTimer->stop();
    m_tcpRetryTimer->stop();
    m_tcpAttempting = false;
    m_lastRefused = false;
    setEvent(QStringLiteral("网络状态: [TCP]已连接"));
    enterConnected();
}

void CLinkController::enterConnected()
{
    m_connected = true;
    // m_reconnecting stays set in processor mode until onConfirmed, so the reconnection counts as
    // over only when the processor answers.
    if (IsProcessorMode()) {
        // Confirmed (and the reconnection over) only when the processor answers.
        m_linkUp->SlotTransportUp();
    } else {
        m_reconnecting = false;
        m_supervisor->Up();
    }
    emit SigConnected();
}

void CLinkController::onTcpError(const QString &error)
{
    if (m_transport != Transport::Tcp)
        return;
    // An error on a socket that is already connected is handled as a close.
    if (m_connected) {
        TcpClosed();
        return;
    }
    // Errors outside the Connecting state are dropped, for example those after the supervisor has
    // already recorded the failure.
    if (m_supervisor->GetState() != CLinkSupervisor::State::Connecting)
        return;
    m_lastRefused = m_link->LastTcpError() == QAbstractSocket::ConnectionRefusedError;
    const QString reason = m_lastRefused ? tr("connection refused") : error;
    if (m_supervisor->IsRetrying()) {
        m_tcpConnectTimer->stop();
        m_supervisor->AttemptFailed(reason);
        return;
    }
    // Example: refused 5 s after the operator's attempt leads to one more try 1 s later; refused
    // at 61 s ends the attempt with AttemptFailed.
    if (m_tcpAttempting && m_tcpAttemptClock.elapsed() < kTcpRetryWindowMs) {
        // The attempt is shown as what it is: refused, and tried again.
        m_supervisor->AttemptRefusedRetrying(reason);
        m_tcpRetryTimer->start();
    } else {
        m_tcpAttempting = false;
        m_tcpConnectTimer->stop();
        m_supervisor->AttemptFailed(reason);
    }
}

void CLinkController::retryTcp()
{
    // A retry that fires after the attempt ended, or after a connection arrived, does nothing.
    if (!m_tcpAttempting || m_connected)
        return;
    CLocalConfig *cfg = CLocalConfig::Instance();
    // Back to Connecting, so onTcpError accepts the error from this try.
    m_supervisor->Connecting();
    m_link->ConnectTcp(cfg->GetNetIP(), static_cast<quint16>(cfg->GetNetPort()));
}

void CLinkController::TcpConnectCheck()
{
    // A supervisor retry is abandoned here. The operator's first attempt is only reported, and its
    // socket keeps trying.
    if (m_supervisor->IsRetrying()) {
        // A retry that gets no answer at all is given up here, and the next one scheduled.
        if (!m_connected && m_supervisor->GetState() == CLinkSupervisor::State::Connecting) {
            m_link->DisconnectTcp();
            m_supervisor->AttemptFailed(tr("no answer"));
        }
        return;
    }
    if (m_connected || !m_tcpAttempting)
        return;
    // The attempt itself goes on; a late connection still switches to connected. A far end
    // that said no is not a time-out, and the toast says which it was.
    const QString endpoint = Endpoint();
    if (m_lastRefused)
        emit SigToast(tr("Connection to %1 refused, please check the configuration").arg(endpoint), 5, false);
    else
        emit SigToast(tr("Connection to %1 timed out, please check the configuration").arg(endpoint), 5,
                      false);
}

void CLinkController::TcpClosed()
{
    // Returns unless a TCP link was connected; a close during an attempt that fails is left to
    // onTcpError and the timers.
    if (m_transport != Transport::Tcp || !m_connected)
        return;
    setEvent(QStringLiteral("网络状态: [TCP]未连接"));
    // The link dropped under a connected window: show it at once.
    dropLink(tr("connection closed by the other end"));
}

void CLinkController::ProcessorTestTimedOut()
{
    emit SigToast(tr("The processor did not answer, please check the configuration"), 5, false);
    // The toast is always shown; the link is dropped only if it was connected.
    if (m_connected)
        dropLink(tr("the processor did not answer"));
}

void CLinkController::SerialLineError(int code)
{
    // Code 0 means the port reads again; any other code drops a connected link.
    if (code != 0) {
        emit SigToast(tr("Serial line error [%1]").arg(code), 10, false);
        if (m_connected)
            dropLink(tr("serial line error %1: %2").arg(QString::number(code), m_link->SerialErrorString()));
    } else {
        emit SigToast(tr("Serial line working again"), 3, false);
    }
}

void CLinkController::onConfirmed()
{
    // Read before clearing, so the signal says whether this confirmation ended a reconnection; the
    // supervisor hears Up after the signal.
    const bool reconnected = m_reconnecting;
    m_reconnecting = false;
    emit SigProcessorConfirmed(reconnected);
    m_supervisor->Up();
}

// ---- losing the link --------------------------------------------------------------------------

void CLinkController::closeTransport()
{
    // The timers stop and the link-up tester hears the transport is down before the transport
    // itself closes.
    m_tcpConnectTimer->stop();
    m_tcpRetryTimer->stop();
    m_tcpAttempting = false;
    m_linkUp->SlotTransportDown();
    if (m_transport == Transport::Tcp)
        m_link->DisconnectTcp();
    else
        m_link->CloseSerial();
}

void CLinkController::Disconnect()
{
    // The operator's disconnect also ends a reconnection under way.
    m_reconnecting = false;
    m_supervisor->Stop();
    closeTransport();
    if (m_transport == Transport::Tcp)
        setEvent(QStringLiteral("网络状态: [TCP]未连接"));
    else
        setEvent(QStringLiteral("串口状态: [%1]").arg(CLocalConfig::Instance()->GetSerialName()) +
                 QStringLiteral("未连接"));
    // m_connected is cleared only after the transport has closed and the event text is set.
    m_connected = false;
    emit SigDisconnected();
}

void CLinkController::dropLink(const QString &reason)
{
    // With auto-reconnect on, a loss keeps the link in reconnection; without it, a connected link
    // is disconnected first, and the supervisor is told the reason either way.
    if (m_supervisor->AutoReconnect()) {
        linkLost(reason);
        return;
    }
    // Without automatic reconnection the loss ends in the disconnected state.
    if (m_connected)
        Disconnect();
    m_supervisor->Lost(reason);
}

void CLinkController::linkLost(const QString &reason)
{
    // The flags change before the transport closes, and the supervisor hears Lost only after
    // SigLost has been emitted.
    m_reconnecting = true;
    m_connected = false;
    closeTransport();
    emit SigLost();
    m_supervisor->Lost(reason);
}

// ---- items that could not be sent ---------------------------------------------------------------

void CLinkController::onItemsDropped(int count)
{
    // Each drop replaces the warning with its own count instead of adding to it: a count of 3
    // gives "3 commands not sent: not connected".
    m_dropWarning = tr("%n commands not sent: not connected", nullptr, count);
    qCWarning(lcLink).noquote() << "link:" << count << "commands not sent: not connected";
    emit SigLogLine(m_dropWarning);
    emit SigStatusChanged();
}

void CLinkController::onSendResumed()
{
    // The status changes only when a warning was actually shown.
    if (m_dropWarning.isEmpty())
        return;
    m_dropWarning.clear();
    emit SigStatusChanged();
}
