#pragma once

#include "shell/ui/CommonDialog.h"

#include <functional>

class CWndCustomProto;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The wall setup: which of the left, main and right screen groups exist and their rows and
// columns, one screen's size, the output resolution and the screen protocol. Refresh() fills
// it from the settings before every show; confirm stores, loads the chosen screen protocol and
// emits SigConfirm(); IsChanged() then says whether the main group's grid or resolution moved.
class CWndMixSet : public CCommonDialog
{
    Q_OBJECT
public:
    explicit CWndMixSet(QWidget *parent = nullptr);

    void Refresh();
    bool IsChanged() const { return m_changed; }
    // Replaces the dialog's own screen protocol editor (CWndCustomProto, made on first use).
    void SetCustomEditor(std::function<void()> open) { m_openEditor = std::move(open); }
    // Where the import dialog starts; the home folder unless set.
    void SetImportStart(const QString &folder) { m_importStart = folder; }

    // Controls, for the main window's tests and the driven GUI tests.
    QCheckBox *OpenCheck(int wall) const { return m_check[wall]; }
    QComboBox *RowCombo(int wall) const { return m_row[wall]; }
    QComboBox *ColCombo(int wall) const { return m_col[wall]; }
    QComboBox *ProtocolCombo() const { return m_cbProto; }
    QComboBox *ResolutionCombo() const { return m_cbRes; }
    QLineEdit *WidthEdit() const { return m_edtWidth; }
    QLineEdit *HeightEdit() const { return m_edtHeight; }
    QPushButton *CustomButton() const { return m_btnCustom; }
    QPushButton *ImportButton() const { return m_btnImport; }
    CWndCustomProto *CustomEditor() const { return m_editor; }

    // Copies a chosen protocol file into the protocol folder (never over an existing one),
    // toasts on success and refreshes; what SlotImportClk does after its file dialog.
    bool ImportFile(const QString &path);

public slots:
    void SlotConfirmClk() override;
    void SlotCloseClk() override;
    void SlotImportClk();
    void SlotCustomClk();
    void SlotCbResolutionChange(int iIndex);

protected:
    void RetranslateUi() override;

private:
    // Indexes follow CLocalConfig::Wall: 0 main, 1 left, 2 right.
    QCheckBox *m_check[3];
    QComboBox *m_row[3];
    QComboBox *m_col[3];
    QLabel *m_labProto;
    QComboBox *m_cbProto;
    QPushButton *m_btnCustom;
    QLabel *m_labSize;
    QLineEdit *m_edtWidth;
    QLineEdit *m_edtHeight;
    QLabel *m_labRes;
    QComboBox *m_cbRes;
    QPushButton *m_btnImport;
    bool m_changed = false;
    std::function<void()> m_openEditor;
    CWndCustomProto *m_editor = nullptr;
    QString m_importStart;
};
