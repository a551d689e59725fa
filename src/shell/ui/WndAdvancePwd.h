#pragma once

#include "base/AccessCodeGate.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// The lock in front of the maintenance functions: the access code typed decides what is
// unlocked for the rest of the run. The codes are kept as salted hashes in the settings.
class CWndAdvancePwd : public QWidget
{
    Q_OBJECT
public:
    explicit CWndAdvancePwd(QWidget *parent = nullptr);

    // Sets the texts in the current language; called before every show.
    void Fill();
    QLineEdit *CodeEdit() const { return m_edit; }
    // Wrong codes in a row lock the dialog for a while; tests replace its clock.
    CAccessCodeGate &Gate() { return m_gate; }

signals:
    void SigConfirm();
    void SigShowClockSet();

public slots:
    void SlotConfirmClk();
    void SlotCloseClk();

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void retranslateUi();

    QLabel *m_labTitle;
    QLabel *m_label;
    QLineEdit *m_edit;
    QPushButton *m_btnConfirm;
    QPushButton *m_btnClose;
    CAccessCodeGate m_gate;
};
