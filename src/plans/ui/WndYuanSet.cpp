/*
 * Runs the one dialog used both to name a plan being saved and to forget a named plan. OpenSave
 * and OpenDelete set the kind, device mode and slot; showKind then swaps the edit for the combo
 * and retitles the dialog. Confirm writes through Plans::StoreName or Plans::ClearName for that
 * mode. Only a successful save emits SigConfirm, and a failed write keeps the dialog open with a
 * toast.
 */
#include "plans/ui/WndYuanSet.h"

#include "plans/PlanNames.h"
#include "shell/ui/LucencyMsg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CWndYuanSet::CWndYuanSet(QWidget *parent)
    : CCommonDialog(parent), m_label(new QLabel(this)), m_edit(new QLineEdit(this)),
      m_combo(new QComboBox(this))
{
    setObjectName(QStringLiteral("WndYuanSet"));
    m_label->setObjectName(QStringLiteral("LabCommDlg"));
    m_edit->setObjectName(QStringLiteral("EdtYuan"));
    // Caps typing at Plans::kMaxNameLength, the length that the TooLong message quotes.
    m_edit->setMaxLength(Plans::kMaxNameLength);
    m_combo->setObjectName(QStringLiteral("CBYuan"));
    auto *row = new QHBoxLayout;
    row->addWidget(m_label);
    row->addWidget(m_edit, 1);
    row->addWidget(m_combo, 1);
    SetContent(row);
    // The title stays on the picture's title band however tall the dialog is.
    TitleLabel()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    resize(380, 170);
    RetranslateUi();
    showKind();
}

void CWndYuanSet::RetranslateUi()
{
    CCommonDialog::RetranslateUi();
    // The title depends on the kind, which is why showKind calls this after each switch.
    TitleLabel()->setText(m_kind == SaveMode ? tr("Plan to save") : tr("Plan to delete"));
    m_label->setText(tr("Plan"));
    m_edit->setAccessibleName(tr("Plan"));
    m_combo->setAccessibleName(tr("Plan"));
    CloseButton()->setText(tr("Cancel"));
    ConfirmButton()->setText(tr("Confirm"));
}

void CWndYuanSet::showKind()
{
    m_edit->setVisible(m_kind == SaveMode);
    m_combo->setVisible(m_kind == DeleteMode);
    // The label's buddy follows the visible field, so its mnemonic focuses the field in use.
    m_label->setBuddy(m_kind == SaveMode ? static_cast<QWidget *>(m_edit) : m_combo);
    RetranslateUi();
}

void CWndYuanSet::OpenSave(int mode, int slot, const QString &proposedName)
{
    m_kind = SaveMode;
    m_mode = mode;
    m_slot = slot;
    m_edit->setText(proposedName);
    showKind();
    show();
    raise();
    m_edit->setFocus();
    // Selecting the proposed name lets typing replace it in one go.
    m_edit->selectAll();
}

void CWndYuanSet::OpenDelete(int mode)
{
    m_kind = DeleteMode;
    m_mode = mode;
    // Delete mode has no target slot until Confirm; the slot then comes from the combo's item
    // data.
    m_slot = 0;
    m_combo->clear();
    const QMap<int, QString> names = Plans::Names(mode);
    // Each combo item shows the stored name and carries its slot as data.
    for (int slot : Plans::NamedSlots(names))
        m_combo->addItem(names.value(slot), slot);
    showKind();
    show();
    raise();
}

void CWndYuanSet::SlotConfirmClk()
{
    if (m_kind == DeleteMode) {
        const int slot = m_combo->currentData().toInt();
        // An empty combo gives data that reads as 0; a value IsSlot rejects is not cleared and the
        // dialog just hides. Delete emits no signal.
        if (Plans::IsSlot(slot) && !Plans::ClearName(m_mode, slot)) {
            ShowLucencyMsg(tr("The plan name could not be stored"), this, 3);
            return;
        }
        hide();
        return;
    }
    // Only None hides and emits; each naming error keeps the dialog open with its toast so the
    // name can be corrected, while BadSlot closes without a message.
    switch (Plans::StoreName(m_mode, m_slot, m_edit->text())) {
    case Plans::NameError::None:
        hide();
        emit SigConfirm(m_slot);
        return;
    case Plans::NameError::Blank: ShowLucencyMsg(tr("Please enter the name of the plan"), this, 3); return;
    case Plans::NameError::Duplicate: ShowLucencyMsg(tr("The plan name already exists"), this, 3); return;
    case Plans::NameError::TooLong:
        ShowLucencyMsg(tr("The plan name must not be longer than %1 characters").arg(Plans::kMaxNameLength),
                       this, 3);
        return;
    case Plans::NameError::LineBreak: ShowLucencyMsg(tr("The plan name must be one line"), this, 3); return;
    case Plans::NameError::WriteFailed:
        ShowLucencyMsg(tr("The plan name could not be stored"), this, 3);
        return;
    case Plans::NameError::BadSlot: hide(); return;
    }
}

void CWndYuanSet::SlotCloseClk()
{
    hide();
}
