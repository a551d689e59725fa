#include "link/ui/WndCommunSet.h"

#include "config/ConfigKeys.h"
#include "config/LocalConfig.h"
#include "link/LinkOpen.h"
#include "link/SerialPorts.h"
#include "link/CommunProc.h"
#include "link/LinkSettings.h"
#include "shell/ui/LucencyMsg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <tuple>

namespace {
QRadioButton *radio(QWidget *parent)
{
    auto *r = new QRadioButton(parent);
    r->setObjectName(QStringLiteral("RadioComm"));
    return r;
}
} // namespace

CWndCommunSet::CWndCommunSet(QWidget *parent)
    : CCommonDialog(parent), m_radioSerial(radio(this)), m_cbPort(new QComboBox(this)),
      m_cbBaud(new QComboBox(this)), m_cbFraming(new QComboBox(this)), m_btnRefresh(new QPushButton(this)),
      m_radioNet(radio(this)), m_labIP(new QLabel(this)), m_edtIP(new QLineEdit(this)),
      m_labPort(new QLabel(this)), m_edtPort(new QLineEdit(this)), m_labDelay(new QLabel(this)),
      m_edtDelay(new QLineEdit(this)), m_radioMatrix(radio(this)), m_radioScreen(radio(this)),
      m_radioLinked(radio(this)), m_groupLink(new QButtonGroup(this)), m_groupCtrl(new QButtonGroup(this)),
      m_chkAutoReconnect(new QCheckBox(this))
{
    m_chkAutoReconnect->setObjectName(QStringLiteral("CheckAutoReconnect"));
    m_cbPort->setObjectName(QStringLiteral("CBCommon"));
    m_cbBaud->setObjectName(QStringLiteral("CBCommon"));
    // Pseudo-terminals and unusual adapters are never listed: a device path may be typed.
    m_cbPort->setEditable(true);
    m_cbBaud->addItems({QStringLiteral("115200"), QStringLiteral("57600"), QStringLiteral("38400"),
                        QStringLiteral("19200"), QStringLiteral("9600"), QStringLiteral("4800"),
                        QStringLiteral("2400"), QStringLiteral("1200")});
    m_cbFraming->setObjectName(QStringLiteral("CBCommon"));
    // Parity and stop bits as the settings store them; the text is the usual short form.
    for (const auto &[text, parity, stop] :
         {std::tuple {"8N1", "none", "1"}, std::tuple {"8E1", "even", "1"}, std::tuple {"8O1", "odd", "1"},
          std::tuple {"8N2", "none", "2"}, std::tuple {"8E2", "even", "2"}, std::tuple {"8O2", "odd", "2"}})
        m_cbFraming->addItem(QLatin1String(text), QStringList {QLatin1String(parity), QLatin1String(stop)});
    m_btnRefresh->setObjectName(QStringLiteral("BtnRefresh"));
    m_edtIP->setObjectName(QStringLiteral("EdtIP"));
    m_edtPort->setObjectName(QStringLiteral("EdtPort"));
    m_labDelay->setObjectName(QStringLiteral("LabelCmdDelay"));
    m_edtDelay->setObjectName(QStringLiteral("EdtCommon"));
    m_labIP->setBuddy(m_edtIP);
    m_labPort->setBuddy(m_edtPort);
    m_labDelay->setBuddy(m_edtDelay);

    m_groupLink->addButton(m_radioSerial);
    m_groupLink->addButton(m_radioNet);
    m_groupCtrl->addButton(m_radioMatrix);
    m_groupCtrl->addButton(m_radioScreen);
    m_groupCtrl->addButton(m_radioLinked);

    auto *grid = new QGridLayout;
    grid->addWidget(m_radioSerial, 0, 0);
    grid->addWidget(m_cbPort, 0, 1);
    grid->addWidget(m_btnRefresh, 0, 2);
    grid->addWidget(m_cbBaud, 1, 1);
    grid->addWidget(m_cbFraming, 1, 2);
    grid->addWidget(m_radioNet, 2, 0);
    grid->addWidget(m_labIP, 3, 0);
    grid->addWidget(m_edtIP, 3, 1, 1, 2);
    grid->addWidget(m_labPort, 4, 0);
    grid->addWidget(m_edtPort, 4, 1, 1, 2);
    grid->addWidget(m_labDelay, 5, 0);
    grid->addWidget(m_edtDelay, 5, 1, 1, 2);
    auto *ctrl = new QHBoxLayout;
    ctrl->addWidget(m_radioMatrix);
    ctrl->addWidget(m_radioScreen);
    ctrl->addWidget(m_radioLinked);
    grid->addLayout(ctrl, 6, 0, 1, 3);
    grid->addWidget(m_chkAutoReconnect, 7, 0, 1, 3);
    SetContent(grid);

    connect(m_btnRefresh, &QPushButton::clicked, this, &CWndCommunSet::SlotRefreshSerialClk);
    SlotRefreshSerialClk();
    RetranslateUi();
    resize(460, 410);
}

