#pragma once

#include "shell/ui/CommonDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;

// User management: an administrator changes the operator, administrator or factory password.
// The old password of that level is asked first, the new one twice; the new one is stored as
// the same salted hash that `wallctl passwd` stores, and a remembered login of that level stops
// working. Rights themselves are not changed here.
class CWndUserManage : public CCommonDialog
{
    Q_OBJECT
public:
    explicit CWndUserManage(QWidget *parent = nullptr);

    // Opens with empty fields and the operator level chosen.
    void Open();

    QComboBox *LevelBox() const { return m_cbLevel; }
    QLineEdit *OldEdit() const { return m_edtOld; }
    QLineEdit *NewEdit() const { return m_edtNew; }
    QLineEdit *RepeatEdit() const { return m_edtRepeat; }

signals:
    // A password was changed: the level (1 operator, 2 administrator, 3 factory).
    void SigPasswordChanged(int level);

public slots:
    void SlotConfirmClk() override;

protected:
    void RetranslateUi() override;

private:
    void refuse(const QString &text, QLineEdit *focus);

    QLabel *m_labLevel;
    QComboBox *m_cbLevel;
    QLabel *m_labOld;
    QLineEdit *m_edtOld;
    QLabel *m_labNew;
    QLineEdit *m_edtNew;
    QLabel *m_labRepeat;
    QLineEdit *m_edtRepeat;
};
