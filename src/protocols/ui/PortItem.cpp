/*
 * A single row widget for one port pair, a matrix output port and the port it is mapped to, with a
 * delete button. SetData fills both edits from numbers, and Key and Value read them back through
 * ReadField. A click on the delete button is passed on as SigDel carrying the row itself, so the
 * owner can find and remove that row.
 */
#include "protocols/ui/PortItem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CPortItem::CPortItem(QWidget *parent)
    : QWidget(parent), m_label(new QLabel(tr("Port mapping:"), this)), m_edtKey(new QLineEdit(this)),
      m_edtValue(new QLineEdit(this)), m_btnDel(new QPushButton(this))
{
    m_edtKey->setObjectName(QStringLiteral("EdtCommon"));
    m_edtValue->setObjectName(QStringLiteral("EdtCommon"));
    m_edtKey->setPlaceholderText(tr("Matrix output port"));
    m_edtValue->setPlaceholderText(tr("Mapped to port"));
    m_edtKey->setAccessibleName(tr("Matrix output port"));
    m_edtValue->setAccessibleName(tr("Mapped to port"));
    // Port numbers are short; the bound keeps a pasted novel out of the settings file.
    m_edtKey->setMaxLength(9);
    m_edtValue->setMaxLength(9);
    m_label->setBuddy(m_edtKey);
    m_btnDel->setObjectName(QStringLiteral("BtnComDel"));
    m_btnDel->setAccessibleName(tr("Delete"));
    m_btnDel->setFixedSize(24, 24);
    setFixedHeight(kRowHeight);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(m_label);
    row->addWidget(m_edtKey, 1);
    row->addWidget(m_edtValue, 1);
    row->addWidget(m_btnDel);
    connect(m_btnDel, &QPushButton::clicked, this, &CPortItem::SlotDelClk);
}

void CPortItem::SetData(int key, int value)
{
    m_edtKey->setText(QString::number(key));
    m_edtValue->setText(QString::number(value));
}

// Example: " 12 " trims to "12" and gives 12, while "" gives -1. "-5" and "abc" give kNotANumber,
// because only values from -1 up are accepted. A typed "-1" therefore reads the same as an empty
// field.
int CPortItem::ReadField(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return -1;
    bool ok = false;
    const int v = t.toInt(&ok, 10);
    // Reading junk as 0 would map a screen to port 0, which many matrices take as "all".
    return ok && v >= -1 ? v : kNotANumber;
}

int CPortItem::Key() const
{
    return ReadField(m_edtKey->text());
}

int CPortItem::Value() const
{
    return ReadField(m_edtValue->text());
}

void CPortItem::SlotDelClk()
{
    emit SigDel(this);
}
