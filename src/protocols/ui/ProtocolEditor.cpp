/*
 * Builds the dialog that edits the stored protocol files of one kind and turns its buttons into
 * calls on CProtocolStore. The constructor adds one labelled edit per FieldSpec and keeps m_edits
 * in the same order as m_specs, so index i pairs a spec with its edit throughout. Choosing a list
 * entry loads that file's fields into the edits, and each template change rebuilds the byte
 * preview. Confirm and save-as first settle invalid tokens, then hand the name and currentFields
 * to the store and hide on success. Store failures are shown by showResult as toasts.
 */
#include "protocols/ui/ProtocolEditor.h"

#include "shell/ui/DialogFrame.h"

#include "protocols/ProtocolPreview.h"
#include "shell/ui/FramePainter.h"
#include "shell/ui/LucencyMsg.h"
#include "shell/ui/SkinManager.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QCoreApplication>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLabel *rowLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("LabCommDlg"));
    return l;
}
} // namespace

QString CProtocolEditor::NewEntryText()
{
    return tr("New protocol");
}

// The default delete question is a Yes/No message box, and any answer but Yes counts as no;
// SetDeleteQuestion can replace it.
CProtocolEditor::CProtocolEditor(ProtocolKind kind, const QString &title, const QList<FieldSpec> &fields,
                                 const QString &help, QWidget *parent)
    : CMovableWidget(parent), m_store(kind), m_specs(fields), m_labTitle(new QLabel(title, this)),
      m_cbProto(new QComboBox(this)), m_edtName(new QLineEdit(this)), m_labHelp(new QLabel(help, this)),
      m_labPreview(new QLabel(this)), m_askDelete([this](const QString &question) {
          return QMessageBox::question(this, windowTitle(), question) == QMessageBox::Yes;
      })
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setWindowTitle(title);
    m_labTitle->setObjectName(QStringLiteral("LabDlgTitle"));
    m_cbProto->setObjectName(QStringLiteral("CBCustomProto"));
    m_edtName->setObjectName(QStringLiteral("EdtCustomProto"));
    m_labHelp->setObjectName(QStringLiteral("LabCustomProtoText"));
    m_labHelp->setWordWrap(true);
    m_labPreview->setObjectName(QStringLiteral("LabProtoPreview"));
    m_labPreview->setWordWrap(true);
    m_labPreview->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *grid = new QGridLayout;
    QLabel *listLabel = rowLabel(tr("Protocols"), this);
    listLabel->setBuddy(m_cbProto);
    grid->addWidget(listLabel, 0, 0);
    grid->addWidget(m_cbProto, 0, 1);
    QLabel *nameLabel = rowLabel(tr("Protocol name"), this);
    nameLabel->setBuddy(m_edtName);
    grid->addWidget(nameLabel, 1, 0);
    grid->addWidget(m_edtName, 1, 1);
    // Field rows start at grid row 2, below the list and the name. Each edit is appended so it
    // keeps its spec's index.
    for (int i = 0; i < m_specs.size(); ++i) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("EdtCustomProto"));
        QLabel *label = rowLabel(m_specs[i].label, this);
        label->setBuddy(edit);
        grid->addWidget(label, i + 2, 0);
        grid->addWidget(edit, i + 2, 1);
        m_edits << edit;
        // Only template edits refresh the preview; the name edit is not connected because the name
        // is not part of currentFields.
        connect(edit, &QLineEdit::textChanged, this, &CProtocolEditor::updatePreview);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const QStringList texts {tr("Export"), tr("Save as"), tr("Delete"), tr("Close"), tr("Confirm")};
    for (const QString &t : texts) {
        auto *b = new QPushButton(t, this);
        b->setObjectName(QStringLiteral("LoginBtn"));
        buttons->addWidget(b);
        m_buttons << b;
    }
    // The slots are bound by position, so this order must match the texts list above.
    connect(m_buttons[0], &QPushButton::clicked, this, &CProtocolEditor::SlotExportClk);
    connect(m_buttons[1], &QPushButton::clicked, this, &CProtocolEditor::SlotSaveAsClk);
    connect(m_buttons[2], &QPushButton::clicked, this, &CProtocolEditor::SlotDelClk);
    connect(m_buttons[3], &QPushButton::clicked, this, &CProtocolEditor::SlotCloseClk);
    connect(m_buttons[4], &QPushButton::clicked, this, &CProtocolEditor::SlotConfirmClk);
    connect(m_cbProto, &QComboBox::currentTextChanged, this, &CProtocolEditor::SlotProtoChange);

    QVBoxLayout *outer = DialogFrame::Outer(this, m_labTitle);
    outer->addLayout(grid);
    outer->addWidget(m_labPreview);
    outer->addWidget(m_labHelp, 1);
    outer->addLayout(buttons);

    // The combo's signal is already connected, so filling the list passes the first entry through
    // SlotProtoChange, which clears the edits. updatePreview then renders these empty fields.
    RefillList();
    updatePreview();
    resize(640, 720);
}

