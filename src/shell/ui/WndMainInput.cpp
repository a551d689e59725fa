// The main window's guards against careless input: questions before data is erased, and the
// warnings about settings that cannot be read or kept.
#include "shell/ui/WndMain.h"

#include <QMessageBox>

bool CWndMain::askBeforeLoss(const QString &question)
{
    if (m_askLoss)
        return m_askLoss(question);
    return QMessageBox::question(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}
