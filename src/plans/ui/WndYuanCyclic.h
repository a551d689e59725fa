#pragma once

#include "plans/PlanPolling.h"

#include <QDialog>
#include <QList>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The plan polling dialog, run modally: one check box per named plan, the interval in seconds,
// and Polling / Stop / Cancel. Polling runs only while the dialog is open; closing it in any
// way stops it. While polling it shows the plan on the wall and when the next one comes.
class CWndYuanCyclic : public QDialog
{
    Q_OBJECT
public:
    // core must outlive the dialog; ticker replaces the polling timer (tests).
    CWndYuanCyclic(int mode, CPlanCore *core, std::unique_ptr<CPlanTicker> ticker = nullptr,
                   QWidget *parent = nullptr);
    ~CWndYuanCyclic() override;

    CPlanPolling *Polling() const { return m_polling; }
    QList<QCheckBox *> CheckBoxes() const { return m_checks; }
    QLineEdit *IntervalEdit() const { return m_edit; }
    QPushButton *PollingButton() const { return m_btnPolling; }
    QPushButton *StopButton() const { return m_btnStop; }
    QPushButton *CancelButton() const { return m_btnCancel; }
    QLabel *StateLabel() const { return m_labState; }
    // The slots of the checked boxes, in box order.
    QList<int> CheckedSlots() const;

signals:
    // A plan came onto the wall.
    void SigConfirm(int iNo);

public slots:
    void SlotCloseClk();
    void SlotConfirmClk();
    void SlotStopClk();
    void SlotTimeoutYuanCyc();

public:
    void done(int result) override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();
    void showRunning(bool running);
    void updateState();
    QString planName(int slot) const;

    int m_mode;
    CPlanPolling *m_polling;
    QLabel *m_labTitle;
    QLabel *m_labInterval;
    QLabel *m_labState;
    QLineEdit *m_edit;
    QList<QCheckBox *> m_checks;
    QPushButton *m_btnPolling;
    QPushButton *m_btnStop;
    QPushButton *m_btnCancel;
    QTimer *m_stateTimer;
};
