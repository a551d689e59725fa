#pragma once

#include "shell/ui/JZMoveWnd.h"
#include "wall/WallModel.h"

class QAction;
class QMenu;
class QPushButton;

// One processor window on the wall canvas. It shows its record and turns every operator action
// into a signal carrying its WndId(); the canvas decides what, if anything, goes to the processor.
class CMixItem : public CJZMoveWnd
{
    Q_OBJECT
public:
    explicit CMixItem(QWidget *parent = nullptr);

    // The canvas owns the records; an item shows the last one it was given.
    void SetRecord(const Wall::WindowRecord &record);
    const Wall::WindowRecord &Record() const { return m_rec; }
    int WindowNumber() const { return m_rec.number; }
    // The card reports no signal on this window's port: the tile says so.
    void SetNoSignal(bool noSignal);
    bool HasNoSignal() const { return m_noSignal; }
    bool IsRestoreVisible() const;
    void SetRestoreVisible(bool visible);

    // The text drawn in the window body: remark line, number, wall position and size.
    static QString InfoText(const Wall::WindowRecord &record);
    // The context menu as it is offered, for tests and accessibility; rebuilt on every request.
    QMenu *Menu() const { return m_menu; }
    void FillMenu();

signals:
    void SigClose(WId hWndID);
    void SigClearAll(WId hWndID);
    void SigRestore(WId hWndID);
    void SigTile(WId hWndID);
    void SigFull(WId hWndID);
    void SigFrame(WId hWndID);
    void SigSwitch(WId hWndID);

public slots:
    void SlotMenuClick(QAction *action);
    void SlotBtnTitlClicked();
    void SlotBtnCloseClicked();
    void SlotBtnRestoreClicked();
    void SlotItemResize(WId hWndID);

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();
    void updateAccessibleText();

    Wall::WindowRecord m_rec;
    QMenu *m_menu;
    QPushButton *m_btnRestore;
    QPushButton *m_btnTitl;
    QPushButton *m_btnClose;
    bool m_noSignal = false;
};
