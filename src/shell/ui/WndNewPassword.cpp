/*
 * Asks a user who logged in with a level's default password to choose their own. OpenFor sets the
 * level and clears both fields. Confirm checks the format, then that both fields match, then that
 * the password is not the default, and stores it through LoginRules. SigConfirm is emitted only
 * after a successful store; on any failure the dialog stays open with a message.
 */
#include "shell/ui/WndNewPassword.h"

#include "base/LogCategories.h"
#include "base/Passwords.h"
#include "config/LocalConfig.h"
#include "shell/LoginRules.h"
#include "shell/ui/LucencyMsg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {
// The names wallctl passwd takes.
QString commandName(int level)
{
    // Level 2 gives "admin" and 3 gives "factory"; every other value falls back to "operator".
    return level == 2   ? QStringLiteral("admin")
           : level == 3 ? QStringLiteral("factory")
                        : QStringLiteral("operator");
}
} // namespace

CWndNewPassword::CWndNewPassword(QWidget *parent)
    : CCommonDialog(parent), m_labInfo(new QLabel(this)), m_labNew(new QLabel(this)),
      m_labRepeat(new QLabel(this)), m_edtNew(new QLineEdit(this)), m_edtRepeat(new QLineEdit(this))
{
    setObjectName(QStringLiteral("WndNewPassword"));
    m_labInfo->setObjectName(QStringLiteral("LabCommDlg"));
    m_labInfo->setWordWrap(true);
    for (QLineEdit *e : {m_edtNew, m_edtRepeat}) {
        e->setObjectName(QStringLiteral("EdtCommon"));
        e->setEchoMode(QLineEdit::Password);
        // The limit of 20 matches the upper bound of the validator's pattern.
        e->setMaxLength(20);
        // What the login field accepts, so the new password can be typed there.
        e->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[\\d_a-zA-Z\\+\\.!]{1,20}")), e));
    }
    m_labNew->setObjectName(QStringLiteral("LabCommDlg"));
    m_labRepeat->setObjectName(QStringLiteral("LabCommDlg"));
    // With a buddy, a label's mnemonic moves focus to its field.
    m_labNew->setBuddy(m_edtNew);
    m_labRepeat->setBuddy(m_edtRepeat);
    auto *grid = new QGridLayout;
    grid->addWidget(m_labInfo, 0, 0, 1, 2);
    grid->addWidget(m_labNew, 1, 0);
    grid->addWidget(m_edtNew, 1, 1);
    grid->addWidget(m_labRepeat, 2, 0);
    grid->addWidget(m_edtRepeat, 2, 1);
    grid->setColumnStretch(1, 1);
    SetContent(grid);
    // Pressing Enter in the repeat field confirms, like the confirm button.
    connect(m_edtRepeat, &QLineEdit::returnPressed, this, &CWndNewPassword::SlotConfirmClk);
    // Sets the texts before the first OpenFor; OpenFor sets them again once the level is known.
    RetranslateUi();
    resize(480, 280);
}

void CWndNewPassword::RetranslateUi()
{
    CCommonDialog::RetranslateUi();
    TitleLabel()->setText(tr("Change the default password"));
    // Levels 2 and 3 have their own names; any other level reads as operator.
    const QString level = m_level == 2 ? tr("administrator") : m_level == 3 ? tr("factory") : tr("operator");
    m_labInfo->setText(tr("You logged in as %1 with the password that every installation starts with. "
                          "Choose one of your own: 1 to 20 letters, digits, _ + . or !. "
                          "You can also do it later here or with: wallctl passwd %2")
                           .arg(level, commandName(m_level)));
    m_labNew->setText(tr("New password"));
    m_labRepeat->setText(tr("Repeat it"));
    ConfirmButton()->setText(tr("Change"));
    CloseButton()->setText(tr("Later"));
}

void CWndNewPassword::OpenFor(int level)
{
    // qBound clamps the level, so 0 becomes 1 (operator) and 5 becomes 3 (factory).
    m_level = qBound(1, level, 3);
    m_edtNew->clear();
    m_edtRepeat->clear();
    RetranslateUi();
    show();
    raise();
    activateWindow();
    m_edtNew->setFocus();
}

void CWndNewPassword::SlotConfirmClk()
{
    const QString password = m_edtNew->text();
    // Format first, then the match, then the default. A mistyped pair in a bad format reports the
    // format.
    if (!LoginRules::IsValidPassword(password)) {
        ShowLucencyMsg(tr("A password is 1 to 20 letters, digits, _ + . or !"), this, 3);
        return;
    }
    if (password != m_edtRepeat->text()) {
        ShowLucencyMsg(tr("The two passwords differ; nothing changed"), this, 3);
        return;
    }
    // Verified against the reference hash of the level's default, so typing the default again
    // changes nothing.
    if (Passwords::Verify(password, Passwords::DefaultReferenceHash(m_level))) {
        ShowLucencyMsg(tr("That is the default password; choose another one"), this, 3);
        return;
    }
    CLocalConfig *config = CLocalConfig::Instance();
    QString error;
    // Also counts as a failure when SetPassword succeeds but the config has a write error; the
    // message prefers SetPassword's own error text.
    if (!LoginRules::SetPassword(config, m_level, password, &error) || !config->LastWriteError().isEmpty()) {
        const QString why = error.isEmpty() ? config->LastWriteError() : error;
        qCWarning(lcUi).noquote()
            << QStringLiteral("password of level %1 not changed: %2").arg(QString::number(m_level), why);
        ShowLucencyMsg(tr("The password was not changed: %1").arg(why), this, 5);
        return;
    }
    qCInfo(lcUi).noquote() << QStringLiteral("password of level %1 changed at login").arg(m_level);
    hide();
    // The dialog is already hidden, so the message is shown over its parent.
    ShowLucencyMsg(tr("Password changed"), parentWidget() ? parentWidget() : nullptr, 2);
    // SigConfirm comes only on this path, after the new password is stored.
    emit SigConfirm();
}
