#pragma once

#include "shell/ui/CommonDialog.h"

#include <QMap>

class QComboBox;
class QLabel;
class QLineEdit;

// The plan dialog: in save mode it asks for the name of the plan going into a slot, in delete
// mode for the named plan to forget. Names go into the map of the device mode it was opened
// for; saving emits SigConfirm(slot) for the main window to send the save.
class CWndYuanSet : public CCommonDialog
{
    Q_OBJECT
public:
    enum Kind { SaveMode, DeleteMode };

    explicit CWndYuanSet(QWidget *parent = nullptr);

    // Save mode for a free slot with the proposed name in the edit.
    void OpenSave(int mode, int slot, const QString &proposedName);
    // Delete mode: one combo entry per named slot of the mode's map.
    void OpenDelete(int mode);

    Kind GetKind() const { return m_kind; }
    int Slot() const { return m_slot; }
    QLineEdit *NameEdit() const { return m_edit; }
    QComboBox *PlanCombo() const { return m_combo; }

signals:
    void SigConfirm(int iNo);

public slots:
    void SlotConfirmClk() override;
    void SlotCloseClk() override;

protected:
    void RetranslateUi() override;

private:
    void showKind();

    Kind m_kind = SaveMode;
    int m_mode = 0;
    int m_slot = 0;
    QLabel *m_label;
    QLineEdit *m_edit;
    QComboBox *m_combo;
};