QRadioButton *CWndCommunSet::LinkRadio(int linkCtrl) const
{
    switch (linkCtrl) {
    case 1: return m_radioMatrix;
    case 2: return m_radioScreen;
    default: return m_radioLinked;
    }
}

void CWndCommunSet::RetranslateUi()
{
    CCommonDialog::RetranslateUi();
    TitleLabel()->setText(tr("Communication Setting"));
    m_radioSerial->setText(tr("Serial"));
    m_radioNet->setText(tr("Network"));
    m_btnRefresh->setText(tr("Refresh"));
    m_btnRefresh->setAccessibleName(tr("Refresh"));
    m_cbPort->setAccessibleName(tr("Serial port"));
    m_cbBaud->setAccessibleName(tr("Baud rate"));
    m_cbFraming->setAccessibleName(tr("Parity and stop bits"));
    m_labIP->setText(tr("IP"));
    m_labPort->setText(tr("Port"));
    m_labDelay->setText(tr("Intervals(ms)"));
    m_radioMatrix->setText(tr("MatrixCtrl"));
    m_radioScreen->setText(tr("ScreenCtrl"));
    m_radioLinked->setText(tr("LinkedCtrl"));
    m_chkAutoReconnect->setText(tr("Reconnect automatically when the link is lost"));
    ConfirmButton()->setText(tr("Confirm"));
    CloseButton()->setText(tr("Cancel"));
}

void CWndCommunSet::Fill()
{
    CLocalConfig *cfg = CLocalConfig::Instance();
    // In an exclusive group setChecked(false) does nothing, so after a cancelled change the
    // operator's last click would still show; both are set with the group open for a moment.
    m_groupLink->setExclusive(false);
    m_radioSerial->setChecked(cfg->GetSerialOpen() == 1 && cfg->GetNetOpen() != 1);
    m_radioNet->setChecked(cfg->GetNetOpen() == 1);
    m_groupLink->setExclusive(true);

    const QString name = cfg->GetSerialName();
    int index = m_cbPort->findData(name);
    if (index < 0)
        index = m_cbPort->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0 && name.startsWith(QLatin1String("/dev/")) && QFileInfo::exists(name)) {
        m_cbPort->addItem(name);
        index = m_cbPort->count() - 1;
    }
    m_cbPort->setCurrentIndex(index);
    if (index < 0)
        m_cbPort->setEditText(QString());

    // A line the list does not hold (mark or space parity, 1.5 stop bits) is kept as it is
    // unless another is chosen.
    SerialLine line;
    if (SerialLineFromSettings(&line).isEmpty()) {
        const QString framing = line.Describe().section(QLatin1Char(','), 0, 0);
        m_cbFraming->setCurrentIndex(m_cbFraming->findText(framing));
    } else {
        m_cbFraming->setCurrentIndex(-1);
    }

    // A rate the list does not offer (set by hand or by wallctl) is shown and kept, not lost.
    const int baud = cfg->GetBaudRate(m_deviceMode == 1 ? 1 : 0);
    int baudIndex = m_cbBaud->findText(QString::number(baud));
    if (baudIndex < 0 && baud > 0) {
        m_cbBaud->addItem(QString::number(baud));
        baudIndex = m_cbBaud->count() - 1;
    }
    m_cbBaud->setCurrentIndex(baudIndex);

    m_edtIP->setText(cfg->GetNetIP());
    m_edtPort->setText(QString::number(cfg->GetNetPort()));
    m_edtDelay->setText(QString::number(cfg->GetCmdDelay()));
    LinkRadio(cfg->GetLinkCtrl())->setChecked(true);
    m_chkAutoReconnect->setChecked(cfg->GetAutoReconnect() == 1);
    RetranslateUi();
}

