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
    connect(link, &CLinkController::SigConnected, this, &CWndMain::onConnected);
    connect(link, &CLinkController::SigDisconnected, this, &CWndMain::onDisconnected);
    connect(link, &CLinkController::SigLost, this, &CWndMain::onLost);
    connect(link, &CLinkController::SigProcessorConfirmed, this, &CWndMain::onProcessorConfirmed);
}

void CWndMain::buildEngineViews()
{
    // The console pane shows replies and refusals, the wall controller draws the rest.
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
