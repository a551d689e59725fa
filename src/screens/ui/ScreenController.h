#pragma once

#include "screens/ClockRule.h"
#include "screens/WeeklyTimer.h"
#include "shell/MainWindowRules.h"

#include <QObject>

class CWndMain;
class CWndClockTime;
class CWndScreenIDSet;
class CWndAdvanceSet;
class CWndScreenPicSet;
class CWndScreenText;
class CScheduler;

// The screen maintenance of the main window: the weekly timer and its dialog, and the ID,
// advanced, picture and subtitle dialogs behind the toolbar's screen buttons. The dialogs
// address the screens selected on the main grid, which is in its selection mode while one of
// them is open.
class CScreenController : public QObject
{
    Q_OBJECT
public:
    explicit CScreenController(CWndMain *main);

    CWndClockTime *ClockDialog() const { return m_clockDlg; }
    CWndScreenIDSet *IdDialog() const { return m_idDlg; }
    CWndAdvanceSet *AdvanceDialog() const { return m_advanceDlg; }
    CWndScreenPicSet *PictureDialog() const { return m_picDlg; }
    CWndScreenText *TextDialog() const { return m_textDlg; }
    CWeeklyTimer *WeeklyTimer() const { return m_weekly; }

    // Runs the weekly timer (and the dialog's next-time line) on another scheduler and its
    // clock; tests hand in one on a manual clock. The scheduler must outlive the controller.
    void SetScheduler(CScheduler *scheduler);
    // Reads the seven timer slots from the settings (at start and after the dialog's confirm).
    void ReloadWeek();

public slots:
    // A switching time came: the main wall's screens are switched as the settings say.
    void SlotWeeklySwitch(Clock::Switch what, qint64 lateMs);
    void SlotBtnClockScreenClicked();
    // A supported screen-maintenance button was pressed.
    void Open(MainWindowRules::Control button);
    // The main grid leaves its selection mode when a selection dialog closes.
    void SlotSelectionDialogClose();

private:
    void showSelectionDialog(QWidget *dialog);

    CWndMain *m_main;
    CWeeklyTimer *m_weekly = nullptr;
    CWndClockTime *m_clockDlg;
    CWndScreenIDSet *m_idDlg;
    CWndAdvanceSet *m_advanceDlg;
    CWndScreenPicSet *m_picDlg;
    CWndScreenText *m_textDlg;
};
