/*
 * Implements the three processor dialogs on the shared CCommonDialog frame, each sending
 * ProcessorProtocol commands on a CCommunProc link. The setup dialog reads the network settings
 * when opened and fills its edits from the reply the engine passes in. On Confirm it checks the
 * baud rate and any address through ProcessorSetup before sending. The card version dialog asks
 * for versions on open and on Refresh, and lists each new slot as its reply arrives. The frame
 * effect dialog sends gap amounts from two sliders and switches the effect on and off.
 */
#include "processor/ui/ProcessorDialogs.h"

#include "link/CommunProc.h"
#include "shell/ui/LucencyMsg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace PP = ProcessorProtocol;

// ---- processor setup ----------------------------------------------------------------------------

CWndUnderMachineSet::CWndUnderMachineSet(CCommunProc *link, QWidget *parent)
    : CCommonDialog(parent), m_link(link), m_baud(new QComboBox(this)), m_btnResetIp(new QPushButton(this))
{
    m_baud->setObjectName(QStringLiteral("CBCommon"));
    // Items come in BaudRates order, fastest first, so 115200 is selected at the start.
    m_baud->addItems(ProcessorSetup::BaudRates());
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    // Row 0 holds the baud rate and rows 1-4 the four network fields; label i + 1 is the buddy of
    // edit i.
    for (int i = 0; i < 5; ++i) {
        m_labels[i] = new QLabel(this);
        m_labels[i]->setObjectName(QStringLiteral("LabelCmdDelay"));
        grid->addWidget(m_labels[i], i, 0);
    }
    m_labels[0]->setBuddy(m_baud);
    grid->addWidget(m_baud, 0, 1);
    for (int i = 0; i < 4; ++i) {
        m_edits[i] = new QLineEdit(this);
        m_edits[i]->setObjectName(QStringLiteral("EdtIP"));
        m_edits[i]->setMaxLength(i == Port ? 5 : 15);
        m_labels[i + 1]->setBuddy(m_edits[i]);
        grid->addWidget(m_edits[i], i + 1, 1);
    }
    m_btnResetIp->setObjectName(QStringLiteral("LoginBtn"));
    auto *resetRow = new QHBoxLayout;
    resetRow->addStretch(1);
    resetRow->addWidget(m_btnResetIp);
    auto *content = new QVBoxLayout;
    content->addLayout(grid);
    content->addLayout(resetRow);
    SetContent(content);
    connect(m_btnResetIp, &QPushButton::clicked, this, &CWndUnderMachineSet::SlotResetIPClk);
    resize(380, 330);
    RetranslateUi();
}

void CWndUnderMachineSet::RetranslateUi()
{
    CCommonDialog::RetranslateUi();
    TitleLabel()->setText(tr("Processor setup"));
    // QT_TR_NOOP only marks the texts for extraction; tr translates them each time this runs.
    const char *labels[] = {QT_TR_NOOP("BaudRate"), QT_TR_NOOP("IP"), QT_TR_NOOP("Mask"),
                            QT_TR_NOOP("GateWay"), QT_TR_NOOP("NetPort")};
    for (int i = 0; i < 5; ++i)
        m_labels[i]->setText(tr(labels[i]));
    CloseButton()->setText(tr("Cancel"));
    ConfirmButton()->setText(tr("Confirm"));
    m_btnResetIp->setText(tr("ResetIP"));
}

void CWndUnderMachineSet::Open()
{
    show();
    raise();
    // The controller routes the reply from the engine's SigNetworkReply to TakeNetworkReply.
    m_link->SendCmd(PP::NetworkRead());
}

void CWndUnderMachineSet::TakeNetworkReply(const QString &reply)
{
    const auto n = PP::ParseNetworkRead(reply);
    // A reply that does not parse leaves the edits as they are; no reply changes the baud combo.
    if (!n)
        return;
    m_edits[Ip]->setText(n->ip);
    m_edits[Mask]->setText(n->mask);
    m_edits[Gateway]->setText(n->gateway);
    m_edits[Port]->setText(n->port);
}

void CWndUnderMachineSet::SlotConfirmClk()
{
    const PP::Built baud = ProcessorSetup::BaudSet(m_baud->currentText());
    if (!baud.ok()) {
        ShowLucencyMsg(baud.error, this, 3);
        return;
    }
    // Without an address only the rate goes out; with one, every field is checked first so
    // a typo sends nothing at all.
    PP::Built network;
    // An address of only spaces counts as empty, so only the rate is sent.
    const bool withNetwork = !m_edits[Ip]->text().trimmed().isEmpty();
    if (withNetwork) {
        network = ProcessorSetup::NetworkSet(
            {m_edits[Ip]->text(), m_edits[Mask]->text(), m_edits[Gateway]->text(), m_edits[Port]->text()});
        if (!network.ok()) {
            ShowLucencyMsg(network.error, this, 3);
            return;
        }
    }
    // Both commands go out only after both checks pass, the rate before the network.
    m_link->SendCmd(baud.text);
    if (withNetwork)
        m_link->SendCmd(network.text);
    hide();
}

void CWndUnderMachineSet::SlotCloseClk()
{
    hide();
}

void CWndUnderMachineSet::SlotResetIPClk()
{
    // Sent at once, with no confirmation asked and no reply awaited.
    m_link->SendCmd(PP::ResetIp());
    ShowLucencyMsg(tr("The IP reset has been sent"), this, 2);
}

// ---- board versions -----------------------------------------------------------------------------

CWndCardVersion::CWndCardVersion(CCommunProc *link, QWidget *parent)
    : CCommonDialog(parent), m_link(link), m_text(new QPlainTextEdit(this))
{
    TitleLabel()->setObjectName(QStringLiteral("LabCommDlg"));
    m_text->setObjectName(QStringLiteral("EdtCardVersion"));
    m_text->setReadOnly(true);
    auto *content = new QVBoxLayout;
    content->addWidget(m_text);
    SetContent(content);
    resize(420, 320);
    RetranslateUi();
}

