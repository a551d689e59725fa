// The main window's link supervision: the state on the status line, automatic reconnection
// after a loss, the report of commands that could not be sent, and the traffic log.
#include "shell/ui/WndMain.h"

#include "config/LocalConfig.h"
#include "engine/WallEngine.h"
#include "link/CommunProc.h"
#include "link/LinkSupervisor.h"
#include "link/ProcessorLinkUp.h"
#include "link/TrafficLog.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/LucencyMsg.h"
#include "sources/ui/UserTree.h"
#include "wall/ui/MixCanvas.h"
#include "wall/ui/WallReplies.h"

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
    CLinkController *link = m_engine->Controller();
    // Every byte in and out goes to Log/traffic-YYYYMMDD.log in the data folder.
    link->OpenTrafficLog(QDir::current().filePath(QStringLiteral("Log")));
    connect(link, &CLinkController::SigStatusChanged, this, &CWndMain::renderStatus);
    connect(link, &CLinkController::SigLogLine, m_edtCmdLog, &QPlainTextEdit::appendPlainText);
    connect(link, &CLinkController::SigTraffic, this, &CWndMain::onTraffic);
    connect(link, &CLinkController::SigConnected, this, &CWndMain::onConnected);
    connect(link, &CLinkController::SigDisconnected, this, &CWndMain::onDisconnected);
    connect(link, &CLinkController::SigLost, this, &CWndMain::onLost);
    connect(link, &CLinkController::SigProcessorConfirmed, this, &CWndMain::onProcessorConfirmed);

    m_edtCmdLog->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_edtCmdLog, &QWidget::customContextMenuRequested, this, &CWndMain::showLogMenu);
}

void CWndMain::buildEngineViews()
{
    // The console pane shows every reply and every refusal; the wall controller draws the rest.
    connect(m_engine, &CWallEngine::SigReply, this, [this](const QString &reply) {
        m_edtCmdLog->appendPlainText(QStringLiteral("recv:%1").arg(reply));
    });
    connect(m_engine, &CWallEngine::SigReplyRefused, m_edtCmdLog, &QPlainTextEdit::appendPlainText);
    connect(m_engine, &CWallEngine::SigToast, this, &CWndMain::showToast);
}

void CWndMain::showToast(const QString &text, int seconds, bool sticky)
{
    // A hint that carries a fix stays until the operator has read it.
    if (sticky)
        ShowLucencyHint(text, this);
    else
        ShowLucencyMsg(text, this, seconds);
}

CProcessorLinkUp *CWndMain::LinkUp() const
{
    return m_engine->Controller()->LinkUp();
}

CLinkSupervisor *CWndMain::Supervisor() const
{
    return m_engine->Controller()->Supervisor();
}

bool CWndMain::IsReconnecting() const
{
    return m_engine->Controller()->IsReconnecting();
}

QString CWndMain::DropWarning() const
{
    return m_engine->Controller()->DropWarning();
}

QList<ProcessorProtocol::InputCardRecord> CWndMain::Cards() const
{
    return m_engine->Cards();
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

void CWndMain::renderStatus()
{
    m_labOptStat->setText(m_engine->Controller()->StatusText(CLocalConfig::Instance()->IsEnglish()));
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
