#pragma once

#include <QWidget>

class CWndIot;
class CWndLogin;
class CWndMain;

// The application frame: owns the top-level windows (each created on first request with no
// parent and never destroyed) and the operator's state for the run: the device mode chosen at
// login and the rights flags. Never shown; one instance per process, created on first use.
class CMainFrame : public QWidget
{
    Q_OBJECT
public:
    enum DevMode { ModeControlSystem = 0, ModeProcessor = 1 };

    static CMainFrame *Instance();

    CWndLogin *GetWndLogin();
    CWndMain *GetWndMain();
    // The intelligent control panel.
    CWndIot *GetWndIot();

    bool IsMaintenanceUnlocked() const { return m_maintenanceUnlocked; }
    void SetMaintenanceUnlocked(bool on) { m_maintenanceUnlocked = on; }
    bool IsAdmin() const { return m_admin; }
    void SetAdmin(bool on) { m_admin = on; }
    bool IsSuper() const { return m_super; }
    void SetSuper(bool on) { m_super = on; }
    int GetDevMode() const { return m_devMode; }
    void SetDevMode(int mode) { m_devMode = mode; }
    bool IsProcessorMode() const { return m_devMode == ModeProcessor; }

    // Reads LocalConfig.ini and the weekly timer slots, once per run (the language of the
    // interface comes from there, so start-up reads it before installing the translators).
    void LoadSettings();
    // Skin, settings, protocols in use, then the login window filled and shown.
    void start();

    // Program/Name, or the program's own name when the setting is empty.
    static QString ProgramName();

private:
    CMainFrame();
    void loadProtocols();

    CWndLogin *m_wndLogin = nullptr;
    CWndMain *m_wndMain = nullptr;
    CWndIot *m_wndIot = nullptr;
    bool m_maintenanceUnlocked = false;
    bool m_admin = false;
    bool m_super = false;
    int m_devMode = ModeControlSystem;
    bool m_settingsLoaded = false;
};
