/*
 * Provides the matrix setup dialog. For each signal kind it has an enable box, a type combo and
 * input and output counts, plus the matrix protocol choice, EDID upload controls, and buttons for
 * the protocol editor, import and port mapping. Refresh copies stored settings and the protocol
 * list into the controls, and Settings reads them back. Confirm validates every typed count, then
 * stores the chosen protocol name and loads it before emitting SigConfirm. EDID actions send
 * commands through link(), which is the injected link when one is set and otherwise the
 * CCommunProc instance.
 */
#include "protocols/ui/WndMatrixSet.h"

#include "config/ConfigKeys.h"

#include "protocols/ui/ProtocolImport.h"
#include "config/LocalConfig.h"
#include "link/CommunProc.h"
#include "protocols/ProtocolFile.h"
#include "protocols/ProtocolMgr.h"
#include "protocols/ui/WndCustomMatrixProto.h"
#include "protocols/ui/WndPortMapping.h"
#include "shell/ui/LucencyMsg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

namespace {
QPushButton *button(QWidget *parent, const char *name)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    return b;
}
} // namespace

CWndMatrixSet::CWndMatrixSet(QWidget *parent)
    : CCommonDialog(parent), m_labProto(new QLabel(this)), m_cbProto(new QComboBox(this)),
      m_btnCustom(button(this, "BtnMixSet")), m_btnImport(button(this, "LoginBtn")),
      m_btnMapping(button(this, "LoginBtn")), m_groupEdid(new QGroupBox(this)),
      m_labEdid(new QLabel(m_groupEdid)), m_edtEdid(new QLineEdit(m_groupEdid)),
      m_btnSelEdid(button(m_groupEdid, "LoginBtn")), m_btnSendEdid(button(m_groupEdid, "LoginBtn")),
      m_radioOff(new QRadioButton(m_groupEdid)), m_radioOn(new QRadioButton(m_groupEdid)),
      m_portMapping(new CWndPortMapping(this)), m_importStart(QDir::homePath())
{
    TitleLabel()->setObjectName(QStringLiteral("LabCommDlg"));
    auto *grid = new QGridLayout;
    // One grid row per kind; RetranslateUi and CheckCounts treat index 0 as VGA, 1 as DVI and 2 as
    // HDMI. The protocol row is fixed at grid row 3, after kind rows 0 to 2.
    for (int k = 0; k < MatrixInputs::kKinds; ++k) {
        m_check[k] = new QCheckBox(this);
        m_check[k]->setObjectName(QStringLiteral("CheckComm200"));
        m_cbKind[k] = new QComboBox(this);
        m_cbKind[k]->setObjectName(QStringLiteral("CBCommon"));
        m_edtInput[k] = new QLineEdit(this);
        m_edtOutput[k] = new QLineEdit(this);
        m_edtInput[k]->setObjectName(QStringLiteral("EdtCommon"));
        m_edtOutput[k]->setObjectName(QStringLiteral("EdtCommon"));
        m_edtInput[k]->setMaxLength(9);
        m_edtOutput[k]->setMaxLength(9);
        grid->addWidget(m_check[k], k, 0);
        grid->addWidget(m_cbKind[k], k, 1);
        grid->addWidget(m_edtInput[k], k, 2);
        grid->addWidget(m_edtOutput[k], k, 3);
    }
    m_labProto->setObjectName(QStringLiteral("LalMixSet"));
    m_cbProto->setObjectName(QStringLiteral("CBMixProto"));
    m_labProto->setBuddy(m_cbProto);
    grid->addWidget(m_labProto, 3, 0);
    grid->addWidget(m_cbProto, 3, 1, 1, 2);
    grid->addWidget(m_btnCustom, 3, 3);

    m_groupEdid->setObjectName(QStringLiteral("GroupBoxComm"));
    m_labEdid->setObjectName(QStringLiteral("LalMixSet"));
    m_edtEdid->setObjectName(QStringLiteral("EdtCommonNoLen"));
    m_labEdid->setBuddy(m_edtEdid);
    m_radioOff->setObjectName(QStringLiteral("RadioAdvance"));
    m_radioOn->setObjectName(QStringLiteral("RadioAdvance"));
    auto *edid = new QGridLayout(m_groupEdid);
    edid->addWidget(m_labEdid, 0, 0);
    edid->addWidget(m_edtEdid, 0, 1, 1, 3);
    edid->addWidget(m_btnSelEdid, 1, 0);
    edid->addWidget(m_btnSendEdid, 1, 1);
    edid->addWidget(m_radioOff, 1, 2);
    edid->addWidget(m_radioOn, 1, 3);
    grid->addWidget(m_groupEdid, 4, 0, 1, 4);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_btnImport);
    buttons->addWidget(m_btnMapping);
    buttons->addStretch(1);
    grid->addLayout(buttons, 5, 0, 1, 4);
    SetContent(grid);

    connect(m_btnCustom, &QPushButton::clicked, this, &CWndMatrixSet::SlotCustomClk);
    connect(m_btnImport, &QPushButton::clicked, this, &CWndMatrixSet::SlotImportClk);
    connect(m_btnMapping, &QPushButton::clicked, this, &CWndMatrixSet::SlotPortMappingClk);
    // activated fires only on a user choice, so Refresh's programmatic index changes never reach
    // this slot; Refresh sets the EDID group's visibility itself.
    connect(m_cbProto, qOverload<int>(&QComboBox::activated), this, &CWndMatrixSet::SlotCBProtoChange);
    connect(m_btnSelEdid, &QPushButton::clicked, this, &CWndMatrixSet::SlotSelectEDIDClk);
    connect(m_btnSendEdid, &QPushButton::clicked, this, &CWndMatrixSet::SlotSendEDIDClk);
    connect(m_radioOff, &QRadioButton::clicked, this, &CWndMatrixSet::SlotEDID0Clk);
    connect(m_radioOn, &QRadioButton::clicked, this, &CWndMatrixSet::SlotEDID1Clk);
    // The constructor leaves every text empty until this call sets them.
    RetranslateUi();
    resize(560, 460);
}

