#pragma once

#include <QItemDelegate>
#include <QPixmap>

// Paints a source-tree row from its CONTACT_ITEM_ST: its own indentation, icon, name and note.
class CTreeItemDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    // processorTree: leaves are drawn grey and categories without their count.
    explicit CTreeItemDelegate(bool processorTree, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    static constexpr int kRowHeight = 32;
    // Each level moves a row this far right of its group.
    static constexpr int kLevelIndent = 20;
    // Left edge of the expand arrow of a group, or of the icon of a source, at that level.
    static int MarkLeft(int level) { return 4 + kLevelIndent * level; }
    // Left edge of the row's text: after the arrow (16) or the icon (32).
    static int TextLeft(int level, bool group) { return MarkLeft(level) + (group ? 22 : 38); }
    // The text a row shows (without icon), as painted.
    QString RowText(const QModelIndex &index) const;

private:
    bool m_processorTree;
    QPixmap m_expand;
    QPixmap m_collapse;
    QPixmap m_noChild;
};
