/*
 * Builds the shared frameless dialog. The constructor creates the title label and the two buttons
 * and connects the buttons to virtual slots. SetContent() wraps a caller's body in the standard
 * frame. paintEvent() nine-slices the current skin picture over the whole widget. Unless a slot is
 * overridden, confirm only emits SigConfirm and close only hides, so the dialog object stays alive
 * for reuse.
 */
#include "shell/ui/CommonDialog.h"

#include "shell/ui/DialogFrame.h"
#include "shell/ui/FramePainter.h"
#include "shell/ui/SkinManager.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

CCommonDialog::CCommonDialog(QWidget *parent)
    : CMovableWidget(parent), m_labTitle(new QLabel(this)), m_btnConfirm(new QPushButton(this)),
      m_btnClose(new QPushButton(this)), m_background(QStringLiteral("bkwndcommon.png"))
{
    m_labTitle->setObjectName(QStringLiteral("LabDlgTitle"));
    m_btnConfirm->setObjectName(QStringLiteral("LoginBtn"));
    m_btnClose->setObjectName(QStringLiteral("LoginBtn"));
    connect(m_btnConfirm, &QPushButton::clicked, this, &CCommonDialog::SlotConfirmClk);
    connect(m_btnClose, &QPushButton::clicked, this, &CCommonDialog::SlotCloseClk);
    CCommonDialog::RetranslateUi();
}

void CCommonDialog::SetContent(QLayout *content)
{
    // A widget holds one layout, so the old one goes first and SetContent() can be called again;
    // the title and buttons are children of the dialog, not of the layout, so they survive and are
    // re-added below.
    delete layout();
    QVBoxLayout *outer = DialogFrame::Outer(this, m_labTitle);
    if (content)
        outer->addLayout(content, 1);
    // Spare height goes here when the body cannot grow, never above the title.
    outer->addStretch(0);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnConfirm);
    buttons->addWidget(m_btnClose);
    outer->addLayout(buttons);
}

void CCommonDialog::SetBackgroundPicture(const QString &name)
{
    m_background = name;
    update();
}

void CCommonDialog::SlotConfirmClk()
{
    emit SigConfirm();
}

void CCommonDialog::SlotCloseClk()
{
    hide();
}

void CCommonDialog::RetranslateUi()
{
    m_btnConfirm->setText(tr("Confirm"));
    m_btnClose->setText(tr("Cancel"));
}

void CCommonDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
    CMovableWidget::changeEvent(event);
}

void CCommonDialog::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    // SetBackgroundPicture() only stores the name and schedules a repaint; the pixmap is fetched
    // from the skin manager by that name here, on every paint.
    DrawFramePixmap(width(), height(), &painter, CSkinManager::Instance()->pixmap(m_background));
}
