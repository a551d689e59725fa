/*
 * Edits the output port map as a scrolling list of CPortItem rows. Rebuild() discards the rows and
 * makes one per stored mapping, while the add button and each row's delete signal grow and shrink
 * m_items and the layout together. Confirm checks every field before it replaces the stored map in
 * CLocalConfig. The content widget is sized by hand from the row count, so each change to m_items
 * is followed by updateContentHeight().
 */
#include "protocols/ui/WndPortMapping.h"

#include "config/LocalConfig.h"
#include "protocols/ui/PortItem.h"
#include "shell/ui/LucencyMsg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

CWndPortMapping::CWndPortMapping(QWidget *parent)
    : CCommonDialog(parent), m_btnAdd(new QPushButton(this)), m_scroll(new QScrollArea(this)),
      m_content(new QWidget), m_rows(new QVBoxLayout(m_content))
{
    m_btnAdd->setObjectName(QStringLiteral("LoginBtn"));
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_rows->setAlignment(Qt::AlignTop);
    m_content->setObjectName(QStringLiteral("PortMappingContent"));
    m_scroll->setWidget(m_content);
    // The scroll area does not resize the content; updateContentHeight() sets its size, so rows
    // keep kRowHeight and the list scrolls once they outgrow the viewport.
    m_scroll->setWidgetResizable(false);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFrameShape(QFrame::NoFrame);

    auto *box = new QVBoxLayout;
    box->addWidget(m_scroll, 1);
    auto *row = new QHBoxLayout;
    row->addWidget(m_btnAdd);
    row->addStretch(1);
    box->addLayout(row);
    SetContent(box);

    connect(m_btnAdd, &QPushButton::clicked, this, &CWndPortMapping::SlotAddClk);
    RetranslateUi();
    resize(440, 420);
    updateContentHeight();
}

void CWndPortMapping::RetranslateUi()
{
    CCommonDialog::RetranslateUi();
    // These texts exist in Chinese only.
    TitleLabel()->setText(tr("Output port mapping"));
    m_btnAdd->setText(tr("Add mapping"));
    ConfirmButton()->setText(tr("OK"));
    CloseButton()->setText(tr("Close"));
}

void CWndPortMapping::updateContentHeight()
{
    // Width is the viewport's but at least 360; height is the row count times kRowHeight, so 3
    // rows give 3 × kRowHeight and no rows give a zero-height content.
    m_content->setFixedSize(qMax(360, m_scroll->viewport()->width()),
                            CPortItem::kRowHeight * int(m_items.size()));
}

CPortItem *CWndPortMapping::addRow()
{
    auto *item = new CPortItem(m_content);
    connect(item, &CPortItem::SigDel, this, &CWndPortMapping::SlotItemDelClk);
    m_rows->addWidget(item);
    m_items.append(item);
    updateContentHeight();
    return item;
}

void CWndPortMapping::Rebuild()
{
    // Old rows are deleted at once and the list is emptied before the stored map is read, so a
    // rebuild never shows a row twice.
    for (CPortItem *item : std::as_const(m_items)) {
        m_rows->removeWidget(item);
        delete item;
    }
    m_items.clear();
    const QMap<int, int> map = CLocalConfig::Instance()->GetAllPortMappings();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // A stored value of -1 gets no row.
        if (it.value() == -1)
            continue;
        addRow()->SetData(it.key(), it.value());
    }
    updateContentHeight();
}

void CWndPortMapping::SlotAddClk()
{
    // At kMaxRows the button does nothing.
    if (m_items.size() >= kMaxRows)
        return;
    addRow();
}

void CWndPortMapping::SlotItemDelClk(QWidget *pItem)
{
    auto *item = qobject_cast<CPortItem *>(pItem);
    const int index = m_items.indexOf(item);
    // A sender not in m_items, such as a row an earlier click already removed, is ignored.
    if (index < 0)
        return;
    m_rows->removeWidget(item);
    m_items.removeAt(index);
    updateContentHeight();
    // The row's own button is still in its click handler; it goes once that returns.
    item->hide();
    item->deleteLater();
}

void CWndPortMapping::SlotConfirmClk()
{
    // A field that is not a port number refuses the whole table: nothing is stored.
    for (int i = 0; i < m_items.size(); ++i) {
        for (const QLineEdit *edit : {m_items[i]->KeyEdit(), m_items[i]->ValueEdit()}) {
            if (CPortItem::ReadField(edit->text()) == CPortItem::kNotANumber) {
                ShowLucencyMsg(tr("Row %1: \"%2\" is not a port number")
                                   .arg(QString::number(i + 1), edit->text().trimmed()),
                               this, 3);
                return;
            }
        }
    }
    // Once every field has passed, the dialog hides and the stored map is cleared and refilled;
    // with no rows it is left empty.
    hide();
    CLocalConfig *cfg = CLocalConfig::Instance();
    cfg->ClearPortMappings();
    // Rows are written bottom-up: with row 1 mapping 3 to 5 and row 2 mapping 3 to 7, 3→7 is set
    // first and then overwritten by 3→5. A row whose Key() or Value() is -1 is left out.
    for (int i = int(m_items.size()) - 1; i >= 0; --i) {
        const int key = m_items[i]->Key();
        const int value = m_items[i]->Value();
        if (key != -1 && value != -1)
            cfg->SetPortMapping(key, value);
    }
}

void CWndPortMapping::SlotCloseClk()
{
    hide();
}
