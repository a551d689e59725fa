#include "sources/ui/TreeItemDelegate.h"

#include "shell/ui/SkinManager.h"
#include "sources/ContactItem.h"

#include <QPainter>

CTreeItemDelegate::CTreeItemDelegate(bool processorTree, QObject *parent)
    : QItemDelegate(parent), m_processorTree(processorTree)
{
    CSkinManager *skin = CSkinManager::Instance();
    m_expand = skin->pixmap(QStringLiteral("expand.png"));
    m_collapse = skin->pixmap(QStringLiteral("collapse.png"));
    m_noChild = skin->pixmap(QStringLiteral("nochild.png"));
}

QSize CTreeItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QSize(QItemDelegate::sizeHint(option, index).width(), kRowHeight);
}

QString CTreeItemDelegate::RowText(const QModelIndex &index) const
{
    const CONTACT_ITEM_ST r = index.data(Qt::DisplayRole).value<CONTACT_ITEM_ST>();
    if (r.isGroup) {
        if (m_processorTree || r.level == 0)
            return r.name;
        return QStringLiteral("%1 (%2)").arg(r.name, QString::number(r.childCount));
    }
    return r.remark.isEmpty() ? r.name : QStringLiteral("%1 (%2)").arg(r.name, r.remark);
}

void CTreeItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    const CONTACT_ITEM_ST r = index.data(Qt::DisplayRole).value<CONTACT_ITEM_ST>();
    const QRect rc = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const int indent = 25 * r.level;
    painter->save();
    if (r.isGroup)
        painter->fillRect(QRect(rc.x() + 3, rc.y() + 3, rc.width() - 6, rc.height() - 3),
                          QColor(selected ? QStringLiteral("#D3D3D3") : QStringLiteral("#FFFFFF")));

    QColor text(QStringLiteral("#000000"));
    if (selected)
        text = QColor(QStringLiteral("#FF00FF"));
    else if (m_processorTree && !r.isGroup && r.childCount == 0)
        text = QColor(QStringLiteral("#707070"));
    painter->setPen(text);

    QFont font(QStringLiteral("Microsoft Yahei"));
    if (r.isGroup) {
        font.setPointSize(10);
        font.setPixelSize(13);
        painter->setFont(font);
        painter->drawText(QPoint(rc.x() + 50 + indent, rc.y() + 22), RowText(index));
    } else {
        font.setPointSize(9);
        font.setPixelSize(12);
        painter->setFont(font);
        painter->drawText(QPoint(rc.x() + 50 + indent, rc.y() + 20), RowText(index));
        const QString icon = r.signal == 0 ? QStringLiteral("InterfaceNoSignal.png") : r.icon;
        const QPixmap pm = CSkinManager::Instance()->pixmap(icon);
        if (!pm.isNull())
            painter->drawPixmap(QPoint(rc.x() + 15 + indent, rc.y()), pm);
    }
    painter->restore();
}
