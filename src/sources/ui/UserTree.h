#pragma once

#include "link/ProcessorProtocol.h"
#include "sources/ContactItem.h"

#include <QPoint>
#include <QTreeView>

#include <optional>

class CContactModel;
class CTreeItemDelegate;
class QMenu;
class QMimeData;

// The signal-source tree the operator drags onto the wall. In processor mode it lists the ports
// of the processor's input cards ("ID_SIGNAL_<port>"); in the control system the matrix inputs.
//
// For the main window: BuildDefaultTree(), AddCard() per "<readcard" reply, ClearCards() before
// "<readcard>", FindSource(pid) for "<win_sync", SetRemark() after the note dialog, Sources()
// for the signal switch, SetMenuEnabled() with the link state, SetEdidAllowed() with the
// maintenance flag.
class CUserTree : public QTreeView
{
    Q_OBJECT
public:
    enum Kind { MatrixTree = 0, ProcessorTree = 1 };
    explicit CUserTree(Kind kind, QWidget *parent = nullptr);

    Kind TreeKind() const { return m_kind; }
    CContactModel *Model() const { return m_model; }

    // Root alone (processor) or root with HDMI, DVI, VGA (matrix); the root is named in the
    // current language.
    void BuildDefaultTree();
    // Appends the card's two ports under the root, notes read from the settings; expands it.
    bool AddCard(const ProcessorProtocol::InputCardRecord &card);
    // Everything below the root goes (the refresh before "<readcard>").
    void ClearCards();
    bool ReplaceChildren(const QString &groupId, const QList<CONTACT_ITEM_ST> &rows);
    bool RemoveChildren(const QString &groupId);
    bool SetRemark(const QString &id, const QString &text);
    bool SetName(const QString &id, const QString &text);
    void Expand(const QString &id);
    void Select(const QString &id);
    std::optional<CONTACT_ITEM_ST> Find(const QString &id) const;
    // The processor input of that port ("ID_SIGNAL_<pid>").
    std::optional<CONTACT_ITEM_ST> FindSource(const QString &pid) const;
    QList<CONTACT_ITEM_ST> Sources() const;

    // The drag data of a leaf, exactly as a drag from the tree carries it; null for a group.
    QMimeData *MimeDataFor(const QString &id) const;

    // The context menu opens only while the device link is up.
    void SetMenuEnabled(bool enabled) { m_menuEnabled = enabled; }
    void SetEdidAllowed(bool allowed) { m_edidAllowed = allowed; }
    bool IsEdidAllowed() const { return m_edidAllowed; }
    // The folder the EDID submenus list; empty (the default) means the data folder's "EDID".
    void SetEdidFolder(const QString &folder) { m_edidFolder = folder; }
    void SetUnit(int unit) { m_unit = unit; }
    // Fills the context menu for a row (invalid index: outside every row); empty when closed.
    QMenu *FillMenu(const QModelIndex &index);
    QMenu *Menu() const { return m_menu; }
    // The three EDID submenus: "Replace the EDID", "Replace all EDID", "Delete the EDID".
    QMenu *EdidMenu() const { return m_menuEdid; }
    QMenu *AllEdidMenu() const { return m_menuAllEdid; }
    QMenu *DeleteEdidMenu() const { return m_menuDelEdid; }

signals:
    void SigDepartClicked(QString strGroupID, int enUt);
    void SigConfigMainScreen(QString strUri);
    void SigConfigLeftScreen(QString strUri);
    void SigConfigRightScreen(QString strUri);
    void SigConfigRemark(QString strUri);
    void SigConfigSingleMainScreen(QString strUri);
    void SigDeleteEDID(QString strEDID);
    void SigUploadEDID(QString strPID);
    void SigRefreshList();
    void SigReplaceAllEDID();
    void SigRestoreAllEDID();
    void SigReplaceEDID(QString strPort, QString strFile);
    void SigRestoreEDID(QString strCID, QString strPID);

public slots:
    void SlotMenuClick(QAction *action);
    void SlotMenuEDIDClick(QAction *action);
    void SlotMenuAllEDIDClick(QAction *action);
    void SlotMenuDelEDIDClick(QAction *action);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString rootName() const;
    void fillEdidMenus();
    QString accessibleTreeName() const;

    Kind m_kind;
    CContactModel *m_model;
    CTreeItemDelegate *m_delegate;
    QMenu *m_menu;
    QMenu *m_menuEdid;
    QMenu *m_menuAllEdid;
    QMenu *m_menuDelEdid;
    QString m_edidFolder;
    std::optional<CONTACT_ITEM_ST> m_pressed;
    CONTACT_ITEM_ST m_menuRow;
    QPoint m_pressPos;
    bool m_menuEnabled = false;
    bool m_edidAllowed = false;
    int m_unit = -1;
};