void CWndCommunSet::SlotRefreshSerialClk()
{
    // Each entry shows the port's description, its stable by-id name and whether this user may
    // open it; the setting stores the bare name.
    m_cbPort->clear();
    for (const SerialPorts::Port &p : SerialPorts::List()) {
        m_cbPort->addItem(SerialPorts::Describe(p), p.name);
        if (!p.openable)
            m_cbPort->setItemData(m_cbPort->count() - 1, SerialPorts::PermissionHint(p.path),
                                  Qt::ToolTipRole);
    }
}

void CWndCommunSet::SlotConfirmClk()
{
    // Every typed value is checked against the settings table before anything is stored: a
    // refusal names the field and what it takes, leaves the dialog open and stores nothing.
    // Only the chosen transport's address is checked: serial settings are saved with no
    // address typed.
    const ConfigKeys::Typed delay =
        ConfigKeys::Read(QStringLiteral("CmdDelay/Delay"), m_edtDelay->text(), m_labDelay->text());
    if (!delay.ok()) {
        ShowLucencyMsg(delay.error, this, 3);
        return;
    }
    const QString rateKey =
        m_deviceMode == 1 ? QStringLiteral("Sercial/ProcessorCBR") : QStringLiteral("Sercial/MixCBR");
    const ConfigKeys::Typed baud =
        ConfigKeys::Read(rateKey, m_cbBaud->currentText(), m_cbBaud->accessibleName());
    if (!baud.ok() && !baud.text.isEmpty()) {
        ShowLucencyMsg(baud.error, this, 3);
        return;
    }
    int port = 0;
    QString error = LinkSettings::CheckAddress(m_edtIP->text());
    if (error.isEmpty())
        error = LinkSettings::CheckPort(m_edtPort->text(), &port);
    const bool netValid = error.isEmpty();
    if (!netValid && !m_radioSerial->isChecked()) {
        ShowLucencyMsg(error, this, 3);
        return;
    }

    hide();
    CLocalConfig *cfg = CLocalConfig::Instance();
    cfg->SetCmdDelay(delay.number);
    cfg->SetSerialOpen(m_radioSerial->isChecked() ? 1 : 0);
    // A listed entry stores its port name; a typed path is stored as typed.
    const int chosen = m_cbPort->currentIndex();
    const bool listed = chosen >= 0 && m_cbPort->currentText() == m_cbPort->itemText(chosen) &&
                        !m_cbPort->itemData(chosen).toString().isEmpty();
    cfg->SetSerialName(listed ? m_cbPort->itemData(chosen).toString() : m_cbPort->currentText().trimmed());
    if (baud.ok())
        cfg->SetBaudRate(m_deviceMode == 1 ? 1 : 0, baud.number);
    if (m_cbFraming->currentIndex() >= 0) {
        const QStringList framing = m_cbFraming->currentData().toStringList();
        cfg->SetSerialParity(framing.value(0));
        cfg->SetSerialStopBits(framing.value(1));
    }
    cfg->SetNetOpen(m_radioNet->isChecked() ? 1 : 0);
    // Address fields of the transport not chosen are stored only when they make sense.
    if (netValid) {
        cfg->SetNetIP(m_edtIP->text().trimmed());
        cfg->SetNetPort(port);
    }
    if (m_radioMatrix->isChecked())
        cfg->SetLinkCtrl(1);
    else if (m_radioScreen->isChecked())
        cfg->SetLinkCtrl(2);
    else if (m_radioLinked->isChecked())
        cfg->SetLinkCtrl(0);
    cfg->SetAutoReconnect(m_chkAutoReconnect->isChecked() ? 1 : 0);
    emit SigConfirm();
}
