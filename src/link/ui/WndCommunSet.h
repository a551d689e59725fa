#pragma once

#include "shell/ui/CommonDialog.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The communication settings: transport (serial port or TCP) with its parameters, the pause
// between commands and which devices wall actions drive. Opened while disconnected, so the
// link settings apply at the next connection; the pause and the device choice apply at once.
class CWndCommunSet : public CCommonDialog
{
    Q_OBJECT
public:
    explicit CWndCommunSet(QWidget *parent = nullptr);

    // The device mode decides which baud rate setting the baud list shows and stores.
    void SetDeviceMode(int mode) { m_deviceMode = mode; }
    // Sets the controls from the configuration; called before every show.
    void Fill();

    QComboBox *PortList() const { return m_cbPort; }
    QComboBox *BaudList() const { return m_cbBaud; }
    // Data bits, parity and stop bits of the serial line ("8N1", "8E1", ...).
    QComboBox *FramingList() const { return m_cbFraming; }
    QLineEdit *IpEdit() const { return m_edtIP; }
    QLineEdit *PortEdit() const { return m_edtPort; }
    QLineEdit *DelayEdit() const { return m_edtDelay; }
    QRadioButton *SerialRadio() const { return m_radioSerial; }
    QRadioButton *NetRadio() const { return m_radioNet; }
    QRadioButton *LinkRadio(int linkCtrl) const;
    QCheckBox *AutoReconnectBox() const { return m_chkAutoReconnect; }

public slots:
    void SlotRefreshSerialClk();
    void SlotConfirmClk() override;

protected:
    void RetranslateUi() override;

private:
    int m_deviceMode = 0;
    QRadioButton *m_radioSerial;
    QComboBox *m_cbPort;
    QComboBox *m_cbBaud;
    QComboBox *m_cbFraming;
    QPushButton *m_btnRefresh;
    QRadioButton *m_radioNet;
    QLabel *m_labIP;
    QLineEdit *m_edtIP;
    QLabel *m_labPort;
    QLineEdit *m_edtPort;
    QLabel *m_labDelay;
    QLineEdit *m_edtDelay;
    QRadioButton *m_radioMatrix;
    QRadioButton *m_radioScreen;
    QRadioButton *m_radioLinked;
    QButtonGroup *m_groupLink;
    QButtonGroup *m_groupCtrl;
    QCheckBox *m_chkAutoReconnect;
};
