// The main window's presentation: accessible names of its panes and pictures, and the user
// management dialog behind the "用户管理" button.
#include "shell/ui/WndMain.h"

#include "link/ui/ConsolePane.h"
#include "shell/ui/LucencyMsg.h"
#include "shell/ui/WndUserManage.h"
#include "sources/ui/UserTree.h"
#include "wall/ui/MixGrid.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>

void CWndMain::retranslateLook()
{
    // Screen readers and UI automation tell the panes apart by these names (the console pane
    // names its own).
    const QString gridNames[3] = {tr("Main screen wall"), tr("Left screen wall"), tr("Right screen wall")};
    for (int i = 0; i < 3; ++i)
        if (m_grids[i])
            m_grids[i]->setAccessibleName(gridNames[i]);
    // The source trees scroll like the log pane.
    for (CUserTree *tree : {m_matrixTree, m_processorTree})
        if (tree && m_console)
            tree->verticalScrollBar()->setStyleSheet(m_console->Log()->verticalScrollBar()->styleSheet());
}

void CWndMain::SlotBtnUserClicked()
{
    // Changing a password is an administrator's task; the dialog also asks for the old one.
    if (!m_admin) {
        ShowLucencyMsg(tr("Only an administrator may change passwords"), this, 2);
        return;
    }
    if (!m_wndUserManage)
        m_wndUserManage = new CWndUserManage;
    m_wndUserManage->Open();
}
