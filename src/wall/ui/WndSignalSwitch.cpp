/*
 * Offers one window the processor inputs it can switch to and records the one picked. SetData
 * deletes the previous radio buttons and adds one for each source whose port is a number and is
 * not the window's current port, labelled with the input's display name plus its remark in
 * brackets when there is one. Each button keeps its port as an int property; confirm turns the
 * checked one back into text as the chosen port and emits SigConfirm, and cancel only hides.
 */
#include "wall/ui/WndSignalSwitch.h"

#include "config/LocalConfig.h"
#include "sources/InputTypes.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CWndSignalSwitch::CWndSignalSwitch(QWidget *parent)
    : CCommonDialog(parent), m_list(new QVBoxLayout), m_group(new QButtonGroup(this))
{
    // Exclusive, so at most one input is checked when confirm reads the group.
    m_group->setExclusive(true);
    SetContent(m_list);
    RetranslateUi();
    // Wide enough for a source name with its note; the list adds a row per source.
    resize(360, 240);
}

void CWndSignalSwitch::RetranslateUi()
{
    CCommonDialog::RetranslateUi();
    TitleLabel()->setText(tr("Signal switching"));
    CloseButton()->setText(tr("Cancel"));
    ConfirmButton()->setText(tr("Confirm"));
}

void CWndSignalSwitch::SetData(int windowNumber, const QString &currentPid,
                               const QList<CONTACT_ITEM_ST> &sources)
{
    m_window = QString::number(windowNumber);
    m_currentPid = currentPid;
    m_chosenPid.clear();
    // Buttons leave the group before they are deleted, so SetData can be called again for another
    // window without the group keeping old buttons.
    for (QRadioButton *r : std::as_const(m_radios)) {
        m_group->removeButton(r);
        delete r;
    }
    m_radios.clear();
    const CLocalConfig *cfg = CLocalConfig::Instance();
    for (const CONTACT_ITEM_ST &s : sources) {
        bool ok = false;
        const int pid = s.portId.toInt(&ok);
        // A port that is no number cannot be named in "<switch>"; the current one is not offered.
        if (!ok || s.portId == currentPid)
            continue;
        QString text = InputTypes::DisplayName(s.inputType, s.portId);
        // The remark key is the root id and the port joined by an underscore, e.g. "<root>_3" for
        // port "3".
        const QString remark = cfg->GetRemark(QStringLiteral("%1_%2").arg(SourceTree::RootId(), s.portId));
        if (!remark.isEmpty())
            text += QStringLiteral(" (%1)").arg(remark);
        auto *radio = new QRadioButton(text, this);
        radio->setObjectName(QStringLiteral("RadioSignalSwitch"));
        radio->setProperty("pid", pid);
        m_group->addButton(radio);
        m_list->addWidget(radio);
        m_radios.append(radio);
    }
}

void CWndSignalSwitch::SlotConfirmClk()
{
    QAbstractButton *checked = m_group->checkedButton();
    // The port goes through an int, so a source with port "007" is chosen as "7"; with nothing
    // checked the chosen port is empty, and SigConfirm is still emitted.
    m_chosenPid = checked ? QString::number(checked->property("pid").toInt()) : QString();
    emit SigConfirm();
    hide();
}

void CWndSignalSwitch::SlotCloseClk()
{
    hide();
}
