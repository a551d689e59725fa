/*
 * Builds the subtitle dialog: a text edit capped at ScreenFrames::kSubtitleMaxChars with a
 * used/max counter, and six radio rows whose choices send named commands from the
 * ScreenCommands::Subtitle() table. It also has Transfer and Sync buttons. limitText runs on every
 * text change and from RetranslateUi; it trims any overflow and refreshes the counter. Transfer
 * checks the text with SubtitleProblem, then sends each packet from SubtitlePackets through
 * sendRaw; Sync sends one fixed frame.
 */
#include "screens/ui/WndScreenText.h"

#include "screens/ScreenFrames.h"
#include "shell/ui/LucencyMsg.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>

CWndScreenText::CWndScreenText(QWidget *parent)
    : CScreenSettingDialog(parent), m_labContent(new QLabel(this)), m_edit(new QPlainTextEdit(this)),
      m_counter(new QLabel(this))
{
    // The setting rows' labels take this object name, so it must be set before addRow creates
    // them.
    setRowLabelName(QStringLiteral("LabScreenTextDlg"));
    m_labContent->setObjectName(QStringLiteral("LabCommon300"));
    m_edit->setObjectName(QStringLiteral("EdtScreenText"));
    m_edit->setFixedHeight(70);
    m_labContent->setBuddy(m_edit);
    m_counter->setObjectName(QStringLiteral("LabScreenTextDlg"));
    // Every change to the text, whether typed or pasted, passes through limitText.
    connect(m_edit, &QPlainTextEdit::textChanged, this, &CWndScreenText::limitText);

    const auto &t = ScreenCommands::Subtitle();
    auto *g = new QGridLayout;
    // Row 0 holds the caption across four columns with the counter in the fifth; row 1 holds the
    // edit across all five.
    g->addWidget(m_labContent, 0, 0, 1, 4);
    g->addWidget(m_counter, 0, 4);
    g->addWidget(m_edit, 1, 0, 1, 5);
    using K = RowKind;
    addRow(g, QT_TR_NOOP("Switch"), K::Radios,
           {{QT_TR_NOOP("On"), "switch-on"}, {QT_TR_NOOP("Off"), "switch-off"}}, t);
    addRow(g, QT_TR_NOOP("Size"), K::Radios,
           {{QT_TR_NOOP("Small"), "size-small"},
            {QT_TR_NOOP("Mid"), "size-mid"},
            {QT_TR_NOOP("Big"), "size-big"}},
           t);
    addRow(g, QT_TR_NOOP("Position"), K::Radios,
           {{QT_TR_NOOP("Up"), "position-up"}, {QT_TR_NOOP("Down"), "position-down"}}, t);
    addRow(g, QT_TR_NOOP("Color"), K::Radios,
           {{QT_TR_NOOP("White"), "colour-white"},
            {QT_TR_NOOP("Red"), "colour-red"},
            {QT_TR_NOOP("Green"), "colour-green"},
            {QT_TR_NOOP("Blue"), "colour-blue"}},
           t);
    addRow(g, QT_TR_NOOP("Transparent"), K::Radios,
           {{QT_TR_NOOP("Null"), "background-null"},
            {QT_TR_NOOP("Low"), "background-low"},
            {QT_TR_NOOP("Mid"), "background-mid"},
            {QT_TR_NOOP("High"), "background-high"}},
           t);
    addRow(g, QT_TR_NOOP("ShowMode"), K::Radios,
           {{QT_TR_NOOP("Static"), "mode-static"}, {QT_TR_NOOP("Rolling"), "mode-rolling"}}, t);
    // Null keys: these buttons call the slots, which send raw frames instead of a table command.
    addRow(g, QT_TR_NOOP("Text"), K::Buttons,
           {{QT_TR_NOOP("Transfer"), nullptr, [this] { SlotApplyClk(); }},
            {QT_TR_NOOP("Sync"), nullptr, [this] { SlotSyncClk(); }}},
           t);
    SetContent(g);
    RetranslateUi();
}

void CWndScreenText::RetranslateUi()
{
    CScreenSettingDialog::RetranslateUi();
    TitleLabel()->setText(tr("Subtitle Settings"));
    m_labContent->setText(tr("Content:(Max. 60 characters)"));
    // Refreshes the counter, whose text also shows the limit.
    limitText();
}

void CWndScreenText::limitText()
{
    const int max = ScreenFrames::kSubtitleMaxChars;
    QString text = m_edit->toPlainText();
    if (text.size() > max) {
        // Typing or pasting past the limit keeps the first 60 characters (never half of one);
        // nothing is dropped later, when the text is sent.
        QSignalBlocker block(m_edit);
        text = ScreenFrames::SubtitleFit(text);
        m_edit->setPlainText(text);
        // setPlainText leaves the cursor at the start, so it is moved to the end to let typing
        // continue after the kept text.
        m_edit->moveCursor(QTextCursor::End);
    }
    // For example, 12 characters against a limit of 60 read "12/60".
    m_counter->setText(QStringLiteral("%1/%2").arg(QString::number(text.size()), QString::number(max)));
}

void CWndScreenText::SlotApplyClk()
{
    // The text goes to every screen, without an address: no selection is needed.
    const QString text = m_edit->toPlainText();
    // A non-empty problem stops the transfer and is shown instead.
    if (const QString e = ScreenCommands::SubtitleProblem(text); !e.isEmpty()) {
        ShowLucencyMsg(e, this, 3);
        return;
    }
    for (const QByteArray &packet : ScreenFrames::SubtitlePackets(text))
        sendRaw(packet);
}

void CWndScreenText::SlotSyncClk()
{
    sendRaw(ScreenCommands::SubtitleSync());
}
