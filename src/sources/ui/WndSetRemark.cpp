/*
 * A one-line note dialog. OpenFor stores the source id and clears the line. Confirm hides the
 * dialog and emits that id with the trimmed text, while Close only hides it.
 */
#include "sources/ui/WndSetRemark.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CWndSetRemark::CWndSetRemark(QWidget *parent)
    : CCommonDialog(parent), m_label(new QLabel(this)), m_edit(new QLineEdit(this))
{
    m_edit->setObjectName(QStringLiteral("EdtYuan"));
    // Typing stops at kMaxLength characters.
    m_edit->setMaxLength(kMaxLength);
    m_label->setBuddy(m_edit);
    auto *row = new QHBoxLayout;
    row->addWidget(m_label);
    row->addWidget(m_edit, 1);
    SetContent(row);
    // Labels and buttons get their texts only here, after the layout is built.
    RetranslateUi();
    resize(420, 170);
}

void CWndSetRemark::RetranslateUi()
{
    CCommonDialog::RetranslateUi();
    TitleLabel()->setText(tr("Set note"));
    m_label->setText(tr("RemarkName"));
    m_edit->setAccessibleName(tr("RemarkName"));
    CloseButton()->setText(tr("Close"));
    ConfirmButton()->setText(tr("Confirm"));
}

void CWndSetRemark::OpenFor(const QString &id)
{
    m_id = id;
    // The line always starts empty, so confirming at once clears the note.
    m_edit->clear();
    show();
    raise();
}

void CWndSetRemark::SlotConfirmClk()
{
    // The id stays set after hiding, so Id() still names the source until the next OpenFor.
    hide();
    emit SigConfirm(m_id, m_edit->text().trimmed());
}

void CWndSetRemark::SlotCloseClk()
{
    hide();
}
