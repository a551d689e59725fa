#pragma once

#include "base/Clock.h"
#include "screens/ClockRule.h"
#include "shell/ui/CommonDialog.h"

class QCheckBox;
class QLabel;
class QTimeEdit;

// The weekly screen timer: per weekday whether it is on, and the times to switch the screens on
// and off. A stored time that does not parse is shown as invalid and kept as it is until the
// operator sets a time; the next switching time the timer will act on is shown below. Confirm
// refuses a day whose two times lie less than a minute apart, as the title promises.
class CWndClockTime : public CCommonDialog
{
    Q_OBJECT
public:
    explicit CWndClockTime(QWidget *parent = nullptr);

    // Reads the seven slots from the settings.
    void Fill();
    // The clock the "next switching time" line is computed from (the system's unless set; it
    // must outlive the dialog).
    void SetClock(CClock *clock) { m_clock = clock ? clock : CClock::System(); }

    QCheckBox *StartBox(int slot) const { return m_rows[slot - 1].start; }
    QTimeEdit *OpenEdit(int slot) const { return m_rows[slot - 1].open; }
    QTimeEdit *CloseEdit(int slot) const { return m_rows[slot - 1].close; }
    QLabel *InvalidLabel(int slot) const { return m_rows[slot - 1].invalid; }
    QLabel *NextLabel() const { return m_labNext; }

    // The week as the dialog's controls hold it.
    Clock::Week Week() const;

public slots:
    void SlotConfirmClk() override;
    void SlotCloseClk() override;

protected:
    void RetranslateUi() override;

private:
    void updateNext();

    struct Row
    {
        QLabel *day = nullptr;
        QCheckBox *start = nullptr;
        QLabel *labOpen = nullptr;
        QTimeEdit *open = nullptr;
        QLabel *labClose = nullptr;
        QTimeEdit *close = nullptr;
        QLabel *invalid = nullptr;
        // Stored texts that do not parse, kept until the operator changes that edit.
        QString keepOpen;
        QString keepClose;
    };
    Row m_rows[Clock::kSlots];
    QLabel *m_labNext;
    CClock *m_clock = CClock::System();
};
