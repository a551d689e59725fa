#pragma once

#include "shell/ui/CommonDialog.h"

#include <QList>

class CPortItem;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The output port map: one CPortItem per mapping. Rebuild() shows the stored map; confirm
// replaces the whole stored map by the rows, read from the bottom up so that of two rows with
// the same key the upper one is stored last and wins.
class CWndPortMapping : public CCommonDialog
{
    Q_OBJECT
public:
    explicit CWndPortMapping(QWidget *parent = nullptr);

    void Rebuild();
    QList<CPortItem *> Items() const { return m_items; }
    QPushButton *AddButton() const { return m_btnAdd; }
    QWidget *Content() const { return m_content; }

    // Rows a user can add; far more than any matrix has outputs.
    static constexpr int kMaxRows = 512;

public slots:
    void SlotCloseClk() override;
    void SlotConfirmClk() override;
    void SlotAddClk();
    void SlotItemDelClk(QWidget *pItem);

protected:
    void RetranslateUi() override;

private:
    CPortItem *addRow();
    void updateContentHeight();

    QPushButton *m_btnAdd;
    QScrollArea *m_scroll;
    QWidget *m_content;
    QVBoxLayout *m_rows;
    QList<CPortItem *> m_items;
};
