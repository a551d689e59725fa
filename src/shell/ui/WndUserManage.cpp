/*
 * Dialog that changes the stored password of one rights level. Every visible text is set in
 * RetranslateUi, so a language switch only needs that call. On confirm the old password is
 * verified against the stored reference hash of the chosen level. The new one must then pass
 * LoginRules and match its repetition before LoginRules::SetPassword stores it. Any refusal shows
 * a toast and puts the cursor in the field at fault; success empties the fields, hides the dialog
 * and emits SigPasswordChanged before SigConfirm.
 */
#include "shell/ui/WndUserManage.h"

#include "config/LocalConfig.h"
#include "shell/LoginRules.h"
#include "base/Passwords.h"
#include "shell/ui/LucencyMsg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Duration passed to every ShowLucencyMsg of this dialog.
constexpr int kToastSeconds = 3;

QLineEdit *secretEdit(QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QStringLiteral("EdtCommon"));
    e->setEchoMode(QLineEdit::Password);
    // Matches the 1 to 20 characters named in the refusal message of SlotConfirmClk.
    e->setMaxLength(20);
    return e;
}

QLabel *label(QWidget *parent, QWidget *buddy)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QStringLiteral("LabCommDlg"));
    l->setBuddy(buddy);
    return l;
}
} // namespace

CWndUserManage::CWndUserManage(QWidget *parent)
    : CCommonDialog(parent), m_cbLevel(new QComboBox(this)), m_edtOld(secretEdit(this)),
      m_edtNew(secretEdit(this)), m_edtRepeat(secretEdit(this))
{
    m_cbLevel->setObjectName(QStringLiteral("CBCommon"));
    // Item data is the level 1 to 3 that SlotConfirmClk reads; the texts stay empty until
    // RetranslateUi fills them by index.
    for (int i = 0; i < 3; ++i)
        m_cbLevel->addItem(QString(), i + 1);
    m_labLevel = label(this, m_cbLevel);
    m_labOld = label(this, m_edtOld);
    m_labNew = label(this, m_edtNew);
    m_labRepeat = label(this, m_edtRepeat);

    auto *grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    const QList<QPair<QLabel *, QWidget *>> rows {
        {m_labLevel, m_cbLevel}, {m_labOld, m_edtOld}, {m_labNew, m_edtNew}, {m_labRepeat, m_edtRepeat}};
    for (int r = 0; r < rows.size(); ++r) {
        grid->addWidget(rows[r].first, r, 0);
        grid->addWidget(rows[r].second, r, 1);
    }
    grid->setRowStretch(rows.size(), 1);
    SetContent(grid);
    // Enter in the repeat field runs the same checks as SlotConfirmClk.
    connect(m_edtRepeat, &QLineEdit::returnPressed, this, &CWndUserManage::SlotConfirmClk);
    RetranslateUi();
    resize(420, 300);
}

void CWndUserManage::RetranslateUi()
{
    CCommonDialog::RetranslateUi();
    TitleLabel()->setText(tr("User management"));
    m_cbLevel->setItemText(0, tr("Operator"));
    m_cbLevel->setItemText(1, tr("Administrator"));
    m_cbLevel->setItemText(2, tr("Factory"));
    m_labLevel->setText(tr("User"));
    m_labOld->setText(tr("Old password"));
    m_labNew->setText(tr("New password"));
    m_labRepeat->setText(tr("Repeat new password"));
    m_cbLevel->setAccessibleName(tr("User"));
    m_edtOld->setAccessibleName(tr("Old password"));
    m_edtNew->setAccessibleName(tr("New password"));
    m_edtRepeat->setAccessibleName(tr("Repeat new password"));
}

void CWndUserManage::Open()
{
    m_cbLevel->setCurrentIndex(0);
    for (QLineEdit *e : {m_edtOld, m_edtNew, m_edtRepeat})
        e->clear();
    show();
    raise();
    activateWindow();
    m_edtOld->setFocus();
}

// Keeps the dialog open; selecting the whole field lets the user type the value again at once.
void CWndUserManage::refuse(const QString &text, QLineEdit *focus)
{
    ShowLucencyMsg(text, this, kToastSeconds);
    focus->selectAll();
    focus->setFocus();
}

void CWndUserManage::SlotConfirmClk()
{
    CLocalConfig *cfg = CLocalConfig::Instance();
    const int level = m_cbLevel->currentData().toInt();
    // Checked first against the stored hash of the chosen level; a wrong old password ends here
    // before the new one is looked at.
    if (!Passwords::Verify(m_edtOld->text(), cfg->GetReferenceHash(level))) {
        refuse(tr("The old password is wrong"), m_edtOld);
        return;
    }
    const QString fresh = m_edtNew->text();
    if (!LoginRules::IsValidPassword(fresh)) {
        refuse(tr("A password is 1 to 20 digits, letters, \"_\", \"+\", \".\" or \"!\""), m_edtNew);
        return;
    }
    if (fresh != m_edtRepeat->text()) {
        refuse(tr("The two new passwords differ"), m_edtRepeat);
        return;
    }
    QString error;
    // SetPassword may still refuse, and its own message is shown as is; the fields stay filled for
    // another try.
    if (!LoginRules::SetPassword(cfg, level, fresh, &error)) {
        refuse(error, m_edtNew);
        return;
    }
    // Emptied before hiding, so the typed passwords do not stay in the hidden widgets.
    for (QLineEdit *e : {m_edtOld, m_edtNew, m_edtRepeat})
        e->clear();
    hide();
    ShowLucencyMsg(tr("The %1 password was changed").arg(m_cbLevel->currentText()), this, kToastSeconds);
    emit SigPasswordChanged(level);
    emit SigConfirm();
}
