#include "shell/ui/MainFrame.h"

#include "config/LocalConfig.h"
#include "shell/ui/SkinManager.h"
#include "shell/ui/WndLogin.h"
#include "shell/ui/WndMain.h"

CMainFrame *CMainFrame::Instance()
{
    static CMainFrame *instance = new CMainFrame;
    return instance;
}

CMainFrame::CMainFrame() : QWidget(nullptr)
{
    setObjectName(QStringLiteral("MainFrame"));
}

CWndLogin *CMainFrame::GetWndLogin()
{
    if (!m_wndLogin)
        m_wndLogin = new CWndLogin;
    return m_wndLogin;
}

CWndMain *CMainFrame::GetWndMain()
{
    if (!m_wndMain)
        m_wndMain = new CWndMain;
    return m_wndMain;
}

QString CMainFrame::ProgramName()
{
    const QString name = CLocalConfig::Instance()->GetProgramName();
    return name.isEmpty() ? tr("Video Wall Console") : name;
}

void CMainFrame::LoadSettings()
{
    if (m_settingsLoaded)
        return;
    m_settingsLoaded = true;
    CLocalConfig *config = CLocalConfig::Instance();
    config->LoadConfig();
    config->LoadClockTimes();
}

void CMainFrame::loadProtocols()
{
    // PROTOCOLS: load the screen protocol named by Mix_Protocol/Name and then the matrix
    // protocol named by Matrix_Protocol/Name into CProtocolMgr here, once the loaders of
    // src/protocols are in the tree. A missing or unreadable file leaves the protocol empty.
}

void CMainFrame::start()
{
    CSkinManager *skin = CSkinManager::Instance();
    skin->setPicturePath();
    skin->loadStyle(QStringLiteral("default"));
    LoadSettings();
    loadProtocols();
    CWndLogin *login = GetWndLogin();
    login->Init();
    login->show();
}
