/*
 * Holds the main window's display rules without widgets. ToolbarState keeps one collection of
 * hidden toolbar controls; show and hide edit it in response to login rights, mode, connection,
 * disconnection and maintenance unlock, and visibleControls reads it back through isVisible. The
 * free functions build the help menu entries and their texts, name and locate the user manual, and
 * decide which screen-setting buttons a screen manufacturer supports. Texts are translated in the
 * CWndMain context.
 */
#include "shell/MainWindowRules.h"

#include "engine/LinkController.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace MainWindowRules {

namespace {

// The array is indexed by Control's integer value, so its entries must follow the enum's order and
// number kControlCount.
const char *const kObjectNames[kControlCount] = {
    "BtnConnect",      "BtnDisconnect",  "BtnYuAn",           "BtnSaveAs",
    "BtnChange",       "BtnCyclic",      "BtnCommun",         "BtnMixWall",
    "BtnMatrix",       "BtnUser",        "BtnOpenScreen",     "BtnCloseScreen",
    "BtnClockScreen",  "BtnIDSetScreen", "BtnAdvance",        "BtnScreenText",
    "BtnScreenPic",    "BtnFrameSet",    "BtnFrameSet",       "BtnHelp",
    "BtnAutoTest",     "BtnIot",         "BtnDownload",       "BtnClearScreen",
    "BtnUnderMachine", "BtnWndSelect",   "LabVSeparatorFunc", "EdtCmdLog",
    "EdtCmdSend",      "BtnHexChange",
};

// Gives the free functions the same translation context as the CWndMain window.
QString tr(const char *text)
{
    return QCoreApplication::translate("CWndMain", text);
}

} // namespace

QString ObjectName(Control c)
{
    return QLatin1String(kObjectNames[static_cast<int>(c)]);
}

ToolbarState::ToolbarState(bool processorMode) : m_processor(processorMode)
{
    // A new state starts as if disconnected: Connect and Commun are shown and the link-only
    // controls are hidden.
    Disconnected();
}

// Controls are returned in enum order.
QList<Control> ToolbarState::visibleControls() const
{
    QList<Control> out;
    for (int i = 0; i < kControlCount; ++i)
        if (isVisible(static_cast<Control>(i)))
            out << static_cast<Control>(i);
    return out;
}

void ToolbarState::show(std::initializer_list<Control> cs)
{
    for (Control c : cs)
        m_hidden.remove(c);
}

void ToolbarState::hide(std::initializer_list<Control> cs)
{
    for (Control c : cs)
        m_hidden.insert(c);
}

void ToolbarState::ApplyRights(bool admin, bool super)
{
    m_admin = admin;
    // m_admin is stored so that Connected can show the command line again.
    if (admin) {
        show({Control::LogPane});
        if (m_processor)
            show({Control::CmdSend});
    } else {
        hide({Control::LogPane});
    }
    // AutoTest is hidden for every login and shown again only for super, which also hides Help.
    hide({Control::AutoTest});
    if (super) {
        hide({Control::Help});
        show({Control::AutoTest});
    }
}

void ToolbarState::ApplyMode()
{
    // Iot is hidden in both modes; processor mode also hides Matrix and MixWall.
    if (m_processor)
        hide({Control::Iot, Control::Matrix, Control::MixWall});
    else
        hide({Control::Iot});
}

void ToolbarState::Connected(Transport t, bool super, bool english)
{
    // Over any link, Connect and Commun give way to Disconnect, the function separators and the
    // open/close screen buttons.
    hide({Control::Connect, Control::Commun});
    show({Control::Disconnect, Control::FuncSeparators, Control::OpenScreen, Control::CloseScreen});
    const auto planButtons = {Control::YuAn, Control::SaveAs, Control::Cyclic, Control::Change};
    const auto processorButtons = {Control::Download, Control::ClearScreen, Control::MixWall,
                                   Control::FrameSetProcessor, Control::WndSelect};
    // In the non-processor mode over serial, super logins get neither the plan buttons nor Matrix,
    // and English interfaces do not get ScreenText; Advance is always shown. For example, with
    // super set and English on, only Advance is added to the common controls.
    if (t == Transport::Serial) {
        if (m_processor) {
            show(planButtons);
            show(processorButtons);
        } else {
            if (!super) {
                show(planButtons);
                show({Control::Matrix});
            }
            if (!english)
                show({Control::ScreenText});
            show({Control::Advance});
        }
    } else {
        // Any non-serial transport shows the plan buttons and Matrix; processor mode adds its own
        // buttons, and the other mode adds ScreenText and Advance.
        show(planButtons);
        show({Control::Matrix});
        if (m_processor)
            show(processorButtons);
        else
            show({Control::ScreenText, Control::Advance});
    }
    // An administrator's processor command line comes back with the link; without this a
    // disconnect would take it away for the rest of the run.
    if (m_processor && m_admin)
        show({Control::CmdSend});
}

void ToolbarState::Disconnected()
{
    show({Control::Connect, Control::Commun});
    // Every link-dependent control is hidden, CmdSend and HexChange included, so a later unlock
    // must show them again.
    hide({Control::Disconnect,  Control::Matrix,          Control::YuAn,
          Control::SaveAs,      Control::Cyclic,          Control::Change,
          Control::OpenScreen,  Control::CloseScreen,     Control::ClockScreen,
          Control::IDSetScreen, Control::Advance,         Control::ScreenText,
          Control::ScreenPic,   Control::FrameSetScreens, Control::FrameSetProcessor,
          Control::Download,    Control::ClearScreen,     Control::UnderMachine,
          Control::WndSelect,   Control::FuncSeparators,  Control::CmdSend,
          Control::HexChange});
    // MixWall is hidden in processor mode, since Connected showed it there.
    if (m_processor)
        hide({Control::MixWall});
}

