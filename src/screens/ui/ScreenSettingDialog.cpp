/*
 * Builds rows of labelled buttons whose clicks each become one frame for the grid selection, sent
 * through the sink the owner installs. addRow looks each named setting up in the command table
 * once and binds its command and value into the click handler. Control and RetranslateUi find
 * buttons again by the English source texts kept in m_rows.
 */
#include "screens/ui/ScreenSettingDialog.h"

#include "shell/ui/LucencyMsg.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

CScreenSettingDialog::CScreenSettingDialog(QWidget *parent) : CCommonDialog(parent)
{
    // Every control sends at once; there is nothing to confirm.
    ConfirmButton()->hide();
}

void CScreenSettingDialog::addRow(QGridLayout *grid, const char *label, RowKind kind,
                                  const QList<Choice> &choices, const QList<ScreenCommands::Setting> &table)
{
    const int r = grid->rowCount();
    Row row {label, new QLabel(this), {}};
    // The label takes the object name current at this call, so setRowLabelName must come before
    // the rows it should style.
    row.labelWidget->setObjectName(m_rowLabelName);
    grid->addWidget(row.labelWidget, r, 0);
    QButtonGroup *group = nullptr;
    if (kind == RowKind::Radios) {
        group = new QButtonGroup(this);
        group->setExclusive(true);
    }
    int column = 1;
    for (int i = 0; i < choices.size(); ++i) {
        const Choice &c = choices.at(i);
        QAbstractButton *b = nullptr;
        if (kind == RowKind::Radios) {
            b = new QRadioButton(this);
            b->setObjectName(QStringLiteral("RadioAdvance"));
            group->addButton(b);
        } else {
            b = new QPushButton(this);
            if (kind == RowKind::MinusPlus)
                b->setObjectName(i == 0 ? QStringLiteral("BtnMinus") : QStringLiteral("BtnPlus"));
            else
                b->setObjectName(QStringLiteral("LoginBtn"));
        }
        grid->addWidget(b, r, column++);
        // A custom action wins over a setting name; with neither, the button does nothing when
        // clicked.
        std::function<void()> act = c.custom;
        if (!act && c.setting) {
            const auto s = ScreenCommands::Find(table, QLatin1String(c.setting));
            // Every setting name must exist in the table passed in; the lookup runs once here, not
            // on each click.
            Q_ASSERT(s);
            const unsigned char command = s->command, value = s->value;
            act = [this, command, value] { sendSetting(command, value); };
        }
        if (kind == RowKind::Radios)
            connect(b, &QAbstractButton::clicked, this, [act](bool checked) {
                if (checked && act)
                    act();
            });
        else
            connect(b, &QAbstractButton::clicked, this, [act] {
                if (act)
                    act();
            });
        // The untranslated source texts are stored so Control and RetranslateUi can find the
        // button again in any language.
        row.controls.append({c.text, b});
    }
    m_rows.append(row);
}

QAbstractButton *CScreenSettingDialog::Control(const QString &rowText, const QString &choiceText) const
{
    for (const Row &r : m_rows) {
        if (rowText != QLatin1String(r.label))
            continue;
        for (const auto &c : r.controls)
            if (choiceText == QLatin1String(c.first))
                return c.second;
    }
    return nullptr;
}

void CScreenSettingDialog::RetranslateUi()
{
    CCommonDialog::RetranslateUi();
    // Translating in the runtime class's context lets each subclass's QT_TR_NOOP texts resolve,
    // e.g. the advanced rows under CWndAdvanceSet.
    const char *context = metaObject()->className();
    for (const Row &r : std::as_const(m_rows)) {
        r.labelWidget->setText(QCoreApplication::translate(context, r.label));
        for (const auto &c : r.controls) {
            c.second->setText(QCoreApplication::translate(context, c.first));
            // Screen readers get label and choice together, e.g. "LVDS Bit 8Bit" in English.
            c.second->setAccessibleName(QStringLiteral("%1 %2").arg(r.labelWidget->text(), c.second->text()));
        }
    }
    CloseButton()->setText(tr("Cancel"));
}

std::optional<ScreenCommands::Selection> CScreenSettingDialog::selectionOrToast()
{
    // A sink without a selection function counts as nothing selected.
    const auto s = m_sink.selection ? m_sink.selection() : std::nullopt;
    if (!s)
        ShowLucencyMsg(tr("Please select the screen you want to configure"), this, 2);
    return s;
}

bool CScreenSettingDialog::sendSetting(unsigned char command, unsigned char value)
{
    const auto s = selectionOrToast();
    if (!s)
        return false;
    const auto frame = ScreenCommands::SettingFrame(*s, command, value);
    // When SettingFrame gives no frame for this selection, the out-of-reach message is shown and
    // nothing is sent.
    if (!frame) {
        ShowLucencyMsg(ScreenCommands::OutOfReachMessage(), this, 3);
        return false;
    }
    sendRaw(*frame);
    return true;
}

void CScreenSettingDialog::sendRaw(const QByteArray &frame)
{
    // Frames and pauses are dropped silently when the sink lacks the function.
    if (m_sink.raw)
        m_sink.raw(frame);
}

void CScreenSettingDialog::sendPause(int ms)
{
    if (m_sink.pause)
        m_sink.pause(ms);
}

void CScreenSettingDialog::SlotCloseClk()
{
    // SigClose lets the controller take the main grid out of its configure mode.
    hide();
    emit SigClose();
}