void CWndMatrixSet::RetranslateUi()
{
    CCommonDialog::RetranslateUi();
    TitleLabel()->setText(tr("Matrix Setting"));
    // These texts are set before the loop because the accessible names below are built from them.
    m_check[0]->setText(tr("VGA Input Port Count"));
    m_check[1]->setText(tr("DVI Input Port Count"));
    m_check[2]->setText(tr("HDMI Input Port Count"));
    for (int k = 0; k < MatrixInputs::kKinds; ++k) {
        // Each field says which kind it belongs to and what it holds.
        const QString kind = m_check[k]->text();
        m_cbKind[k]->setAccessibleName(tr("%1: signal type").arg(kind));
        m_edtInput[k]->setAccessibleName(tr("%1: inputs").arg(kind));
        m_edtOutput[k]->setAccessibleName(tr("%1: outputs").arg(kind));
    }
    m_labProto->setText(tr("MatrixProtocol"));
    m_btnCustom->setText(tr("CustomPROT"));
    m_btnImport->setText(tr("Import"));
    m_btnMapping->setText(tr("MapPORT"));
    m_groupEdid->setTitle(tr("Custom EDID"));
    m_labEdid->setText(tr("User EDID"));
    m_edtEdid->setPlaceholderText(tr("Select the custom EDID file"));
    m_btnSelEdid->setText(tr("SelEDID"));
    m_btnSendEdid->setText(tr("TransEDID"));
    m_radioOff->setText(tr("Off"));
    m_radioOn->setText(tr("On"));
    ConfirmButton()->setText(tr("Confirm"));
    CloseButton()->setText(tr("Cancel"));
}

CCommunProc *CWndMatrixSet::link() const
{
    // When m_link is set, it replaces the shared instance for every EDID command.
    return m_link ? m_link : CCommunProc::Instance();
}

void CWndMatrixSet::Refresh()
{
    const CLocalConfig *cfg = CLocalConfig::Instance();
    const MatrixInputs::Settings s = MatrixInputs::Read(cfg);
    for (int k = 0; k < MatrixInputs::kKinds; ++k) {
        m_check[k]->setChecked(s.open[k] != 0);
        m_cbKind[k]->setCurrentIndex(s.protocol[k]);
        m_edtInput[k]->setText(QString::number(s.input[k]));
        m_edtOutput[k]->setText(QString::number(s.output[k]));
    }
    m_cbProto->clear();
    m_cbProto->addItems(CProtocolStore(ProtocolKind::Matrix).List());
    // The stored name must match exactly, including case. With no match, findText gives -1 and
    // nothing is selected, and Confirm would then store an empty name.
    m_cbProto->setCurrentIndex(
        m_cbProto->findText(cfg->GetMatrixProtocolName(), Qt::MatchFixedString | Qt::MatchCaseSensitive));

    // Only TEMB walls choose a matrix protocol here; other screens come with their own.
    const bool temb = CProtocolMgr::Instance()->GetScreenFactory() == QLatin1String("TEMB");
    m_labProto->setVisible(temb);
    m_cbProto->setVisible(temb);
    // The group shows only when a visibility callback is set and returns true and the first
    // protocol is selected. With no callback, or an empty list (index -1), it stays hidden.
    m_groupEdid->setVisible(m_picVisible && m_picVisible() && m_cbProto->currentIndex() == 0);
}

MatrixInputs::Settings CWndMatrixSet::Settings() const
{
    // The controls are read as they are; refusing bad counts is left to CheckCounts.
    MatrixInputs::Settings s;
    for (int k = 0; k < MatrixInputs::kKinds; ++k) {
        s.open[k] = m_check[k]->isChecked() ? 1 : 0;
        s.protocol[k] = m_cbKind[k]->currentIndex();
        s.input[k] = MatrixInputs::ParseCount(m_edtInput[k]->text());
        s.output[k] = MatrixInputs::ParseCount(m_edtOutput[k]->text());
    }
    return s;
}

