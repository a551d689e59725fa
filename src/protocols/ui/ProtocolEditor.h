#pragma once

#include "protocols/ProtocolFile.h"
#include "shell/ui/MovableWidget.h"

#include <QList>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The editor of the protocol files of one kind: a list of the stored protocols (first entry
// "新增协议" for a new one), the name, the factory and one line per template, a help text, a
// live preview of the bytes each template gives, and the buttons export, save as, delete, close
// and confirm. CWndCustomProto and CWndCustomMatrixProto set it up for their kind. The files
// themselves are handled by CProtocolStore; the dialog only reads its controls and shows
// the outcome.
class CProtocolEditor : public CMovableWidget
{
    Q_OBJECT
public:
    struct FieldSpec
    {
        QString element; // element name in the file
        QString label;   // Chinese-only label text
    };

    // Clears the list, adds "新增协议" and every stored protocol, sorted.
    void RefillList();
    // Export without the folder dialog (the slot asks for the folder, then calls this).
    void ExportTo(const QString &folder);

    CProtocolStore &Store() { return m_store; }
    QComboBox *ProtoList() const { return m_cbProto; }
    QLineEdit *NameEdit() const { return m_edtName; }
    // The edit of an element ("factory", "mix_screen", ...), null when the kind has none.
    QLineEdit *FieldEdit(const QString &element) const;
    QLabel *HelpLabel() const { return m_labHelp; }
    QLabel *PreviewLabel() const { return m_labPreview; }
    QPushButton *Button(int i) const { return m_buttons.value(i); } // export, save as, delete, close, confirm

    // The text of the list's first entry.
    static QString NewEntryText();
    // The warning shown when no protocol of the kind is configured.
    static QString NotConfiguredText(ProtocolKind kind);
    // Asks before the protocol in use is deleted (a message box unless replaced); true = delete.
    void SetDeleteQuestion(std::function<bool(const QString &)> ask) { m_askDelete = std::move(ask); }

public slots:
    void SlotConfirmClk();
    void SlotCloseClk();
    void SlotExportClk();
    void SlotSaveAsClk();
    void SlotDelClk();
    void SlotProtoChange(const QString &strProto);

protected:
    CProtocolEditor(ProtocolKind kind, const QString &title, const QList<FieldSpec> &fields,
                    const QString &help, QWidget *parent);

    void paintEvent(QPaintEvent *event) override;

private:
    ProtocolFile::Fields currentFields() const;
    // The entry whose file a confirm replaces: empty for "新增协议".
    QString selectedEntry() const;
    void updatePreview();
    // With templates that hold invalid tokens, asks whether to save them as typed; true when
    // there are none or the user agrees.
    bool acceptInvalidTokens();
    void showResult(const CProtocolStore::Result &r);

    CProtocolStore m_store;
    QList<FieldSpec> m_specs;
    QLabel *m_labTitle;
    QComboBox *m_cbProto;
    QLineEdit *m_edtName;
    QList<QLineEdit *> m_edits; // one per FieldSpec
    QLabel *m_labHelp;
    QLabel *m_labPreview;
    QList<QPushButton *> m_buttons;
    std::function<bool(const QString &)> m_askDelete;
};
