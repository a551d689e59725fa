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
#include "shell/ui/WndAdvancePwd.h"
#include "shell/ui/WndMain.h"
#include "wall/ui/MixGrid.h"

#include <QApplication>
#include <QPushButton>

using MainWindowRules::Control;

CScreenController::CScreenController(CWndMain *main)
    : QObject(main), m_main(main), m_clockDlg(new CWndClockTime), m_idDlg(new CWndScreenIDSet),
      m_advanceDlg(new CWndAdvanceSet), m_picDlg(new CWndScreenPicSet), m_textDlg(new CWndScreenText)
{
    CCommunProc *link = CCommunProc::Instance();
    ScreenSink sink;
    sink.raw = [link](const QByteArray &frame) { link->SendRaw(frame); };
    sink.pause = [link](int ms) { link->SendPause(ms); };
    sink.selection = [main]() -> std::optional<ScreenCommands::Selection> {
        const auto corners = main->Grid(0) ? main->Grid(0)->ConfiguredCorners() : std::nullopt;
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
    m_idDlg->SetSender(sink.raw);
    connect(m_clockDlg, &CCommonDialog::SigConfirm, this, &CScreenController::ReloadWeek);
    connect(main, &CWndMain::SigScreenMaintenance, this, &CScreenController::Open);
    connect(main->ToolbarButton(Control::ClockScreen), &QPushButton::clicked, this,
            &CScreenController::SlotBtnClockScreenClicked);
    for (Control c : {Control::ClockScreen, Control::IDSetScreen, Control::Advance, Control::ScreenText,
                      Control::ScreenPic})
        main->RegisterTarget(c);

    SetScheduler(CScheduler::Shared());
}

void CScreenController::SetScheduler(CScheduler *scheduler)
{
    delete m_weekly;
    m_weekly = new CWeeklyTimer(scheduler, this);
    connect(m_weekly, &CWeeklyTimer::SigSwitch, this, &CScreenController::SlotWeeklySwitch);
    m_clockDlg->SetClock(m_weekly->Scheduler()->Clock());
    ReloadWeek();
}

void CScreenController::ReloadWeek()
{
    const CLocalConfig *cfg = CLocalConfig::Instance();
    Clock::Week week;
    for (int n = 1; n <= Clock::kSlots; ++n)
        week.append({cfg->GetClockStart(n) == 1, cfg->GetClockOpenTime(n), cfg->GetClockCloseTime(n)});
    m_weekly->SetWeek(week);
}

void CScreenController::SlotWeeklySwitch(Clock::Switch what, qint64 /*lateMs*/)
{
    // The confirmation goes where the operator looks: the control panel may hide the main window.
    QWidget *toastParent = m_main->isVisible() ? m_main : QApplication::activeWindow();
    GridActions::WallScreenPower(m_main->Engine(), what == Clock::Switch::Open, CLocalConfig::WallMain,
                                 toastParent ? toastParent : m_main, CWallEngine::Actor::Timer);
}

void CScreenController::SlotBtnClockScreenClicked()
{
    m_clockDlg->Fill();
    m_clockDlg->show();
    m_clockDlg->raise();
}

void CScreenController::showSelectionDialog(QWidget *dialog)
{
    if (CMixGrid *grid = m_main->Grid(0))
        grid->SetConfigureMode(true);
    dialog->show();
    dialog->raise();
}

void CScreenController::Open(Control button)
{
    const CLocalConfig *cfg = CLocalConfig::Instance();
    switch (button) {
    case Control::IDSetScreen:
        m_idDlg->Fill(
            ScreenIds::Resolve(cfg->GetScreenProtocolName(), CProtocolMgr::Instance()->GetScreenFactory()),
            cfg->GetWallRow(CLocalConfig::WallMain), cfg->GetWallCol(CLocalConfig::WallMain));
        m_idDlg->show();
        m_idDlg->raise();
        break;
    case Control::Advance:
        // Without factory rights the advanced panel needs the maintenance unlock first.
        if (!m_main->HasSuperRights() && !m_main->ToolbarButton(Control::ScreenPic)->isVisibleTo(m_main)) {
            m_main->AdvancePwdDialog()->Fill();
            m_main->AdvancePwdDialog()->show();
            m_main->AdvancePwdDialog()->raise();
            return;
        }
        m_advanceDlg->setGeometry(QRect(m_main->geometry().topLeft(), QSize(450, m_main->height())));
        showSelectionDialog(m_advanceDlg);
        break;
    case Control::ScreenText: showSelectionDialog(m_textDlg); break;
    case Control::ScreenPic: showSelectionDialog(m_picDlg); break;
    default: break;
    }
}

void CScreenController::SlotSelectionDialogClose()
{
    if (CMixGrid *grid = m_main->Grid(0))
        grid->SetConfigureMode(false);
}
