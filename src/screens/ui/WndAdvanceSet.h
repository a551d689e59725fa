#pragma once

#include "screens/ui/ScreenSettingDialog.h"

// "Screen Advanced Control": factory-level commands for the selected TEMB screens (fan, panel
// interface, burn-in, flip, overscan, boot logo, no-signal background), the full reset and the
// firmware upgrade, each of the last two after a question.
class CWndAdvanceSet : public CScreenSettingDialog
{
    Q_OBJECT
public:
    explicit CWndAdvanceSet(QWidget *parent = nullptr);

    // Asks a yes/no question (title, text, yes text, no text); a message box unless replaced.
    using AskFn = std::function<bool(const QString &, const QString &, const QString &, const QString &)>;
    void SetAsk(AskFn ask) { m_ask = std::move(ask); }

public slots:
    void SlotAllResetClk();
    void SlotUpdateClk();

protected:
    void RetranslateUi() override;

private:
    AskFn m_ask;
};

// The standard question box of the console: two buttons, true for the first.
bool AskQuestion(QWidget *parent, const QString &title, const QString &text, const QString &yes,
                 const QString &no);
