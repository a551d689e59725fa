#pragma once

#include "shell/ui/CommonDialog.h"
#include "sources/ContactItem.h"

#include <QList>

class QButtonGroup;
class QRadioButton;
class QVBoxLayout;

// The signal switch: offers every other processor input for one window. Confirm records the
// checked input as the chosen port and emits SigConfirm(); the main window then sends
// "<switch,window,port>" and calls CMixCanvas::UpdateWindowSource. Nothing checked, nothing chosen.
class CWndSignalSwitch : public CCommonDialog
{
    Q_OBJECT
public:
    explicit CWndSignalSwitch(QWidget *parent = nullptr);

    void SetData(int windowNumber, const QString &currentPid, const QList<CONTACT_ITEM_ST> &sources);
    QString WindowNumber() const { return m_window; }
    QString CurrentPid() const { return m_currentPid; }
    // The port chosen at the last confirm, empty when none was checked.
    QString ChosenPid() const { return m_chosenPid; }
    QList<QRadioButton *> Radios() const { return m_radios; }

public slots:
    void SlotConfirmClk() override;
    void SlotCloseClk() override;

protected:
    void RetranslateUi() override;

private:
    QString m_window;
    QString m_currentPid;
    QString m_chosenPid;
    QVBoxLayout *m_list;
    QButtonGroup *m_group;
    QList<QRadioButton *> m_radios;
};
