/*
 * Builds the login window: a painted header band with logo, title and close button over a form for
 * device mode, password and the remember option. Init fills the form from the local config. It
 * puts LoginRules' mask text in the field when a remembered login is prepared, and m_maskUntouched
 * records whether the field still holds that mask. SlotBtnLoginClicked hands the password, that
 * flag and the checkbox to LoginRules::Judge. A granted login passes the rights to the frame and
 * main window, swaps this window for the main one, and may open the new-password dialog or warn
 * about the screen protocol. Texts come from retranslateUi, at construction and on each language
 * change.
 */
#include "shell/ui/WndLogin.h"

#include "config/LocalConfig.h"
#include "base/Language.h"
#include "base/LogCategories.h"
#include "base/Passwords.h"
#include "shell/LoginRules.h"
#include "shell/ui/LucencyMsg.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/WndMain.h"
#include "shell/ui/WndNewPassword.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// Height of the header: the header widget's fixed height and the dark band paintEvent draws both
// use it, so the header widgets always sit on the band.
constexpr int kBandHeight = 100;

// The log speaks English whatever the interface language, and never carries the password.
QString modeName(int mode)
{
    // Any mode other than ModeProcessor is logged as the control system.
    return mode == CMainFrame::ModeProcessor ? QStringLiteral("Video processor terminal")
                                             : QStringLiteral("Video control system");
}
QString levelName(int level)
{
    // Any other value, 0 included, logs as none.
    switch (level) {
    case 1: return QStringLiteral("operator");
    case 2: return QStringLiteral("administrator");
    case 3: return QStringLiteral("factory");
    default: return QStringLiteral("none");
    }
}
} // namespace

