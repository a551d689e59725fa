/*
 * Item model over an owned tree of Node objects. Each Node owns its children through unique_ptr
 * and keeps a raw pointer to its parent, and a QModelIndex carries the Node pointer as its
 * internal pointer. An invisible top node stands for the invalid index. Structural changes reset
 * the whole model, while SetRemark and SetName only emit dataChanged for one row. Lookups by id
 * walk the tree depth first.
 */
#include "sources/ContactModel.h"

#include "sources/InputTypes.h"

#include <functional>

int CContactModel::Node::row() const
{
    if (!parent)
        return 0;
    // Linear search for this node among its siblings; a pointer not found there falls back to row
    // 0.
    for (size_t i = 0; i < parent->children.size(); ++i)
        if (parent->children[i].get() == this)
            return int(i);
    return 0;
}

CContactModel::CContactModel(QObject *parent) : QAbstractItemModel(parent), m_top(std::make_unique<Node>())
{
    SourceTree::RegisterMetaType();
}

CContactModel::~CContactModel() = default;

CContactModel::Node *CContactModel::nodeOf(const QModelIndex &index) const
{
    // The invalid index means the top node, so rowCount and index at the root level work on it.
    if (!index.isValid())
        return m_top.get();
    return static_cast<Node *>(index.internalPointer());
}

QModelIndex CContactModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return QModelIndex();
    Node *p = nodeOf(parent);
    if (!p || row >= int(p->children.size()))
        return QModelIndex();
    return createIndex(row, 0, p->children[size_t(row)].get());
}

QModelIndex CContactModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return QModelIndex();
    Node *n = nodeOf(child);
    // Children of the top node are top-level rows, whose parent is the invalid index, not an index
    // of the top node.
    if (!n || !n->parent || n->parent == m_top.get())
        return QModelIndex();
    return createIndex(n->parent->row(), 0, n->parent);
}

int CContactModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    Node *n = nodeOf(parent);
    return n ? int(n->children.size()) : 0;
}

int CContactModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant CContactModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // The delegate reads the whole record; RegisterMetaType in the constructor lets it travel in
    // the QVariant.
    if (role == Qt::DisplayRole)
        return QVariant::fromValue(nodeOf(index)->item);
    // An empty string is returned as the decoration; the icon name stays inside the record of the
    // display role.
    if (role == Qt::DecorationRole && index.column() == 0)
        return QString();
    if (role == Qt::AccessibleTextRole) {
        // Screen readers get the name with its count or note, as the row shows it.
        const CONTACT_ITEM_ST &r = nodeOf(index)->item;
        // Example: the root reads "Signal Source", a category with childCount 2 reads "HDMI (2)",
        // a leaf with remark "Desk" reads "DVI_3 (Desk)".
        if (r.isGroup)
            return r.level == 0 ? r.name
                                : QStringLiteral("%1 (%2)").arg(r.name, QString::number(r.childCount));
        return r.remark.isEmpty() ? r.name : QStringLiteral("%1 (%2)").arg(r.name, r.remark);
    }
    return QVariant();
}

void CContactModel::appendChild(Node *parent, const CONTACT_ITEM_ST &item)
{
    auto n = std::make_unique<Node>();
    n->item = item;
    n->parent = parent;
    parent->children.push_back(std::move(n));
}

void CContactModel::SetTopRows(const QList<CONTACT_ITEM_ST> &rows)
{
    // Whole reset because every child Node is destroyed; indexes held by views would otherwise
    // point at freed nodes.
    beginResetModel();
    m_top->children.clear();
    for (const CONTACT_ITEM_ST &r : rows)
        appendChild(m_top.get(), r);
    endResetModel();
}

void CContactModel::BuildProcessorDefault(const QString &rootName)
{
    SetTopRows({SourceTree::Root(rootName)});
}

void CContactModel::BuildMatrixDefault(const QString &rootName)
{
    beginResetModel();
    m_top->children.clear();
    CONTACT_ITEM_ST root = SourceTree::Root(rootName);
    root.childCount = 5;
    appendChild(m_top.get(), root);
    // The root was just appended to an emptied top node, so it is the first child.
    Node *r = m_top->children.front().get();
    const struct
    {
        const char *id;
        const char *name;
        const char *icon;
    } cats[] = {{"ID_HDMI", "HDMI", "InterfaceHDMI.png"},
                {"ID_DVI", "DVI", "InterfaceDVI.png"},
                {"ID_VGA", "VGA", "InterfaceVGA.png"}};
    for (const auto &c : cats) {
        CONTACT_ITEM_ST cat;
        cat.isGroup = true;
        cat.level = 1;
        cat.id = QLatin1String(c.id);
        cat.name = QLatin1String(c.name);
        cat.icon = QLatin1String(c.icon);
        cat.childCount = 0;
        appendChild(r, cat);
    }
    endResetModel();
}

