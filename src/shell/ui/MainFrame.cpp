/*
 * Holds the top-level windows, each built on its first getter call and returned unchanged after,
 * plus the operator's flags, and runs start-up in a fixed order: skin, settings, protocols, then
 * the login window with its settings warnings.
 */
#include "shell/ui/MainFrame.h"

#include "config/LocalConfig.h"
#include "iot/ui/WndIot.h"
#include "protocols/ProtocolFile.h"
#include "shell/ui/SettingsWarnings.h"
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

CWndIot *CMainFrame::GetWndIot()
{
    if (!m_wndIot)
        m_wndIot = new CWndIot;
    return m_wndIot;
}

QString CMainFrame::ProgramName()
{
    const QString name = CLocalConfig::Instance()->GetProgramName();
    // An empty program name setting falls back to the translated default, so a title is never
    // blank.
    return name.isEmpty() ? tr("Video Wall Console") : name;
}

void CMainFrame::LoadSettings()
{
    if (m_settingsLoaded)
        return;
    // The flag is set before reading, so a second call never reads the file again, even when the
    // first read found a problem.
    m_settingsLoaded = true;
    CLocalConfig *config = CLocalConfig::Instance();
    config->LoadConfig();
    config->LoadClockTimes();
}

void CMainFrame::loadProtocols()
{
    // The screen protocol, then the matrix protocol; a missing or unreadable file leaves the
    // protocol empty.
    CLocalConfig *config = CLocalConfig::Instance();
    if (!config->GetScreenProtocolName().isEmpty())
        CProtocolStore(ProtocolKind::Screen).LoadIntoManager(config->GetScreenProtocolName());
    if (!config->GetMatrixProtocolName().isEmpty())
        CProtocolStore(ProtocolKind::Matrix).LoadIntoManager(config->GetMatrixProtocolName());
}

void CMainFrame::start()
{
    CSkinManager *skin = CSkinManager::Instance();
    // The picture folder is set before the style sheet loads, because loading replaces %pic_path%
    // with the folder in force at that moment.
    skin->setPicturePath();
    skin->loadStyle(QStringLiteral("default"));
    LoadSettings();
    loadProtocols();
    CWndLogin *login = GetWndLogin();
    login->Init();
    login->show();
    // Hooked up over the login window only after it is shown, so the start-up toasts centre on its
    // final place on screen.
    SettingsWarnings::Install(login);
}