// Every widget is created with this window as parent, so Qt deletes them with it.
CWndLogin::CWndLogin(QWidget *parent)
    : CMovableWidget(parent), m_btnQuit(new QPushButton(this)), m_labLogo(new QLabel(this)),
      m_labTitle(new QLabel(this)), m_labDevice(new QLabel(this)), m_labPassword(new QLabel(this)),
      m_cbUser(new QComboBox(this)), m_edtPassword(new QLineEdit(this)), m_chkRemember(new QCheckBox(this)),
      m_btnLogin(new QPushButton(this))
{
    setObjectName(QStringLiteral("WndLogin"));
    m_btnQuit->setObjectName(QStringLiteral("BtnLoginQuit"));
    m_labLogo->setObjectName(QStringLiteral("LabMainLogo"));
    m_labTitle->setObjectName(QStringLiteral("LoginTitle"));
    m_labDevice->setObjectName(QStringLiteral("LoginLabTitle"));
    // Both field labels share one object name, so anything that finds or styles widgets by name
    // treats them alike.
    m_labPassword->setObjectName(QStringLiteral("LoginLabTitle"));
    m_cbUser->setObjectName(QStringLiteral("CBLoginUser"));
    m_edtPassword->setObjectName(QStringLiteral("LoginEdit"));
    m_chkRemember->setObjectName(QStringLiteral("LoginCheck"));
    m_btnLogin->setObjectName(QStringLiteral("LoginBtn"));

    m_btnQuit->setFixedSize(32, 32);
    m_btnQuit->setFocusPolicy(Qt::NoFocus);
    m_labLogo->setFixedSize(48, 48);
    // Two empty entries whose texts retranslateUi sets by index; the index is passed on as the
    // mode (0 control system, 1 processor terminal), so their order must stay.
    m_cbUser->addItem(QString());
    m_cbUser->addItem(QString());
    m_edtPassword->setEchoMode(QLineEdit::Password);
    // A typed password is 1 to 20 characters of digits, ASCII letters, underscore, plus, dot or
    // exclamation mark; the maximum length matches the validator's upper bound.
    m_edtPassword->setMaxLength(20);
    m_edtPassword->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[\\d_a-zA-Z\\+\\.!]{1,20}")), m_edtPassword));
    m_labDevice->setBuddy(m_cbUser);
    m_labPassword->setBuddy(m_edtPassword);
    m_btnLogin->setDefault(true);
    m_btnLogin->setMinimumHeight(36);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(m_labLogo, 0, Qt::AlignVCenter);
    header->addWidget(m_labTitle, 1, Qt::AlignVCenter);
    header->addWidget(m_btnQuit, 0, Qt::AlignTop);

    auto *headerBox = new QWidget(this);
    headerBox->setFixedHeight(kBandHeight);
    header->setContentsMargins(24, 8, 8, 8);
    headerBox->setLayout(header);

    auto *form = new QGridLayout;
    form->setContentsMargins(48, 28, 48, 28);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(14);
    form->addWidget(m_labDevice, 0, 0);
    form->addWidget(m_cbUser, 0, 1);
    form->addWidget(m_labPassword, 1, 0);
    form->addWidget(m_edtPassword, 1, 1);
    form->addWidget(m_chkRemember, 2, 1);
    form->addWidget(m_btnLogin, 3, 0, 1, 2);
    // The installer's own line (Company/Content), under the login button when there is one.
    m_labCompany = new QLabel(this);
    m_labCompany->setObjectName(QStringLiteral("LoginCompany"));
    m_labCompany->setAlignment(Qt::AlignCenter);
    m_labCompany->setWordWrap(true);
    form->addWidget(m_labCompany, 4, 0, 1, 2);
    // Only the field column stretches, so the labels keep their natural width.
    form->setColumnStretch(1, 1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(headerBox);
    // Leaves room for the 2-pixel accent line paintEvent draws just under the band.
    outer->addSpacing(2);
    outer->addLayout(form);
    outer->addStretch(1);

    setFixedSize(460, 340);

    connect(m_btnLogin, &QPushButton::clicked, this, &CWndLogin::SlotBtnLoginClicked);
    connect(m_btnQuit, &QPushButton::clicked, this, &CWndLogin::SlotBtnCloseClicked);
    connect(m_chkRemember, &QCheckBox::clicked, this, &CWndLogin::SlotChkRmbPwd);
    connect(m_cbUser, &QComboBox::currentIndexChanged, this, &CWndLogin::SlotCbUserChange);
    // textEdited fires only on the operator's edits, not on Init's setText, so the mask stays
    // marked untouched until the first keystroke in the field.
    connect(m_edtPassword, &QLineEdit::textEdited, this, [this] { m_maskUntouched = false; });
    // Return in the password field logs in exactly as the button does.
    connect(m_edtPassword, &QLineEdit::returnPressed, this, &CWndLogin::SlotBtnLoginClicked);

    // Run last, once every widget it writes to exists.
    retranslateUi();
}

void CWndLogin::retranslateUi()
{
    m_labTitle->setText(CMainFrame::ProgramName());
    const QString company = CLocalConfig::Instance()->GetCompany();
    m_labCompany->setText(company);
    // The company label is hidden when no company is set, so the grid gives it no space.
    m_labCompany->setVisible(!company.isEmpty());
    m_labDevice->setText(tr("Device     "));
    m_labPassword->setText(tr("Password"));
    m_cbUser->setItemText(0, tr("Video control system"));
    m_cbUser->setItemText(1, tr("Video processor terminal"));
    m_edtPassword->setPlaceholderText(tr("Please enter your password"));
    m_chkRemember->setText(tr("Remember password"));
    m_btnLogin->setText(tr("Login"));
    m_btnQuit->setAccessibleName(tr("Close"));
    m_btnQuit->setToolTip(tr("Close"));
    m_labLogo->setAccessibleName(CMainFrame::ProgramName());
    setWindowTitle(CMainFrame::ProgramName());
}

void CWndLogin::Init()
{
    CLocalConfig *config = CLocalConfig::Instance();
    const int dev = config->GetLoginDev();
    // A stored device outside the combo's range, such as -1 or 5, falls back to entry 0, the
    // control system.
    m_cbUser->setCurrentIndex(dev >= 0 && dev < m_cbUser->count() ? dev : 0);
    // A nonzero result means a remembered login is ready: the field shows the mask and the flag
    // tells Judge that the field still holds it.
    if (LoginRules::PrepareRemembered(config) != 0) {
        m_edtPassword->setText(LoginRules::MaskText());
        m_maskUntouched = true;
        m_chkRemember->setChecked(true);
    } else {
        // Without a remembered login, field, flag and checkbox are all reset, so nothing from an
        // earlier Init is left behind.
        m_edtPassword->clear();
        m_maskUntouched = false;
        m_chkRemember->setChecked(false);
    }
}

void CWndLogin::SlotBtnLoginClicked()
{
    const QString password = m_edtPassword->text();
    if (password.isEmpty()) {
        // The third argument is the number of seconds the message stays up.
        ShowLucencyMsg(tr("The password cannot be empty！"), this, 1);
        return;
    }
    // The mode counts from here on, whether or not the password is right.
    const int mode = qMax(0, m_cbUser->currentIndex());
    CMainFrame *frame = CMainFrame::Instance();
    CLocalConfig *config = CLocalConfig::Instance();
    frame->SetDevMode(mode);
    config->SetLoginDev(mode);

    // Judge returns the level and the admin and super flags; level 0 means refused.
    const LoginRules::Rights rights =
        LoginRules::Judge({password, m_maskUntouched, m_chkRemember->isChecked()}, config);
    if (rights.level == 0) {
        // The refusal is logged with the mode only, never with the typed text.
        qCWarning(lcUi).noquote()
            << QStringLiteral("login refused: wrong password; mode %1").arg(modeName(mode));
        ShowLucencyMsg(tr("Incorrect password entry！"), this, 1);
        return;
    }
    // A granted level 2 typed in the control system logs as "login: level 2 (administrator); mode
    // Video control system; password typed".
    qCInfo(lcUi).noquote() << QStringLiteral("login: level %1 (%2); mode %3; %4")
                                  .arg(QString::number(rights.level), levelName(rights.level), modeName(mode),
                                       m_maskUntouched ? QStringLiteral("remembered login")
                                                       : QStringLiteral("password typed"));
    frame->SetAdmin(rights.admin);
    frame->SetSuper(rights.super);
    Language::StoreFirstRunChoice();

    // This window is hidden before the main window is shown, so the two never appear together.
    hide();
    CWndMain *main = frame->GetWndMain();
    // Rights go in before the mode: ApplyMode rebuilds the toolbar state from the rights the main
    // window has already stored.
    main->ApplyRights(rights.admin, rights.super);
    main->ApplyMode(mode);
    main->show();
    // A processor terminal connects at once, as if BtnConnect had been pressed.
    if (mode == CMainFrame::ModeProcessor)
        main->SlotBtnConnectClicked();

    // The shipped passwords are the same everywhere: ask for one of this site's own.
    if (Passwords::IsDefaultReference(rights.level, config->GetReferenceHash(rights.level))) {
        // The dialog is created on the first default-password login, parented to the main window,
        // and reused after that.
        if (!m_newPassword)
            m_newPassword = new CWndNewPassword(main);
        m_newPassword->OpenFor(rights.level);
    }

    // Screen protocols drive the control system only; a processor terminal never uses one.
    if (mode == CMainFrame::ModeControlSystem && config->GetScreenProtocolName().isEmpty())
        ShowLucencyMsg(tr("It has been detected that you have not configured the screen protocol, please "
                          "select the protocol that you want to control the screen！"),
                       this, 5);
}

void CWndLogin::SlotBtnCloseClicked()
{
    // Ends the event loop with exit code 0.
    QApplication::exit(0);
}

void CWndLogin::SlotChkRmbPwd(bool checked)
{
    // Remembering is decided when the login succeeds.
    Q_UNUSED(checked);
}

void CWndLogin::SlotCbUserChange(int index)
{
    // The mode is taken when the login button is pressed.
    Q_UNUSED(index);
}

void CWndLogin::changeEvent(QEvent *event)
{
    // The texts are refreshed before the base class sees the event.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    CMovableWidget::changeEvent(event);
}

void CWndLogin::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    // The whole window gets a light grey, the top kBandHeight pixels a dark band, then a 2-pixel
    // accent line at rows 100 and 101.
    painter.fillRect(rect(), QColor(0xCA, 0xCF, 0xD3));
    painter.fillRect(QRect(0, 0, width(), kBandHeight), QColor(0x41, 0x54, 0x67));
    painter.fillRect(QRect(0, kBandHeight, width(), 2), QColor(0x26, 0xA2, 0xC8));
}