void CWndMatrixSet::SlotCBProtoChange(int iIndex)
{
    // Index 0 shows the group; unlike Refresh, the visibility callback is not consulted here.
    m_groupEdid->setVisible(iIndex == 0);
}

QString CWndMatrixSet::CheckCounts() const
{
    // An emptied field means no ports of that kind; anything else typed must be a count the
    // settings table takes, or the whole setup is refused.
    static const char *const kinds[MatrixInputs::kKinds] = {"VGA", "DVI", "HDMI"};
    for (int k = 0; k < MatrixInputs::kKinds; ++k) {
        // Each kind checks its input, then its output. For k = 1 the key is "Matrix_DVI/Input",
        // and the field's accessible name is passed along with the text. The first refused field
        // ends the check with its error.
        for (const auto &[edit, field] :
             {std::pair {m_edtInput[k], "Input"}, std::pair {m_edtOutput[k], "Output"}}) {
            if (edit->text().trimmed().isEmpty())
                continue;
            const ConfigKeys::Typed t = ConfigKeys::Read(
                QStringLiteral("Matrix_%1/%2").arg(QLatin1String(kinds[k]), QLatin1String(field)),
                edit->text(), edit->accessibleName());
            if (!t.ok())
                return t.error;
        }
    }
    return QString();
}

void CWndMatrixSet::SlotConfirmClk()
{
    const QString refused = CheckCounts();
    // When any count is refused, nothing is stored and the dialog stays open.
    if (!refused.isEmpty()) {
        ShowLucencyMsg(refused, this, 3);
        return;
    }
    hide();
    // Only the protocol name is stored here, and it is then loaded from its file into the manager
    // before SigConfirm goes out.
    const QString name = m_cbProto->currentText();
    CLocalConfig::Instance()->SetMatrixProtocolName(name);
    CProtocolStore(ProtocolKind::Matrix).LoadIntoManager(name);
    emit SigConfirm();
}

void CWndMatrixSet::SlotCloseClk()
{
    hide();
}

void CWndMatrixSet::SlotCustomClk()
{
    hide();
    // An injected opener replaces the built-in editor. Otherwise one CWndCustomMatrixProto is
    // created on first use and reused, with its list refilled each time so newly imported
    // protocols appear.
    if (m_openEditor) {
        m_openEditor();
        return;
    }
    if (!m_editor)
        m_editor = new CWndCustomMatrixProto(this);
    m_editor->RefillList();
    m_editor->show();
    m_editor->raise();
}

bool CWndMatrixSet::ImportFile(const QString &path)
{
    const bool ok = ProtocolImport::ImportWithToast(ProtocolKind::Matrix, path, this);
    // Refresh runs even after a failed import, reloading every control from the stored settings
    // and discarding unconfirmed edits in this dialog.
    Refresh();
    return ok;
}

void CWndMatrixSet::SlotImportClk()
{
    const QString path = ProtocolImport::AskFile(this, m_importStart);
    if (!path.isEmpty())
        ImportFile(path);
}

void CWndMatrixSet::SlotPortMappingClk()
{
    // The mapping window is rebuilt on every opening, before it is shown.
    hide();
    m_portMapping->Rebuild();
    m_portMapping->show();
    m_portMapping->raise();
}

void CWndMatrixSet::SetEdidPath(const QString &path)
{
    m_edtEdid->setText(path);
}

void CWndMatrixSet::SlotSelectEDIDClk()
{
    // The file dialog starts in an M-EDID folder under the working directory and offers only .bin
    // files.
    const QString path = QFileDialog::getOpenFileName(this, tr("Choose an EDID file"),
                                                      QDir::current().filePath(QStringLiteral("M-EDID")),
                                                      QStringLiteral("Import files (*.bin)"));
    if (!path.isEmpty())
        SetEdidPath(path);
}

void CWndMatrixSet::SlotSendEDIDClk()
{
    const QString path = m_edtEdid->text();
    QByteArray bytes;
    // The path only has to contain ".bin" somewhere, in any case. The file must open and be at
    // most kMaxEdidBytes long; otherwise, or for an empty file, nothing is sent and a toast with
    // no parent widget appears.
    if (path.contains(QLatin1String(".bin"), Qt::CaseInsensitive)) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly) && f.size() <= kMaxEdidBytes)
            bytes = f.read(kMaxEdidBytes);
    }
    if (bytes.isEmpty()) {
        ShowLucencyMsg(tr("Invalid EDID"), nullptr, 1);
        return;
    }
    CCommunProc *proc = link();
    proc->SendCmd(QStringLiteral("PH00GG0000NT"));
    // The matrix needs a moment after the upload command before it takes the block.
    proc->SendPause(500);
    proc->SendBytes(bytes);
}

void CWndMatrixSet::SlotEDID0Clk(bool checked)
{
    // The checked flag is ignored, so every click sends its command whatever the radio's previous
    // state.
    Q_UNUSED(checked);
    link()->SendCmd(QStringLiteral("PH00KF0000NT"));
}

void CWndMatrixSet::SlotEDID1Clk(bool checked)
{
    Q_UNUSED(checked);
    link()->SendCmd(QStringLiteral("PH00EF0000NT"));
}
