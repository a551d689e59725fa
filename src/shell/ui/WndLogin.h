#pragma once

#include "shell/ui/MovableWidget.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class CWndNewPassword;

// The first window: the operator picks the device mode and enters a password whose reference
// decides the rights. A successful login hides this window and shows the main window.
class CWndLogin : public CMovableWidget
{
    Q_OBJECT
public:
    explicit CWndLogin(QWidget *parent = nullptr);

    // Fills the window from the settings: the device entry of Login/Dev and a remembered login.
    void Init();
    // The dialog a login with a shipped default password opens; null before the first one.
    CWndNewPassword *NewPasswordDialog() const { return m_newPassword; }

public slots:
    void SlotBtnLoginClicked();
    void SlotBtnCloseClicked();
    void SlotChkRmbPwd(bool checked);
    void SlotCbUserChange(int index);

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void retranslateUi();

    QPushButton *m_btnQuit;
    QLabel *m_labLogo;
    QLabel *m_labTitle;
    QLabel *m_labDevice;
    QLabel *m_labPassword;
    QLabel *m_labCompany = nullptr; // Company/Content
    QComboBox *m_cbUser;
    QLineEdit *m_edtPassword;
    QCheckBox *m_chkRemember;
    QPushButton *m_btnLogin;
    // True while the field holds the mask Init() put there for a remembered login.
    bool m_maskUntouched = false;
    CWndNewPassword *m_newPassword = nullptr;
};
