/*
 * Paints each source-tree row itself: indentation from the row's level, then an expand mark or a
 * source icon, then the text from RowText. The three mark pictures are loaded once from the skin
 * in the constructor. Source icons are looked up on each paint. Every position comes from MarkLeft
 * and TextLeft, which is why the view must add no indentation of its own.
 */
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
    // The width comes from the base delegate, but every row is exactly kRowHeight (32) tall,
    // matching the view's uniform row heights.
    return QSize(QItemDelegate::sizeHint(option, index).width(), kRowHeight);
}

QString CTreeItemDelegate::RowText(const QModelIndex &index) const
{
    const CONTACT_ITEM_ST r = index.data(Qt::DisplayRole).value<CONTACT_ITEM_ST>();
    if (r.isGroup) {
        // Groups in the processor tree, and the root in either tree, show their bare name. Other
        // groups add a count, so "HDMI" with 3 children reads "HDMI (3)".
        if (m_processorTree || r.level == 0)
            return r.name;
        return QStringLiteral("%1 (%2)").arg(r.name, QString::number(r.childCount));
    }
    // A leaf "VGA1" with the note "Lobby" reads "VGA1 (Lobby)"; with no note it reads just "VGA1".
    return r.remark.isEmpty() ? r.name : QStringLiteral("%1 (%2)").arg(r.name, r.remark);
}

void CTreeItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    const CONTACT_ITEM_ST r = index.data(Qt::DisplayRole).value<CONTACT_ITEM_ST>();
    const QRect rc = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    // A negative level clamps to 0, so a row never starts left of its rectangle.
    const int level = qMax(0, int(r.level));
    painter->save();
    if (selected)
        painter->fillRect(rc.adjusted(0, 1, 0, -1), QColor(QStringLiteral("#D4ECF4")));

    QColor text(QStringLiteral("#26323E"));
    if (selected)
        text = QColor(QStringLiteral("#1C86A7"));
    else if (m_processorTree && !r.isGroup && r.childCount == 0)
        text = QColor(QStringLiteral("#707070"));
    painter->setPen(text);

    QFont font(QStringLiteral("Microsoft Yahei"));
    // At level 2 the mark starts at 4 + 2×20 = 44, and the text at 66 for a group or 82 for a
    // source.
    const int markLeft = rc.x() + MarkLeft(level);
    const QRect textRect(rc.x() + TextLeft(level, r.isGroup), rc.y(), rc.width(), rc.height());
    if (r.isGroup) {
        // Down when open, right when closed; a dot for a group with nothing in it.
        const bool hasChildren = index.model()->hasChildren(index);
        const bool open = option.state & QStyle::State_Open;
        const QPixmap &mark = !hasChildren ? m_noChild : open ? m_expand : m_collapse;
        if (!mark.isNull())
            painter->drawPixmap(QPoint(markLeft, rc.y() + (rc.height() - 16) / 2), mark);
        font.setPixelSize(13);
        // Only root-level group names are bold.
        font.setBold(level == 0);
        painter->setFont(font);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, RowText(index));
    } else {
        // A source without signal shows the no-signal picture instead of its own icon.
        const QString icon = r.signal == 0 ? QStringLiteral("InterfaceNoSignal.png") : r.icon;
        const QPixmap pm = CSkinManager::Instance()->pixmap(icon);
        if (!pm.isNull())
            painter->drawPixmap(QRect(markLeft, rc.y(), 32, 32), pm);
        font.setPixelSize(12);
        painter->setFont(font);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, RowText(index));
    }
    painter->restore();
}
