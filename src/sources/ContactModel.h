#pragma once

#include "sources/ContactItem.h"

#include <QAbstractItemModel>

#include <memory>
#include <optional>
#include <vector>

// The node tree behind a signal-source view. One column; the display role of a row is its whole
// CONTACT_ITEM_ST. Rows are found by their id, depth first in row order, first match wins.
class CContactModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit CContactModel(QObject *parent = nullptr);
    ~CContactModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Empties the model and puts the given rows at the top level.
    void SetTopRows(const QList<CONTACT_ITEM_ST> &rows);
    // The processor tree's default: the root alone.
    void BuildProcessorDefault(const QString &rootName);
    // The matrix tree's default: the root with the categories HDMI, DVI, VGA.
    void BuildMatrixDefault(const QString &rootName);

    // Replaces the children of a group (levels follow the group); false when no such row.
    bool ReplaceChildren(const QString &groupId, const QList<CONTACT_ITEM_ST> &rows);
    bool RemoveChildren(const QString &groupId);
    // A device that keeps answering "<readcard" must not grow the tree without end.
    static constexpr int kMaxLeaves = 256;

    // Appends the two leaves of a card under the root; false when there is no root or the
    // tree already holds kMaxLeaves leaves.
    bool AddProcessorCard(const ProcessorProtocol::InputCardRecord &card,
                          const SourceTree::RemarkLookup &remark);
    // Remark of the first leaf with that id; false when none.
    bool SetRemark(const QString &id, const QString &text);
    // Shown name of the first row (leaf or group) with that id.
    bool SetName(const QString &id, const QString &text);

    std::optional<CONTACT_ITEM_ST> Find(const QString &id) const;
    // The first leaf whose port id is pid.
    std::optional<CONTACT_ITEM_ST> FindByPort(const QString &pid) const;
    QModelIndex IndexOf(const QString &id) const;
    CONTACT_ITEM_ST Record(const QModelIndex &index) const;
    // Every leaf, depth first in row order.
    QList<CONTACT_ITEM_ST> Leaves() const;

private:
    struct Node
    {
        CONTACT_ITEM_ST item;
        Node *parent = nullptr;
        std::vector<std::unique_ptr<Node>> children;
        int row() const;
    };

    Node *nodeOf(const QModelIndex &index) const;
    Node *findNode(const QString &id, bool leavesOnly) const;
    QModelIndex indexOfNode(const Node *n) const;
    void appendChild(Node *parent, const CONTACT_ITEM_ST &item);

    std::unique_ptr<Node> m_top;
};
