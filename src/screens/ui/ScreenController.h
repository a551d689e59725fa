#pragma once

#include "screens/ClockRule.h"
#include "screens/WeeklyTimer.h"
#include "shell/MainWindowRules.h"

#include <QObject>

#include <functional>

class CMixGrid;
class CWallEngine;
class QPushButton;
class CWndClockTime;
class CWndScreenIDSet;
class CWndAdvanceSet;
class CWndScreenPicSet;
class CWndScreenText;
class CScheduler;

// The screen maintenance dialogs: the weekly timer's, and the ID, advanced, picture and
// subtitle dialogs behind the toolbar's screen buttons. The dialogs address the screens selected
// on the main grid, which is in its selection mode while one of them is open. The weekly timer
// itself is the engine's; this shows its confirmations.
class CScreenController : public QObject
{
    Q_OBJECT
public:
    // What the controller needs of the window that hosts it.
    struct Host
    {
        CWallEngine *engine = nullptr;
        // Parents the dialogs; the toasts go over it while it is shown.
        QWidget *window = nullptr;
        // The main wall's grid, whose selection the setting dialogs address.
        std::function<CMixGrid *()> mainGrid;
        // Whether the advanced settings are open to this operator now (factory rights or the
        // maintenance unlock); otherwise askAccessCode runs instead.
        std::function<bool()> advancedAllowed;
        std::function<void()> askAccessCode;
        // The toolbar's timing button.
        QPushButton *clockButton = nullptr;
    };
    explicit CScreenController(Host host);

    CWndClockTime *ClockDialog() const { return m_clockDlg; }
    CWndScreenIDSet *IdDialog() const { return m_idDlg; }
    CWndAdvanceSet *AdvanceDialog() const { return m_advanceDlg; }
    CWndScreenPicSet *PictureDialog() const { return m_picDlg; }
    CWndScreenText *TextDialog() const { return m_textDlg; }
    CWeeklyTimer *WeeklyTimer() const;

    // Runs the weekly timer (and the dialog's next-time line) on another scheduler and its
    // clock; tests hand in one on a manual clock. The scheduler must outlive the controller.
    void SetScheduler(CScheduler *scheduler);
    // Reads the seven timer slots from the settings (at start and after the dialog's confirm).
    void ReloadWeek();

public slots:
    void SlotBtnClockScreenClicked();
    // A supported screen-maintenance button was pressed.
    void Open(MainWindowRules::Control button);
    // The main grid leaves its selection mode when a selection dialog closes.
    void SlotSelectionDialogClose();

private:
    void showSelectionDialog(QWidget *dialog);

    Host m_host;
    CWndClockTime *m_clockDlg;
    CWndScreenIDSet *m_idDlg;
    CWndAdvanceSet *m_advanceDlg;
    CWndScreenPicSet *m_picDlg;
    CWndScreenText *m_textDlg;
};
