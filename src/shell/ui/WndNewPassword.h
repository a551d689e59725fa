#pragma once

#include "shell/ui/CommonDialog.h"

class QLabel;
class QLineEdit;

// Offered after a login with the password every installation ships with: the operator types a
// password of their own twice, or postpones ("Later") and is asked again at the next such login.
// The new password goes through the same rule and store as "wallctl passwd".
class CWndNewPassword : public CCommonDialog
{
    Q_OBJECT
public:
    explicit CWndNewPassword(QWidget *parent = nullptr);

    // Shows the dialog for a rights level (1 operator, 2 administrator, 3 factory).
    void OpenFor(int level);
    int Level() const { return m_level; }
    QLineEdit *NewEdit() const { return m_edtNew; }
    QLineEdit *RepeatEdit() const { return m_edtRepeat; }
    QLabel *InfoLabel() const { return m_labInfo; }

public slots:
    void SlotConfirmClk() override;

protected:
    void RetranslateUi() override;

private:
    int m_level = 1;
    QLabel *m_labInfo;
    QLabel *m_labNew;
    QLabel *m_labRepeat;
    QLineEdit *m_edtNew;
    QLineEdit *m_edtRepeat;
};
