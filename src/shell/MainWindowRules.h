#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

// What the main window shows, as plain state so every rule is testable without widgets.
// The window applies ToolbarState::isVisible() to its controls after each event.
namespace MainWindowRules {

enum class Control {
    Connect,
    Disconnect,
    YuAn,
    SaveAs,
    Change,
    Cyclic,
    Commun,
    MixWall,
    Matrix,
    User,
    OpenScreen,
    CloseScreen,
    ClockScreen,
    IDSetScreen,
    Advance,
    ScreenText,
    ScreenPic,
    FrameSetScreens,
    FrameSetProcessor,
    Help,
    AutoTest,
    Iot,
    Download,
    ClearScreen,
    UnderMachine,
    WndSelect,
    FuncSeparators, // the two separators of the function group
    LogPane,        // EdtCmdLog and the separator above it
    CmdSend,        // EdtCmdSend and BtnCmdSend
    HexChange,
};
constexpr int kControlCount = static_cast<int>(Control::HexChange) + 1;

// Object name the style sheet addresses (both frame-effect buttons are "BtnFrameSet").
QString ObjectName(Control c);

enum class Transport { Serial, Tcp };

class ToolbarState
{
public:
    // A new main window is disconnected.
    explicit ToolbarState(bool processorMode);

    bool isVisible(Control c) const { return !m_hidden.contains(c); }
    QList<Control> visibleControls() const;

    void ApplyRights(bool admin, bool super);
    void ApplyMode();
    void Connected(Transport t, bool super, bool english);
    void Disconnected();
    void MaintenanceUnlocked();
    void ShowClockSet();

private:
    void show(std::initializer_list<Control> cs);
    void hide(std::initializer_list<Control> cs);

    bool m_processor;
    bool m_admin = false;
    QSet<Control> m_hidden;
};

// The status line's phrase translation, both directions.
QString TranslateStatus(const QString &text, bool toEnglish);

enum class HelpEntry {
    BoardVersion,
    FactoryReset,
    ResetRemarks,
    AllowMaintenance,
    UserManual,
    OpenLogFolder,
    Language,
    Version,
    Separator
};
QList<HelpEntry> HelpMenu(bool processorMode, bool connected, bool maintenanceUnlocked);
QString HelpEntryText(HelpEntry e);

// The file folder + "/ProcesserHelp.pdf" and the like, as a local-file URL.
QUrl ManualUrl(const QString &folder, bool processorMode, bool english);
// "ProcesserHelp.pdf", "MixHelpEng.pdf" and the like.
QString ManualName(bool processorMode, bool english);
// The manual's path in the first folder that holds it (the data folder, then the installed
// share folder), or empty when none does.
QString FindManual(const QStringList &folders, bool processorMode, bool english);

// Manufacturer support of the screen-maintenance buttons by the loaded protocol's factory.
bool IsSupported(Control button, const QString &factory);
QString NotSupportedMessage(Control button, const QString &protocolName);

} // namespace MainWindowRules