// Linear search: the first spec with a matching element wins, and nullptr comes back when none
// matches.
QLineEdit *CProtocolEditor::FieldEdit(const QString &element) const
{
    for (int i = 0; i < m_specs.size(); ++i)
        if (m_specs[i].element == element)
            return m_edits[i];
    return nullptr;
}

// Clearing and refilling changes the current text, which goes through SlotProtoChange. The list
// therefore ends on the first entry with every edit emptied.
void CProtocolEditor::RefillList()
{
    m_cbProto->clear();
    m_cbProto->addItem(NewEntryText());
    m_cbProto->addItems(m_store.List());
}

// Keys are element names and values are the raw, untrimmed edit texts; an empty edit still yields
// an entry.
ProtocolFile::Fields CProtocolEditor::currentFields() const
{
    ProtocolFile::Fields fields;
    for (int i = 0; i < m_specs.size(); ++i)
        fields.insert(m_specs[i].element, m_edits[i]->text());
    return fields;
}

// An empty list (index -1) is treated the same as the first entry.
QString CProtocolEditor::selectedEntry() const
{
    return m_cbProto->currentIndex() <= 0 ? QString() : m_cbProto->currentText();
}

void CProtocolEditor::SlotProtoChange(const QString &strProto)
{
    // Every selection starts from empty edits: a field the chosen file lacks must not keep the
    // previous protocol's text, or confirm would write it into this one.
    m_edtName->clear();
    for (QLineEdit *e : std::as_const(m_edits))
        e->clear();
    if (strProto == NewEntryText())
        return;
    // The name is set before loading, so it stays filled even when the file cannot be read and the
    // templates remain empty.
    m_edtName->setText(strProto);
    ProtocolFile::Fields fields;
    if (!m_store.Load(strProto, &fields).ok())
        return;
    // Only elements named by a spec are copied. Extra elements in the file are ignored, and
    // missing ones leave their edit empty.
    for (int i = 0; i < m_specs.size(); ++i) {
        const auto it = fields.constFind(m_specs[i].element);
        if (it != fields.cend())
            m_edits[i]->setText(it.value());
    }
}

void CProtocolEditor::showResult(const CProtocolStore::Result &r)
{
    QString text;
    switch (r.error) {
    // Success returns without any toast.
    case CProtocolStore::Error::None: return;
    case CProtocolStore::Error::EmptyName: text = tr("Please enter a protocol name"); break;
    case CProtocolStore::Error::Exists:
        text = tr("This agreement already exists, please confirm and save as");
        break;
    case CProtocolStore::Error::BadName:
        text = tr("A protocol name cannot contain \"/\", \"\\\", \"..\" or control characters, "
                  "nor start with \".\"");
        break;
    case CProtocolStore::Error::NotEncodable:
        text = tr("A template holds characters a protocol file cannot keep");
        break;
    case CProtocolStore::Error::TargetExists:
        text = tr("A file of this name is in that folder already; nothing was exported");
        break;
    // WrongKind, NotFound, Unreadable and WriteFailed all share the generic write-failure text.
    case CProtocolStore::Error::WrongKind:
    case CProtocolStore::Error::NotFound:
    case CProtocolStore::Error::Unreadable:
    case CProtocolStore::Error::WriteFailed: text = tr("The protocol file could not be written"); break;
    }
    ShowLucencyMsg(text, this, 3);
}

void CProtocolEditor::SlotConfirmClk()
{
    // Cancelling the token question writes nothing. On a store error the dialog stays open so the
    // name can be corrected.
    if (!acceptInvalidTokens())
        return;
    const CProtocolStore::Result r = m_store.Confirm(m_edtName->text(), selectedEntry(), currentFields());
    if (!r.ok()) {
        showResult(r);
        return;
    }
    hide();
}

void CProtocolEditor::SlotSaveAsClk()
{
    if (!acceptInvalidTokens())
        return;
    // Only the typed name and the templates go to the store; the selected list entry plays no part
    // here.
    const CProtocolStore::Result r = m_store.SaveAs(m_edtName->text(), currentFields());
    if (!r.ok()) {
        showResult(r);
        return;
    }
    hide();
}

void CProtocolEditor::SlotExportClk()
{
    if (m_cbProto->currentIndex() <= 0) {
        ShowLucencyMsg(tr("Select the protocol you want to export"), this, 3);
        return;
    }
    // There is no drive "c:" here; the dialog starts in the home folder.
    const QString folder =
        QFileDialog::getExistingDirectory(this, tr("Choose the export folder"), QDir::homePath());
    if (folder.isEmpty())
        return;
    ExportTo(folder);
}

