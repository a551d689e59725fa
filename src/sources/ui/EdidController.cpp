/*
 * Carries out the EDID menu actions. It builds processor commands through EdidStore or
 * ProcessorProtocol and sends them over the link, or imports and removes files in the EDID folder.
 * The file chooser and the delete confirmation are replaceable functions that default to the Qt
 * dialogs below, so the flows can run without a user. Every error text passes through toast(),
 * which records it in m_lastMessage. SlotUploadEDID reads that record after calling
 * SlotReplaceEDID to learn whether the send went out.
 */
#include "sources/ui/EdidController.h"

#include <QCoreApplication>

#include "link/CommunProc.h"
#include "link/ProcessorProtocol.h"
#include "shell/ui/LucencyMsg.h"
#include "sources/EdidStore.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace {

QString chooseFile(QWidget *parent)
{
    return QFileDialog::getOpenFileName(parent,
                                        QCoreApplication::translate("EdidController", "Choose an EDID file"),
                                        QDir::homePath(), CEdidController::tr("Import files (*.bin *.txt)"));
}

bool confirmDelete(QWidget *parent, const QString &fileName)
{
    return QMessageBox::question(parent, CEdidController::tr("Delete the EDID"),
                                 CEdidController::tr("Delete the EDID file %1?").arg(fileName),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

} // namespace

CEdidController::CEdidController(CCommunProc *link, QWidget *toastParent, QObject *parent)
    : QObject(parent), m_link(link), m_toastParent(toastParent), m_choose(chooseFile),
      m_confirm(confirmDelete)
{
}

QString CEdidController::Folder() const
{
    // An empty override falls back to the store's own folder.
    return m_folder.isEmpty() ? EdidStore::Folder() : m_folder;
}

void CEdidController::toast(const QString &text, int seconds)
{
    // Recorded before showing, so LastMessage matches what the operator sees.
    m_lastMessage = text;
    ShowLucencyMsg(text, m_toastParent, seconds);
}

void CEdidController::SlotReplaceEDID(const QString &port, const QString &fileName)
{
    const ProcessorProtocol::Built cmd = EdidStore::TransCommand(Folder(), port, fileName);
    if (!cmd.ok()) {
        toast(cmd.error, 3);
        return;
    }
    // Clearing marks a successful send; SlotUploadEDID relies on this to add its note only after a
    // send that went out.
    m_lastMessage.clear();
    m_link->SendCmd(cmd.text);
}

void CEdidController::SlotUploadEDID(const QString &port)
{
    // A cancelled chooser returns empty text and the upload ends silently.
    const QString chosen = m_choose(m_toastParent);
    if (chosen.isEmpty())
        return;
    const EdidStore::Imported imported = EdidStore::Import(Folder(), chosen);
    if (!imported.ok()) {
        toast(imported.error, 3);
        return;
    }
    // A file of that name already in the folder is kept and sent as it is.
    SlotReplaceEDID(port, imported.fileName);
    // The "already there" note shows only when the file existed and the send did not fail, so it
    // never covers an error toast.
    if (imported.existed && m_lastMessage.isEmpty())
        toast(tr("%1 is already in the EDID folder; the file there was sent.").arg(imported.fileName), 3);
}

void CEdidController::SlotDeleteEDID(const QString &fileName)
{
    if (!m_confirm(m_toastParent, fileName))
        return;
    const QString error = EdidStore::Remove(Folder(), fileName);
    if (!error.isEmpty())
        toast(error, 3);
}

void CEdidController::SlotRestoreEDID(const QString &cardId, const QString &portId)
{
    Q_UNUSED(cardId);
    // The reset is addressed by port id alone; the card id plays no part.
    const ProcessorProtocol::Built cmd = ProcessorProtocol::EdidReset(portId);
    if (!cmd.ok()) {
        toast(cmd.error, 3);
        return;
    }
    m_link->SendCmd(cmd.text);
}

void CEdidController::SlotRestoreAllEDID()
{
    // Port "0" is the all-inputs port, the same one the replace-all menu uses.
    m_link->SendCmd(ProcessorProtocol::EdidReset(QStringLiteral("0")).text);
}
