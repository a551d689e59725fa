#pragma once

#include "shell/ui/CommonDialog.h"
#include "sources/MatrixInputs.h"

#include <functional>

class CCommunProc;
class CWndCustomMatrixProto;
class CWndPortMapping;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The matrix setup: which input kinds come through a matrix and how many inputs and outputs
// each has, the matrix protocol, protocol import, the protocol editor, the output port mapping
// and the matrix's custom EDID. Confirm stores and loads the chosen protocol and emits
// SigConfirm(); the main window then stores Settings() (MatrixInputs::Store) and refills the
// matrix inputs of the source tree.
class CWndMatrixSet : public CCommonDialog
{
    Q_OBJECT
public:
    explicit CWndMatrixSet(QWidget *parent = nullptr);

    // Fills every control from the settings; called before every show.
    void Refresh();
    // The per-kind settings as the controls hold them (counts: decimal, 0 when not a number).
    MatrixInputs::Settings Settings() const;

    // Whether the main window's picture-adjustment button is visible (it gates the EDID group).
    void SetScreenPicVisible(std::function<bool()> visible) { m_picVisible = std::move(visible); }
    // Replaces the dialog's own matrix protocol editor (CWndCustomMatrixProto, made on first use).
    void SetCustomEditor(std::function<void()> open) { m_openEditor = std::move(open); }
    // The link the EDID commands go to; the console's unless replaced (tools, tests).
    void SetLink(CCommunProc *link) { m_link = link; }
    void SetImportStart(const QString &folder) { m_importStart = folder; }

    // After the file dialogs: what import and EDID selection do with a chosen path.
    bool ImportFile(const QString &path);
    void SetEdidPath(const QString &path);

    CWndPortMapping *PortMapping() const { return m_portMapping; }
    CWndCustomMatrixProto *CustomEditor() const { return m_editor; }
    QCheckBox *OpenCheck(int kind) const { return m_check[kind]; }
    QComboBox *KindCombo(int kind) const { return m_cbKind[kind]; }
    QLineEdit *InputEdit(int kind) const { return m_edtInput[kind]; }
    // Why the typed counts cannot be stored (naming the field and its range); empty when they can.
    QString CheckCounts() const;
    QLineEdit *OutputEdit(int kind) const { return m_edtOutput[kind]; }
    QLabel *ProtocolLabel() const { return m_labProto; }
    QComboBox *ProtocolCombo() const { return m_cbProto; }
    QGroupBox *EdidGroup() const { return m_groupEdid; }
    QLineEdit *EdidEdit() const { return m_edtEdid; }
    QRadioButton *EdidOffRadio() const { return m_radioOff; }
    QRadioButton *EdidOnRadio() const { return m_radioOn; }

    // An EDID block is 128 to 512 bytes; a larger file is not one.
    static constexpr qint64 kMaxEdidBytes = 32 * 1024;

public slots:
    void SlotCloseClk() override;
    void SlotConfirmClk() override;
    void SlotCustomClk();
    void SlotImportClk();
    void SlotPortMappingClk();
    void SlotCBProtoChange(int iIndex);
    void SlotSelectEDIDClk();
    void SlotSendEDIDClk();
    void SlotEDID0Clk(bool checked);
    void SlotEDID1Clk(bool checked);

protected:
    void RetranslateUi() override;

private:
    CCommunProc *link() const;

    QCheckBox *m_check[MatrixInputs::kKinds];
    QComboBox *m_cbKind[MatrixInputs::kKinds];
    QLineEdit *m_edtInput[MatrixInputs::kKinds];
    QLineEdit *m_edtOutput[MatrixInputs::kKinds];
    QLabel *m_labProto;
    QComboBox *m_cbProto;
    QPushButton *m_btnCustom;
    QPushButton *m_btnImport;
    QPushButton *m_btnMapping;
    QGroupBox *m_groupEdid;
    QLabel *m_labEdid;
    QLineEdit *m_edtEdid;
    QPushButton *m_btnSelEdid;
    QPushButton *m_btnSendEdid;
    QRadioButton *m_radioOff;
    QRadioButton *m_radioOn;
    CWndPortMapping *m_portMapping;
    std::function<bool()> m_picVisible;
    std::function<void()> m_openEditor;
    CWndCustomMatrixProto *m_editor = nullptr;
    CCommunProc *m_link = nullptr;
    QString m_importStart;
};
