#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

class CCommunProc;
class CLinkSupervisor;
class CProcessorLinkUp;
class CTrafficLog;
class QTimer;

// The link as one object with no window: the operator's connect and disconnect, the first TCP
// connection's retry window, automatic reconnection after a loss, the processor's link-up test
// and idle query, the report of items that could not be sent, and the status text. The console
// and any host without a display drive the same object; they only show what it reports.
//
// Every change of state is written to the application log ("link: connecting to 10.0.0.5:23
// (attempt 1)", "link: connection refused", "link: reconnecting in 4 s (attempt 3)" ...), so a
// log read after the fact tells what the operator saw.
class CLinkController : public QObject
{
    Q_OBJECT
public:
    enum class Transport { Tcp, Serial };
    enum class Mode { ControlSystem = 0, Processor = 1 };

    static constexpr int kTcpConnectTimeoutMs = 2000;
    // A failed first attempt is tried again at this pace until the link comes up or the
    // operator gives up, so a processor switched on late is still found.
    static constexpr int kTcpRetryMs = 1000;
    static constexpr int kTcpRetryWindowMs = 60000;

    // link must outlive the controller.
    explicit CLinkController(CCommunProc *link, QObject *parent = nullptr);
    ~CLinkController() override;

    void SetMode(Mode mode);
    Mode GetMode() const { return m_mode; }
    bool IsProcessorMode() const { return m_mode == Mode::Processor; }

    CCommunProc *Link() const { return m_link; }
    CLinkSupervisor *Supervisor() const { return m_supervisor; }
    CProcessorLinkUp *LinkUp() const { return m_linkUp; }
    Transport GetTransport() const { return m_transport; }
    // The endpoint in use: "host:port" or the serial port's name.
    QString Endpoint() const;

    bool IsConnected() const { return m_connected; }
    // The link went down without the operator asking and a reconnection is under way.
    bool IsReconnecting() const { return m_reconnecting; }
    // The warning shown while items were dropped and none has been sent since; empty if none.
    QString DropWarning() const { return m_dropWarning; }
    // The status line as it reads now.
    QString StatusText(bool english) const;

    // The status texts are Chinese phrases, put into English phrase by phrase.
    static QString TranslateStatus(const QString &text, bool toEnglish);

    // Every byte in and out goes to a rotating traffic log in folder (none when empty).
    void OpenTrafficLog(const QString &folder);

public slots:
    // The operator asked for a connection: the transport and its settings are read now.
    void Connect();
    // The operator disconnected: no more attempts.
    void Disconnect();

public:
    // A tool that opened the transport itself (wallctl, to a device named on its command line)
    // hands it over: the link counts as connected from now on, with no automatic reconnection,
    // and in processor mode the link-up test starts.
    void AttachOpenTransport(Transport transport, const QString &endpoint);
public slots:
    // The view's toast for a processor test time-out; also drops a connected link.
    void ProcessorTestTimedOut();
    // A line error reported by the link (0: the port reads again).
    void SerialLineError(int code);
    // The socket closed under a connected link.
    void TcpClosed();
    // The 2 s check of a TCP attempt.
    void TcpConnectCheck();

signals:
    void SigStatusChanged();
    // The transport is open (in processor mode the link-up test starts now).
    void SigConnected();
    // The operator's disconnect, or a loss that ends in the disconnected state.
    void SigDisconnected();
    // A working link went away and a reconnection starts; the picture is kept, greyed.
    void SigLost();
    // The processor answered the link test: tree and canvas start again from its own state.
    // reconnected: this ended a reconnection.
    void SigProcessorConfirmed(bool reconnected);
    // Something the operator must be told now. sticky: it carries a fix and stays until read.
    void SigToast(const QString &text, int seconds, bool sticky);
    // A line for the log pane (state changes with their time, dropped items).
    void SigLogLine(const QString &line);
    // One chunk of traffic as a log line (only while echo is on).
    void SigTraffic(const QString &line);

private:
    void connectTransport();
    void enterConnected();
    void onTcpConnected();
    void onTcpError(const QString &error);
    void retryTcp();
    void onConfirmed();
    void dropLink(const QString &reason);
    void linkLost(const QString &reason);
    void closeTransport();
    void setEvent(const QString &chinese);
    bool applySerialLine();
    void reportSerialOpenFailure(const QString &name);
    void onItemsDropped(int count);
    void onSendResumed();
    void logState();

    CCommunProc *m_link;
    CLinkSupervisor *m_supervisor;
    CProcessorLinkUp *m_linkUp;
    QTimer *m_tcpConnectTimer;
    QTimer *m_tcpRetryTimer;
    QElapsedTimer m_tcpAttemptClock;
    Mode m_mode = Mode::ControlSystem;
    Transport m_transport = Transport::Tcp;
    bool m_connected = false;
    bool m_reconnecting = false;
    bool m_tcpAttempting = false;
    // The last attempt was refused by the far end (not unanswered).
    bool m_lastRefused = false;
    // The status line: a link event's text (Chinese, translated by phrase), or the
    // supervisor's state while it is between connected and not connected.
    QString m_eventText;
    bool m_statusFromState = false;
    QString m_dropWarning;
    QString m_loggedState;
    // Items the link had finished when the processor last sent bytes.
    quint64 m_itemsAtLastReceive = 0;
    // The endpoint a tool attached, instead of the settings' one.
    QString m_attachedEndpoint;
};