void CWndCardVersion::RetranslateUi()
{
    CCommonDialog::RetranslateUi();
    TitleLabel()->setText(tr("Processor board version"));
    m_text->setAccessibleName(tr("Processor board version"));
    CloseButton()->setText(tr("Close"));
    ConfirmButton()->setText(tr("Refresh"));
}

void CWndCardVersion::Open()
{
    show();
    raise();
    // Opening also refreshes, so the list comes from a new read.
    SlotConfirmClk();
}

void CWndCardVersion::SlotConfirmClk()
{
    // Clearing before the read lets slots already seen be added again; otherwise VersionList::Add
    // would drop them as known.
    m_versions.Clear();
    m_text->clear();
    m_link->SendCmd(PP::ReadVer());
}

void CWndCardVersion::SlotCloseClk()
{
    hide();
}

void CWndCardVersion::TakeVersionReply(const QString &reply)
{
    // Add appends at the end, so the last record is the one this reply added; a duplicate or a
    // full list adds no line.
    if (m_versions.Add(reply))
        m_text->appendPlainText(ProcessorSetup::VersionList::Line(m_versions.Records().constLast()));
}

// ---- frame effect -------------------------------------------------------------------------------

CWndProcessorFrameEffect::CWndProcessorFrameEffect(CCommunProc *link, QWidget *parent)
    : CCommonDialog(parent), m_link(link), m_btnStart(new QPushButton(this)), m_btnStop(new QPushButton(this))
{
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(10);
    for (int i = 0; i < 2; ++i) {
        m_sliders[i] = new QSlider(Qt::Horizontal, this);
        m_sliders[i]->setObjectName(QStringLiteral("FrameSlider"));
        // The range matches GapSet's 0 to kGapMax, so slider values pass its check.
        m_sliders[i]->setRange(0, ProcessorSetup::kGapMax);
        m_sliders[i]->setPageStep(5);
        m_labels[i] = new QLabel(this);
        m_labels[i]->setObjectName(QStringLiteral("LabCommDlg"));
        m_labels[i]->setBuddy(m_sliders[i]);
        // Each label sits above its slider: rows 0 and 1 for horizontal, rows 2 and 3 for
        // vertical.
        grid->addWidget(m_labels[i], i * 2, 0);
        grid->addWidget(m_sliders[i], i * 2 + 1, 0);
    }
    m_btnStart->setObjectName(QStringLiteral("LoginBtn"));
    m_btnStop->setObjectName(QStringLiteral("LoginBtn"));
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(m_btnStart);
    row->addWidget(m_btnStop);
    auto *content = new QVBoxLayout;
    content->addLayout(grid);
    content->addLayout(row);
    SetContent(content);
    connect(m_sliders[0], &QSlider::valueChanged, this, &CWndProcessorFrameEffect::SlotHorizonValueChanged);
    connect(m_sliders[1], &QSlider::valueChanged, this, &CWndProcessorFrameEffect::SlotVerticalValueChanged);
    connect(m_btnStart, &QPushButton::clicked, this, &CWndProcessorFrameEffect::SlotStartClk);
    connect(m_btnStop, &QPushButton::clicked, this, &CWndProcessorFrameEffect::SlotStopClk);
    resize(400, 280);
    RetranslateUi();
}

void CWndProcessorFrameEffect::RetranslateUi()
{
    CCommonDialog::RetranslateUi();
    TitleLabel()->setText(tr("Frame Effect Setting"));
    // Once a slider has moved its label carries the value in the Chinese form only.
    m_labels[0]->setText(m_moved[0] ? ProcessorSetup::HorizontalLabel(m_sliders[0]->value())
                                    : tr("Horizontal [%1]").arg(m_sliders[0]->value()));
    m_labels[1]->setText(m_moved[1] ? ProcessorSetup::VerticalLabel(m_sliders[1]->value())
                                    : tr("Vertical [%1]").arg(m_sliders[1]->value()));
    CloseButton()->setText(tr("Cancel"));
    ConfirmButton()->setText(tr("Confirm"));
    m_btnStart->setText(tr("Start"));
    m_btnStop->setText(tr("Stop"));
}

void CWndProcessorFrameEffect::SlotConfirmClk()
{
    // Slider 0 is horizontal and slider 1 vertical; GapSet reorders them for the protocol.
    const PP::Built gap = ProcessorSetup::GapSet(m_sliders[0]->value(), m_sliders[1]->value());
    if (!gap.ok()) {
        ShowLucencyMsg(gap.error, this, 3);
        return;
    }
    // Confirm sends without hiding, so several amounts can be tried in turn.
    m_link->SendCmd(gap.text);
}

void CWndProcessorFrameEffect::SlotStartClk()
{
    // Start and Stop switch the effect without sending any amounts.
    m_link->SendCmd(PP::GapOn());
}

void CWndProcessorFrameEffect::SlotStopClk()
{
    m_link->SendCmd(PP::GapOff());
}

void CWndProcessorFrameEffect::SlotCloseClk()
{
    hide();
}

void CWndProcessorFrameEffect::SlotHorizonValueChanged(int value)
{
    // Marks the slider as moved, so a later retranslation keeps ProcessorSetup's label form.
    m_moved[0] = true;
    m_labels[0]->setText(ProcessorSetup::HorizontalLabel(value));
}

void CWndProcessorFrameEffect::SlotVerticalValueChanged(int value)
{
    m_moved[1] = true;
    m_labels[1]->setText(ProcessorSetup::VerticalLabel(value));
}
