/*
 * Asks for an access code and checks it against the two stored hashes: the first unlocks through
 * SigConfirm, the second through SigShowClockSet, each after hiding the dialog. Wrong codes are
 * reported to the gate, which can refuse tries for a number of seconds; each refusal is told as a
 * short toast over the dialog.
 */
#include "shell/ui/WndAdvancePwd.h"

#include "shell/ui/DialogFrame.h"

#include "config/LocalConfig.h"
#include "base/Passwords.h"
#include "shell/ui/FramePainter.h"
#include "shell/ui/LucencyMsg.h"
#include "shell/ui/SkinManager.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

CWndAdvancePwd::CWndAdvancePwd(QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Dialog), m_labTitle(new QLabel(this)),
      m_label(new QLabel(this)), m_edit(new QLineEdit(this)), m_btnConfirm(new QPushButton(this)),
      m_btnClose(new QPushButton(this))
{
    m_labTitle->setObjectName(QStringLiteral("LabDlgTitle"));
    m_edit->setObjectName(QStringLiteral("EdtYuan"));
    m_edit->setEchoMode(QLineEdit::Password);
    m_label->setBuddy(m_edit);
    m_btnConfirm->setObjectName(QStringLiteral("LoginBtn"));
    // Both buttons share the object name so the style sheet paints them alike.
    m_btnClose->setObjectName(QStringLiteral("LoginBtn"));

    auto *row = new QHBoxLayout;
    row->addWidget(m_label);
    row->addWidget(m_edit, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnConfirm);
    buttons->addWidget(m_btnClose);
    QVBoxLayout *outer = DialogFrame::Outer(this, m_labTitle);
    outer->addLayout(row);
    outer->addStretch(1);
    outer->addLayout(buttons);

    connect(m_btnConfirm, &QPushButton::clicked, this, &CWndAdvancePwd::SlotConfirmClk);
    // Return in the field confirms just as the button does.
    connect(m_edit, &QLineEdit::returnPressed, this, &CWndAdvancePwd::SlotConfirmClk);
    connect(m_btnClose, &QPushButton::clicked, this, &CWndAdvancePwd::SlotCloseClk);
    retranslateUi();
    resize(360, 170);
}

void CWndAdvancePwd::Fill()
{
    m_edit->clear();
    retranslateUi();
}

void CWndAdvancePwd::retranslateUi()
{
    m_labTitle->setText(tr("Advanced Permission Control"));
    m_label->setText(tr("PermissionPwd"));
    m_btnConfirm->setText(tr("Confirm"));
    m_btnClose->setText(tr("Cancel"));
}

void CWndAdvancePwd::SlotConfirmClk()
{
    const QString code = m_edit->text();
    // The field is emptied before any check, so the typed code never stays on screen, even when
    // the try is refused.
    m_edit->clear();
    // While locked, no hash is checked and the try is not reported to the gate.
    if (const int wait = m_gate.SecondsLocked(); wait > 0) {
        ShowLucencyMsg(tr("Too many wrong access codes: try again in %1 s").arg(wait), this, 3);
        return;
    }
    CLocalConfig *cfg = CLocalConfig::Instance();
    if (Passwords::Verify(code, cfg->GetAccessCodeHash(1))) {
        m_gate.Succeeded();
        hide();
        emit SigConfirm();
    } else if (Passwords::Verify(code, cfg->GetAccessCodeHash(2))) {
        m_gate.Succeeded();
        hide();
        emit SigShowClockSet();
    } else {
        m_gate.Failed();
        ShowLucencyMsg(tr("wrong password"), this, 2);
    }
}

void CWndAdvancePwd::SlotCloseClk()
{
    hide();
}

void CWndAdvancePwd::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void CWndAdvancePwd::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The background comes from the skin's pixmap cache, read from disk at most once per picture
    // folder.
    DrawFramePixmap(width(), height(), &painter,
                    CSkinManager::Instance()->pixmap(QStringLiteral("bkwndcommon.png")));
}
