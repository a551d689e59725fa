/*
 * Builds the screen maintenance dialogs once, parented to the host window, and routes the
 * toolbar's screen buttons to them. The advanced, picture and subtitle dialogs share one
 * ScreenSink built over the engine's link and the main grid's configured corners. The ID dialog
 * gets only the raw sender. Opening a selection dialog puts the main grid into configure mode, and
 * that dialog's SigClose takes it out again.
 */
#include "screens/ui/ScreenController.h"

#include "config/LocalConfig.h"
#include "link/CommunProc.h"
#include "protocols/ProtocolMgr.h"
#include "screens/ScreenIds.h"
#include "screens/ui/WndAdvanceSet.h"
#include "screens/ui/WndClockTime.h"
#include "screens/ui/WndScreenIDSet.h"
#include "screens/ui/WndScreenPicSet.h"
#include "screens/ui/WndScreenText.h"
#include "shell/ui/MainFrame.h"
#include "engine/WallEngine.h"
#include "shell/ui/LucencyMsg.h"
#include "wall/ui/MixGrid.h"

#include <QApplication>
#include <QPushButton>

using MainWindowRules::Control;

CScreenController::CScreenController(Host host)
    : QObject(host.window), m_host(std::move(host)), m_clockDlg(new CWndClockTime(m_host.window)),
      m_idDlg(new CWndScreenIDSet(m_host.window)), m_advanceDlg(new CWndAdvanceSet(m_host.window)),
      m_picDlg(new CWndScreenPicSet(m_host.window)), m_textDlg(new CWndScreenText(m_host.window))
{
    CCommunProc *link = m_host.engine->Link();
    ScreenSink sink;
    sink.raw = [link](const QByteArray &frame) { link->SendRaw(frame); };
    sink.pause = [link](int ms) { link->SendPause(ms); };
    sink.job = [link](const QString &owner) {
        // Converting to shared_ptr<void> keeps the CSendJob deleter, so the job object is
        // destroyed when the caller's last handle goes.
        return std::shared_ptr<void>(std::make_shared<CSendJob>(link, owner));
    };
    // The grid getter is copied in and called on each send, so the selection is read at click
    // time. An empty getter, a null grid or no configured corners all mean nothing is selected.
    sink.selection = [grid = m_host.mainGrid]() -> std::optional<ScreenCommands::Selection> {
        CMixGrid *main = grid ? grid() : nullptr;
        const auto corners = main ? main->ConfiguredCorners() : std::nullopt;
        if (!corners)
            return std::nullopt;
        return ScreenCommands::Selection {corners->first.column, corners->first.row, corners->second.column,
                                          corners->second.row};
    };
    for (CScreenSettingDialog *d :
         {static_cast<CScreenSettingDialog *>(m_advanceDlg), static_cast<CScreenSettingDialog *>(m_picDlg),
          static_cast<CScreenSettingDialog *>(m_textDlg)}) {
        d->SetSink(sink);
        connect(d, &CScreenSettingDialog::SigClose, this, &CScreenController::SlotSelectionDialogClose);
    }
    // Only the raw sender is handed to the ID dialog, not the full sink.
    m_idDlg->SetSender(sink.raw);
    connect(m_clockDlg, &CCommonDialog::SigConfirm, this, &CScreenController::ReloadWeek);
    if (m_host.clockButton)
        connect(m_host.clockButton, &QPushButton::clicked, this,
                &CScreenController::SlotBtnClockScreenClicked);
    // The timer's switching is confirmed where the operator looks: the control panel may hide
    // the main window.
    connect(m_host.engine, &CWallEngine::SigScreensPower, this,
            [this](bool on, int, CWallEngine::Actor actor, bool confirm) {
                // Only switches made by the weekly timer that ask for confirmation get a toast;
                // other actors' changes pass silently.
                if (actor != CWallEngine::Actor::Timer || !confirm)
                    return;
                QWidget *window = m_host.window;
                // Falls back to the application's active window when the main window is hidden,
                // and to the main window pointer when there is no active window either.
                QWidget *parent = window && window->isVisible() ? window : QApplication::activeWindow();
                ShowLucencyMsg(on ? CMixGrid::tr("The control screen is turned on")
                                  : CMixGrid::tr("The control screen is turned off"),
                               parent ? parent : window, 2);
            });
    // Points the dialog's next-switching line at the clock the timer's scheduler runs on, so both
    // agree on now.
    m_clockDlg->SetClock(m_host.engine->WeeklyTimer()->Scheduler()->Clock());
}

CWeeklyTimer *CScreenController::WeeklyTimer() const
{
    return m_host.engine->WeeklyTimer();
}

void CScreenController::SetScheduler(CScheduler *scheduler)
{
    m_host.engine->SetScheduler(scheduler);
    // Must follow the engine's swap; reading the clock before it would leave the dialog on the old
    // scheduler's clock.
    m_clockDlg->SetClock(m_host.engine->WeeklyTimer()->Scheduler()->Clock());
}

void CScreenController::ReloadWeek()
{
    m_host.engine->ReloadWeek();
}

void CScreenController::SlotBtnClockScreenClicked()
{
    // Refilling from the settings on every open drops edits left behind by a cancelled visit.
    m_clockDlg->Fill();
    m_clockDlg->show();
    m_clockDlg->raise();
}

void CScreenController::showSelectionDialog(QWidget *dialog)
{
    // The grid getter may be empty or return null; the dialog still opens, just without configure
    // mode.
    if (CMixGrid *grid = m_host.mainGrid ? m_host.mainGrid() : nullptr)
        grid->SetConfigureMode(true);
    dialog->show();
    dialog->raise();
}

void CScreenController::Open(Control button)
{
    const CLocalConfig *cfg = CLocalConfig::Instance();
    switch (button) {
    case Control::IDSetScreen:
        // Screen IDs come from the configured screen protocol, resolved through the protocol
        // manager's factory and sized to the main wall's rows and columns.
        m_idDlg->Fill(
            ScreenIds::Resolve(cfg->GetScreenProtocolName(), CProtocolMgr::Instance()->GetScreenFactory()),
            cfg->GetWallRow(CLocalConfig::WallMain), cfg->GetWallCol(CLocalConfig::WallMain));
        m_idDlg->show();
        m_idDlg->raise();
        break;
    case Control::Advance:
        // Without factory rights the advanced panel needs the maintenance unlock first.
        if (m_host.advancedAllowed && !m_host.advancedAllowed()) {
            if (m_host.askAccessCode)
                m_host.askAccessCode();
            return;
        }
        // Docks the panel at the window's top-left corner, 450 pixels wide and as tall as the
        // window.
        if (m_host.window)
            m_advanceDlg->setGeometry(
                QRect(m_host.window->geometry().topLeft(), QSize(450, m_host.window->height())));
        showSelectionDialog(m_advanceDlg);
        break;
    case Control::ScreenText: showSelectionDialog(m_textDlg); break;
    case Control::ScreenPic: showSelectionDialog(m_picDlg); break;
    default: break;
    }
}

void CScreenController::SlotSelectionDialogClose()
{
    // Undoes the configure mode set by showSelectionDialog when any of the three setting dialogs
    // closes.
    if (CMixGrid *grid = m_host.mainGrid ? m_host.mainGrid() : nullptr)
        grid->SetConfigureMode(false);
}