void ToolbarState::MaintenanceUnlocked()
{
    // Processor mode gains only UnderMachine; the other mode gains the screen maintenance buttons,
    // the command line and HexChange.
    if (m_processor)
        show({Control::UnderMachine});
    else
        show({Control::ClockScreen, Control::IDSetScreen, Control::FrameSetScreens, Control::ScreenPic,
              Control::CmdSend, Control::HexChange});
}

void ToolbarState::ShowClockSet()
{
    show({Control::ClockScreen});
}

QString TranslateStatus(const QString &text, bool toEnglish)
{
    // Passes through to CLinkController, so status texts are translated in one place.
    return CLinkController::TranslateStatus(text, toEnglish);
}

QList<HelpEntry> HelpMenu(bool processorMode, bool connected, bool maintenanceUnlocked)
{
    QList<HelpEntry> out;
    // The board entries require a processor link; the unlock entry appears only while connected
    // and not yet unlocked.
    if (processorMode && connected)
        out << HelpEntry::BoardVersion << HelpEntry::FactoryReset << HelpEntry::ResetRemarks
            << HelpEntry::Separator;
    // Both modes: in the control system the unlock opens the screen maintenance and the
    // hex/decimal console, which are otherwise out of reach.
    if (connected && !maintenanceUnlocked)
        out << HelpEntry::AllowMaintenance << HelpEntry::Separator;
    // These entries are always present, in this order, ending with Version.
    out << HelpEntry::UserManual << HelpEntry::OpenLogFolder << HelpEntry::Language << HelpEntry::Separator
        << HelpEntry::Version;
    return out;
}

QString HelpEntryText(HelpEntry e)
{
    switch (e) {
    case HelpEntry::BoardVersion: return tr("Processor board version");
    case HelpEntry::FactoryReset: return tr("Factory data reset");
    case HelpEntry::ResetRemarks: return tr("Reset signal remarks");
    case HelpEntry::AllowMaintenance: return tr("Allow maintenance config");
    case HelpEntry::UserManual: return tr("User Manual");
    case HelpEntry::OpenLogFolder: return tr("Open log folder");
    case HelpEntry::Language: return tr("Chinese|English");
    case HelpEntry::Version: return tr("Software version");
    // A separator has no text and falls through to the empty string.
    case HelpEntry::Separator: break;
    }
    return QString();
}

QString ManualName(bool processorMode, bool english)
{
    // For example, processor mode in English gives "ProcesserHelpEng.pdf", and the other mode in
    // Chinese gives "MixHelp.pdf".
    QString name = processorMode ? QStringLiteral("ProcesserHelp") : QStringLiteral("MixHelp");
    if (english)
        name += QStringLiteral("Eng");
    return name + QStringLiteral(".pdf");
}

QUrl ManualUrl(const QString &folder, bool processorMode, bool english)
{
    // A local path, not URL text: "#" or "%25" in a folder name stays part of the name.
    return QUrl::fromLocalFile(folder + QLatin1Char('/') + ManualName(processorMode, english));
}

QString FindManual(const QStringList &folders, bool processorMode, bool english)
{
    // Folders are searched in list order and the first readable file wins; an empty string means
    // none was found.
    for (const QString &folder : folders) {
        const QFileInfo file(folder + QLatin1Char('/') + ManualName(processorMode, english));
        if (file.isFile() && file.isReadable())
            return file.absoluteFilePath();
    }
    return QString();
}

bool IsSupported(Control button, const QString &factory)
{
    // ID setting accepts any of seven factory names and every other button only "TEMB"; the
    // comparison is exact and case-sensitive.
    if (button == Control::IDSetScreen) {
        static const QStringList ids {QStringLiteral("TEMB"), QStringLiteral("VOQ"), QStringLiteral("RU"),
                                      QStringLiteral("KX"),   QStringLiteral("NEV"), QStringLiteral("WB"),
                                      QStringLiteral("ZP")};
        return ids.contains(factory);
    }
    return factory == QLatin1String("TEMB");
}

QString NotSupportedMessage(Control button, const QString &protocolName)
{
    struct Text
    {
        Control button;
        const char *en;
    };
    // English source texts; a translation may carry %1, which is filled with the protocol name.
    static const Text texts[] = {
        {Control::IDSetScreen, "ID setting for this manufacturer screen is not currently supported"},
        {Control::Advance, "Advanced Settings for this manufacturer screen are not currently supported"},
        {Control::ScreenText, "Captioning of this manufacturer screen is not currently supported"},
        {Control::ScreenPic, "Image adjustment for this manufacturer's screen is not currently supported"},
        {Control::FrameSetScreens,
         "Frame adjustment for this manufacturer's screen is not currently supported"},
    };
    for (const Text &t : texts) {
        if (t.button != button)
            continue;
        // The Chinese message names the protocol in use, the English one does not.
        const QString text = tr(t.en);
        return text.contains(QLatin1String("%1")) ? text.arg(protocolName) : text;
    }
    // A button with no entry in the table, such as Connect, gets an empty string.
    return QString();
}

} // namespace MainWindowRules