// The selection check is repeated because this can be called without SlotExportClk. Only the entry
// name and folder are passed, not the edits' current text.
void CProtocolEditor::ExportTo(const QString &folder)
{
    if (m_cbProto->currentIndex() <= 0) {
        ShowLucencyMsg(tr("Select the protocol you want to export"), this, 3);
        return;
    }
    const CProtocolStore::Result r = m_store.Export(m_cbProto->currentText(), folder);
    if (!r.ok()) {
        showResult(r);
        return;
    }
    ShowLucencyMsg(tr("Protocol export successful"), this, 1);
}

void CProtocolEditor::SlotDelClk()
{
    if (m_cbProto->currentIndex() <= 0) {
        ShowLucencyMsg(tr("Select the protocol you want to delete"), this, 3);
        return;
    }
    const QString name = m_cbProto->currentText();
    // Deleting the protocol in use leaves the wall without one: say so before, not after.
    if (name == m_store.InUse()) {
        const QString question =
            m_store.Kind() == ProtocolKind::Screen
                ? tr("\"%1\" is the screen protocol in use. After deleting it no screen command is "
                     "sent until another protocol is chosen. Delete it?")
                      .arg(name)
                : tr("\"%1\" is the matrix protocol in use. After deleting it no matrix command is "
                     "sent until another protocol is chosen. Delete it?")
                      .arg(name);
        if (!m_askDelete(question))
            return;
    }
    // RefillList runs whether or not removal succeeded, so the list is reloaded either way and
    // returns to its first entry.
    const CProtocolStore::Result r = m_store.Remove(name);
    RefillList();
    if (!r.ok()) {
        showResult(r);
        return;
    }
    // The longer-lasting toast tells the operator that no protocol of this kind is configured any
    // more.
    if (r.inUseCleared)
        ShowLucencyMsg(NotConfiguredText(m_store.Kind()), this, 5);
}

QString CProtocolEditor::NotConfiguredText(ProtocolKind kind)
{
    // This text is translated in the CWndLogin context, so it shares that context's translation;
    // the matrix text uses this class's context.
    if (kind == ProtocolKind::Screen)
        return QCoreApplication::translate(
            "CWndLogin", "It has been detected that you have not configured the screen protocol, please "
                         "select the protocol that you want to control the screen！");
    return tr("No matrix protocol is configured now; please choose one in the matrix setup");
}

void CProtocolEditor::SlotCloseClk()
{
    hide();
}

namespace {
// Example: tokens ZZ and 1G become "ZZ", "1G", each wrapped in double quotes.
QString quotedList(const QStringList &tokens)
{
    QStringList quoted;
    for (const QString &t : tokens)
        quoted << QStringLiteral("\"%1\"").arg(t);
    return quoted.join(QStringLiteral(", "));
}
} // namespace

void CProtocolEditor::updatePreview()
{
    const ProtocolFile::Fields fields = currentFields();
    const QMap<QString, QStringList> preview = ProtocolPreview::Preview(m_store.Kind(), fields);
    const QMap<QString, QStringList> invalid = ProtocolPreview::InvalidTokens(m_store.Kind(), fields);
    QStringList lines;
    // Lines follow the spec order rather than the map order. A field absent from the preview gets
    // no line, an empty result shows "-", and commands are joined with " | ".
    for (const FieldSpec &field : std::as_const(m_specs)) {
        const auto it = preview.constFind(field.element);
        if (it == preview.cend())
            continue;
        lines << QStringLiteral("%1: %2").arg(field.label, it->isEmpty() ? QStringLiteral("-")
                                                                         : it->join(QStringLiteral(" | ")));
        const auto bad = invalid.constFind(field.element);
        if (bad != invalid.cend())
            lines << QStringLiteral("  \u26a0 %1")
                         .arg(tr("not a keyword or hex byte: %1").arg(quotedList(*bad)));
    }
    m_labPreview->setText(lines.join(QLatin1Char('\n')));
}

bool CProtocolEditor::acceptInvalidTokens()
{
    const QMap<QString, QStringList> invalid =
        ProtocolPreview::InvalidTokens(m_store.Kind(), currentFields());
    if (invalid.isEmpty())
        return true;
    QStringList all;
    // Tokens from all fields are pooled and deduplicated, so a bad token typed in two templates is
    // listed once.
    for (const QStringList &tokens : invalid)
        all += tokens;
    all.removeDuplicates();
    const QString question =
        tr("These tokens are neither keywords nor hex bytes: %1. They are saved as typed and go out as "
           "they always have (a bad digit counts as F, a longer token sends nothing). Save anyway?")
            .arg(quotedList(all));
    // Cancel is the default button, so anything but an explicit Save refuses.
    return QMessageBox::question(this, windowTitle(), question, QMessageBox::Save | QMessageBox::Cancel,
                                 QMessageBox::Cancel) == QMessageBox::Save;
}

void CProtocolEditor::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    // The window is frameless, so the whole background and border are drawn from the skin image at
    // the current size.
    QPainter painter(this);
    DrawFramePixmap(width(), height(), &painter,
                    CSkinManager::Instance()->pixmap(QStringLiteral("bkwndcommon.png")));
}