CContactModel::Node *CContactModel::findNode(const QString &id, bool leavesOnly) const
{
    std::function<Node *(Node *)> walk = [&](Node *n) -> Node * {
        for (auto &c : n->children) {
            // Pre-order: a row is tested before its children, so a group matches ahead of a leaf
            // with the same id below it. With leavesOnly, a group with that id is passed over but
            // its children are still searched.
            if (c->item.id == id && (!leavesOnly || !c->item.isGroup))
                return c.get();
            if (Node *hit = walk(c.get()))
                return hit;
        }
        return nullptr;
    };
    return walk(m_top.get());
}

QModelIndex CContactModel::indexOfNode(const Node *n) const
{
    if (!n || n == m_top.get())
        return QModelIndex();
    return createIndex(n->row(), 0, const_cast<Node *>(n));
}

bool CContactModel::ReplaceChildren(const QString &groupId, const QList<CONTACT_ITEM_ST> &rows)
{
    Node *g = findNode(groupId, false);
    if (!g)
        return false;
    beginResetModel();
    g->children.clear();
    for (CONTACT_ITEM_ST r : rows) {
        // The given levels are overwritten: a child is always one deeper than its group, e.g. 2
        // under a category of level 1.
        r.level = g->item.level + 1;
        appendChild(g, r);
    }
    g->item.childCount = int(rows.size());
    endResetModel();
    return true;
}

bool CContactModel::RemoveChildren(const QString &groupId)
{
    Node *g = findNode(groupId, false);
    if (!g)
        return false;
    beginResetModel();
    g->children.clear();
    // The label shows the count: a kind switched off reads "(0)", not its old size.
    g->item.childCount = 0;
    endResetModel();
    return true;
}

bool CContactModel::AddProcessorCard(const ProcessorProtocol::InputCardRecord &card,
                                     const SourceTree::RemarkLookup &remark)
{
    Node *root = findNode(SourceTree::RootId(), false);
    // Counts the root's direct children: with 254 the two new leaves make 256 and are accepted,
    // with 255 they would make 257 and the card is refused whole.
    if (!root || int(root->children.size()) + 2 > kMaxLeaves)
        return false;
    beginResetModel();
    for (CONTACT_ITEM_ST leaf : SourceTree::CardLeaves(card, remark)) {
        leaf.level = root->item.level + 1;
        appendChild(root, leaf);
    }
    endResetModel();
    return true;
}

bool CContactModel::SetRemark(const QString &id, const QString &text)
{
    // Only leaves carry remarks, so a group sharing the id is skipped.
    Node *n = findNode(id, true);
    if (!n)
        return false;
    n->item.remark = text;
    const QModelIndex i = indexOfNode(n);
    emit dataChanged(i, i);
    return true;
}

bool CContactModel::SetName(const QString &id, const QString &text)
{
    Node *n = findNode(id, false);
    if (!n)
        return false;
    n->item.name = text;
    const QModelIndex i = indexOfNode(n);
    emit dataChanged(i, i);
    return true;
}

std::optional<CONTACT_ITEM_ST> CContactModel::Find(const QString &id) const
{
    if (Node *n = findNode(id, false))
        return n->item;
    return std::nullopt;
}

std::optional<CONTACT_ITEM_ST> CContactModel::FindByPort(const QString &pid) const
{
    // Scans the leaf copies in the order of Leaves, so the first card added for a port wins.
    for (const CONTACT_ITEM_ST &leaf : Leaves())
        if (leaf.portId == pid)
            return leaf;
    return std::nullopt;
}

QModelIndex CContactModel::IndexOf(const QString &id) const
{
    return indexOfNode(findNode(id, false));
}

CONTACT_ITEM_ST CContactModel::Record(const QModelIndex &index) const
{
    // The invalid index would map to the hidden top node, so a default record is returned instead.
    if (!index.isValid())
        return CONTACT_ITEM_ST();
    return nodeOf(index)->item;
}

QList<CONTACT_ITEM_ST> CContactModel::Leaves() const
{
    QList<CONTACT_ITEM_ST> out;
    std::function<void(Node *)> walk = [&](Node *n) {
        for (auto &c : n->children) {
            if (!c->item.isGroup)
                out.append(c->item);
            // Groups are descended into as well, so leaves below categories are found at any
            // depth.
            walk(c.get());
        }
    };
    walk(m_top.get());
    return out;
}
