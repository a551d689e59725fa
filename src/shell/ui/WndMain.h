#pragma once

#include "shell/ui/MovableWidget.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

// The operator's workspace after login: a frameless, resizable window with its own title bar
// (logo, title, minimise, maximise/restore, quit) over a body that holds the toolbar, source
// trees, wall picture and console. Painted with the skin's "bkmain.png".
class CWndMain : public CMovableWidget
{
    Q_OBJECT
public:
    explicit CWndMain(QWidget *parent = nullptr);

    // Rights of the logged-in operator: admin opens the console tools, super the factory
    // entries. Kept for the controls that depend on them.
    void ApplyRights(bool admin, bool super);
    // Device mode of the run (0 control system, 1 processor terminal); sets the title prefix.
    void ApplyMode(int mode);

    bool HasAdminRights() const { return m_admin; }
    bool HasSuperRights() const { return m_super; }
    int Mode() const { return m_mode; }
    QString TitleText() const;

    // The area below the title bar; the workspace is built into it.
    QWidget *Body() const { return m_body; }

public slots:
    void SlotBtnCloseClicked();
    void SlotBtnMinClicked();
    void SlotBtnMaxClicked();
    void SlotBtnRestoreClicked();

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void retranslateUi();
    void updateTitle();
    void updateWindowButtons();

    QLabel *m_labLogo;
    QLabel *m_labTitle;
    QPushButton *m_btnMin;
    QPushButton *m_btnMax;
    QPushButton *m_btnRestore;
    QPushButton *m_btnQuit;
    QWidget *m_body;
    bool m_admin = false;
    bool m_super = false;
    int m_mode = -1; // no mode applied yet: the title of construction
};
