#pragma once

#include "processor/ProcessorSetup.h"
#include "shell/ui/CommonDialog.h"

class CCommunProc;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSlider;

// Processor setup: serial rate and network address of the processor, and its IP reset.
// Opening it asks the processor for its network settings ("<network_read>"); the reply fills
// the four edits. Confirm checks the addresses and the port before anything is sent.
class CWndUnderMachineSet : public CCommonDialog
{
    Q_OBJECT
public:
    explicit CWndUnderMachineSet(CCommunProc *link, QWidget *parent = nullptr);

    // Shows the dialog and queues "<network_read>".
    void Open();
    // A "<network_read" reply: five fields fill the edits, any other count changes nothing.
    void TakeNetworkReply(const QString &reply);

    QComboBox *BaudBox() const { return m_baud; }
    QLineEdit *Edit(int i) const { return m_edits[i]; }
    QPushButton *ResetIpButton() const { return m_btnResetIp; }

    enum Field { Ip = 0, Mask, Gateway, Port };

public slots:
    void SlotConfirmClk() override;
    void SlotCloseClk() override;
    void SlotResetIPClk();

protected:
    void RetranslateUi() override;

private:
    CCommunProc *m_link;
    QComboBox *m_baud;
    QLineEdit *m_edits[4];
    QLabel *m_labels[5];
    QPushButton *m_btnResetIp;
};

// The firmware version of each board slot, from the "<readver" replies.
class CWndCardVersion : public CCommonDialog
{
    Q_OBJECT
public:
    explicit CWndCardVersion(CCommunProc *link, QWidget *parent = nullptr);

    // Shows the dialog and refreshes it.
    void Open();
    void TakeVersionReply(const QString &reply);
    QPlainTextEdit *TextArea() const { return m_text; }

public slots:
    // Refresh: clears the list and queues "<readver>".
    void SlotConfirmClk() override;
    void SlotCloseClk() override;

protected:
    void RetranslateUi() override;

private:
    CCommunProc *m_link;
    QPlainTextEdit *m_text;
    ProcessorSetup::VersionList m_versions;
};

// The processor's frame (bezel gap) effect: two amounts and switching it on and off.
class CWndProcessorFrameEffect : public CCommonDialog
{
    Q_OBJECT
public:
    explicit CWndProcessorFrameEffect(CCommunProc *link, QWidget *parent = nullptr);

    QSlider *HorizontalSlider() const { return m_sliders[0]; }
    QSlider *VerticalSlider() const { return m_sliders[1]; }
    QLabel *HorizontalLabel() const { return m_labels[0]; }
    QLabel *VerticalLabel() const { return m_labels[1]; }
    QPushButton *StartButton() const { return m_btnStart; }
    QPushButton *StopButton() const { return m_btnStop; }

public slots:
    // Queues "<gap_set,VERTICAL,HORIZONTAL>"; the dialog stays open.
    void SlotConfirmClk() override;
    void SlotStartClk();
    void SlotStopClk();
    void SlotCloseClk() override;
    void SlotHorizonValueChanged(int value);
    void SlotVerticalValueChanged(int value);

protected:
    void RetranslateUi() override;

private:
    CCommunProc *m_link;
    QSlider *m_sliders[2];
    QLabel *m_labels[2];
    QPushButton *m_btnStart;
    QPushButton *m_btnStop;
    bool m_moved[2] = {false, false};
};
