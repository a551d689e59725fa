// The main window's link supervision: the state on the status line, automatic reconnection
// after a loss, the report of commands that could not be sent, and the traffic log.
#include "shell/ui/WndMain.h"

#include "config/LocalConfig.h"
#include "link/CommunProc.h"
#include "link/LinkSupervisor.h"
#include "link/ProcessorLinkUp.h"
#include "link/TrafficLog.h"
#include "shell/ui/MainFrame.h"
#include "wall/ui/MixCanvas.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGraphicsColorizeEffect>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QStackedWidget>
#include <QTimer>

void CWndMain::buildLinkSupervision()
{
    m_statusBase = m_labOptStat->text();
    m_supervisor = new CLinkSupervisor(this);
    m_supervisor->SetAutoReconnect(CLocalConfig::Instance()->GetAutoReconnect() == 1);
    connect(m_supervisor, &CLinkSupervisor::SigStateChanged, this, &CWndMain::onLinkState);
    connect(m_supervisor, &CLinkSupervisor::SigLog, this, [this](const QString &line) {
        m_edtCmdLog->appendPlainText(line);
        if (std::shared_ptr<CTrafficLog> log = m_link->TrafficLog())
            log->Note(QStringLiteral("link: ") + m_supervisor->Text());
    });
    connect(m_supervisor, &CLinkSupervisor::SigRetry, this, [this] {
        m_supervisor->Connecting();
        connectTransport();
    });
    connect(m_linkUp, &CProcessorLinkUp::SigProbeLost, this,
            [this] { dropLink(tr("no answer to the idle query")); });

    // Every byte in and out goes to Log/traffic-YYYYMMDD.log in the data folder.
    m_trafficLog.reset(CTrafficLog::Rotating(QDir::current().filePath(QStringLiteral("Log"))));
    m_link->SetTrafficLog(m_trafficLog);
    m_link->SetTrafficEcho(true);
    connect(m_link, &CCommunProc::SigTraffic, this, &CWndMain::onTraffic);
    connect(m_link, &CCommunProc::SigItemsDropped, this, &CWndMain::onItemsDropped);
    connect(m_link, &CCommunProc::SigSendResumed, this, &CWndMain::onSendResumed);

    m_edtCmdLog->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_edtCmdLog, &QWidget::customContextMenuRequested, this, &CWndMain::showLogMenu);
}

void CWndMain::dropLink(const QString &reason)
{
    if (m_supervisor->AutoReconnect()) {
        linkLost(reason);
        return;
    }
    // Without automatic reconnection the loss ends in the disconnected state.
    if (m_connected)
        SlotBtnDisconnectClicked();
    m_supervisor->Lost(reason);
}

void CWndMain::linkLost(const QString &reason)
{
    m_reconnecting = true;
    m_connected = false;
    m_tcpConnectTimer->stop();
    m_tcpRetryTimer->stop();
    m_tcpAttempting = false;
    m_linkUp->SlotTransportDown();
    if (m_transport == MainWindowRules::Transport::Tcp)
        m_link->DisconnectTcp();
    else
        m_link->CloseSerial();
    // The picture stays, greyed, until the link is back; the toolbar keeps Disconnect so the
    // operator can stop the attempts.
    setWallEnabled(false);
    setLinkDownLook(true);
    emit SigLinkStateChanged(false);
    m_supervisor->Lost(reason);
}

void CWndMain::setLinkDownLook(bool down)
{
    if (!down) {
        m_wallStack->setGraphicsEffect(nullptr);
        return;
    }
    if (m_wallStack->graphicsEffect())
        return;
    auto *grey = new QGraphicsColorizeEffect(m_wallStack);
    grey->setColor(Qt::gray);
    grey->setStrength(1.0);
    m_wallStack->setGraphicsEffect(grey);
}

void CWndMain::onLinkState()
{
    using S = CLinkSupervisor::State;
    const S state = m_supervisor->GetState();
    // Connected and not connected keep the status texts of the link events; the states in
    // between, and a failure with its reason, come from the supervisor.
    if (state == S::Connecting || state == S::Reconnecting ||
        (state == S::Failed && m_supervisor->AutoReconnect()))
        m_statusFromState = true;
    renderStatus();
}

void CWndMain::renderStatus()
{
    const bool english = CLocalConfig::Instance()->IsEnglish();
    QString text;
    if (m_statusFromState && m_supervisor) {
        const QString prefix =
            m_transport == MainWindowRules::Transport::Tcp
                ? QStringLiteral("网络状态: [TCP]")
                : QStringLiteral("串口状态: [%1]").arg(CLocalConfig::Instance()->GetSerialName());
        text = MainWindowRules::TranslateStatus(prefix, english) + QLatin1Char(' ') + m_supervisor->Text();
    } else {
        text = MainWindowRules::TranslateStatus(m_statusBase, english);
    }
    if (!m_dropWarning.isEmpty())
        text += QStringLiteral("  ⚠ ") + m_dropWarning;
    m_labOptStat->setText(text);
}

void CWndMain::onItemsDropped(int count)
{
    m_dropWarning = tr("%n commands not sent: not connected", nullptr, count);
    m_edtCmdLog->appendPlainText(m_dropWarning);
    renderStatus();
}

void CWndMain::onSendResumed()
{
    if (m_dropWarning.isEmpty())
        return;
    m_dropWarning.clear();
    renderStatus();
}

void CWndMain::onTraffic(const QString &line)
{
    if (m_admin && m_trafficShown)
        m_edtCmdLog->appendPlainText(line);
}

bool CWndMain::SaveCommandLog(const QString &path, QString *error) const
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    f.write(m_edtCmdLog->toPlainText().toUtf8());
    f.write("\n");
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

void CWndMain::showLogMenu(const QPoint &pos)
{
    QMenu *menu = m_edtCmdLog->createStandardContextMenu();
    menu->addSeparator();
    if (m_admin) {
        QAction *traffic = menu->addAction(tr("Show traffic"));
        traffic->setCheckable(true);
        traffic->setChecked(m_trafficShown);
        connect(traffic, &QAction::toggled, this, [this](bool on) { m_trafficShown = on; });
    }
    QAction *save = menu->addAction(tr("Save log..."));
    connect(save, &QAction::triggered, this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, tr("Save log"), QDir::currentPath(),
                                                          tr("Log files (*.log *.txt)"));
        if (path.isEmpty())
            return;
        QString error;
        if (!SaveCommandLog(path, &error))
            m_edtCmdLog->appendPlainText(tr("The log could not be saved: %1").arg(error));
    });
    menu->exec(m_edtCmdLog->mapToGlobal(pos));
    delete menu;
}
