#pragma once

#include "screens/ui/ScreenSettingDialog.h"

class QPlainTextEdit;

// "Subtitle Settings": the subtitle text transferred to every screen in packets, its sync, and
// the subtitle's switch, size, position, colour, background and mode for the selected screens.
// The edit takes at most 60 characters and says how many are used.
class CWndScreenText : public CScreenSettingDialog
{
    Q_OBJECT
public:
    explicit CWndScreenText(QWidget *parent = nullptr);

    QPlainTextEdit *TextEdit() const { return m_edit; }
    QLabel *Counter() const { return m_counter; }

public slots:
    void SlotApplyClk();
    void SlotSyncClk();

protected:
    void RetranslateUi() override;

private:
    void limitText();

    QLabel *m_labContent;
    QPlainTextEdit *m_edit;
    QLabel *m_counter;
};
