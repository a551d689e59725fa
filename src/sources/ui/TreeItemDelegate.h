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
    // The text a row shows (without icon), as painted.
    QString RowText(const QModelIndex &index) const;

private:
    bool m_processorTree;
    QPixmap m_expand;
    QPixmap m_collapse;
    QPixmap m_noChild;
};
