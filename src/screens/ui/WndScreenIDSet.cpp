/*
 * Builds a dialog of four labelled edits and four command buttons whose clicks turn the edits'
 * text into frames for the active screen protocol and hand each frame to the sender given by
 * SetSender. Fill must run before use: it stores the protocol and wall size, clears the edits and
 * shows only the fields and buttons that protocol uses. Every slot builds a ScreenIds::Result and
 * passes it to send, which either shows the result's error or forwards its frames in order.
 */
#include "screens/ui/WndScreenIDSet.h"

#include "shell/ui/LucencyMsg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using ScreenIds::Field;

CWndScreenIDSet::CWndScreenIDSet(QWidget *parent)
    : CCommonDialog(parent), m_btnQuery(new QPushButton(this)), m_btnBuild(new QPushButton(this)),
      m_btnConfig(new QPushButton(this)), m_btnCloseId(new QPushButton(this))
{
    // The dialog's own confirm button is hidden because the four command buttons act instead; the
    // close button, relabelled Cancel, hides the dialog.
    ConfirmButton()->hide();
    auto *g = new QGridLayout;
    // Row i holds label i and edit i, and Edit indexes these arrays by a Field's integer value.
    for (int i = 0; i < 4; ++i) {
        m_labels[i] = new QLabel(this);
        m_labels[i]->setObjectName(QStringLiteral("LabCommDlg"));
        m_edits[i] = new QLineEdit(this);
        m_edits[i]->setObjectName(QStringLiteral("EdtYuan"));
        // Each entry is capped at 16 characters.
        m_edits[i]->setMaxLength(16);
        m_labels[i]->setBuddy(m_edits[i]);
        g->addWidget(m_labels[i], i, 0);
        g->addWidget(m_edits[i], i, 1);
    }
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_btnQuery, m_btnBuild, m_btnConfig, m_btnCloseId}) {
        b->setObjectName(QStringLiteral("LoginBtn"));
        buttons->addWidget(b);
    }
    // The button row goes below the four field rows and spans both columns.
    g->addLayout(buttons, 4, 0, 1, 2);
    SetContent(g);
    connect(m_btnQuery, &QPushButton::clicked, this, &CWndScreenIDSet::SlotQueryClk);
    connect(m_btnBuild, &QPushButton::clicked, this, &CWndScreenIDSet::SlotBuildClk);
    connect(m_btnConfig, &QPushButton::clicked, this, &CWndScreenIDSet::SlotSetIDClk);
    connect(m_btnCloseId, &QPushButton::clicked, this, &CWndScreenIDSet::SlotCloseIDClk);
    // The labels are first set with an empty protocol; Fill sets them again once it has stored
    // one.
    RetranslateUi();
    resize(460, 300);
}

QLineEdit *CWndScreenIDSet::Edit(Field f) const
{
    return m_edits[static_cast<int>(f)];
}

void CWndScreenIDSet::Fill(const QString &protocol, int wallRows, int wallCols)
{
    m_protocol = protocol;
    m_rows = wallRows;
    m_cols = wallCols;
    const ScreenIds::Form form = ScreenIds::FormFor(protocol);
    for (QLineEdit *e : m_edits)
        e->clear();
    Edit(Field::Id1)->setPlaceholderText(form.placeholder1);
    Edit(Field::Id2)->setPlaceholderText(form.placeholder2);
    // Id1 is always shown; the visibility of the other three comes from the protocol's form.
    const bool shown[4] = {true, form.id2, form.row, form.column};
    for (int i = 0; i < 4; ++i) {
        m_labels[i]->setVisible(shown[i]);
        m_edits[i]->setVisible(shown[i]);
    }
    // Only the protocols with a query or a close command show those buttons.
    m_btnQuery->setVisible(!ScreenIds::Query(protocol, 1, 1).frames.isEmpty());
    // Query with a 1 by 1 wall and Close are built here only to learn whether the protocol yields
    // any frames for them.
    m_btnCloseId->setVisible(!ScreenIds::Close(protocol).frames.isEmpty());
    // Runs again so that each label takes the wording the new protocol gives its field.
    RetranslateUi();
}

void CWndScreenIDSet::RetranslateUi()
{
    CCommonDialog::RetranslateUi();
    TitleLabel()->setText(tr("Screen ID Setting"));
    for (Field f : {Field::Id1, Field::Id2, Field::Row, Field::Column})
        m_labels[static_cast<int>(f)]->setText(ScreenIds::FieldLabel(m_protocol, f));
    m_btnQuery->setText(tr("QueryID"));
    m_btnBuild->setText(tr("BuildID"));
    m_btnConfig->setText(tr("ConfigID"));
    m_btnCloseId->setText(tr("CloseID"));
    CloseButton()->setText(tr("Cancel"));
}

void CWndScreenIDSet::send(const ScreenIds::Result &r)
{
    // A failed result sends nothing, and its error is shown as a message.
    if (!r.ok()) {
        ShowLucencyMsg(r.error, this, 3);
        return;
    }
    // Frames go out in the result's order; when no sender is set, nothing is sent.
    for (const QByteArray &f : r.frames)
        if (m_send)
            m_send(f);
}

void CWndScreenIDSet::SlotQueryClk()
{
    // Query and Config take the wall size stored by Fill; Build and Close need only the protocol.
    send(ScreenIds::Query(m_protocol, m_rows, m_cols));
}

void CWndScreenIDSet::SlotBuildClk()
{
    send(ScreenIds::Build(m_protocol));
}

void CWndScreenIDSet::SlotSetIDClk()
{
    // The Inputs are Id1, Id2, Row and Column, in that order; hidden edits are read too and hold
    // nothing unless typed into after Fill.
    const ScreenIds::Inputs in {Edit(Field::Id1)->text(), Edit(Field::Id2)->text(), Edit(Field::Row)->text(),
                                Edit(Field::Column)->text()};
    send(ScreenIds::Config(m_protocol, in, m_rows, m_cols));
}

void CWndScreenIDSet::SlotCloseIDClk()
{
    send(ScreenIds::Close(m_protocol));
}

void CWndScreenIDSet::SlotCloseClk()
{
    // Hiding keeps the protocol, wall size and edits until the next Fill.
    hide();
}
