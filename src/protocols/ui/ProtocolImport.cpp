/*
 * Wraps CProtocolStore::Import for the setup dialogs. ImportWithToast imports through a temporary
 * store of the given kind, picks one of three toasts from the result, and returns whether it
 * succeeded. AskFile only picks the path.
 */
#include "protocols/ui/ProtocolImport.h"

#include "shell/ui/LucencyMsg.h"

#include <QCoreApplication>
#include <QFileDialog>

namespace ProtocolImport {

namespace {
// Namespace functions have no QObject tr, so this one translates in the ProtocolImport context.
QString tr(const char *text)
{
    return QCoreApplication::translate("ProtocolImport", text);
}
} // namespace

bool ImportWithToast(ProtocolKind kind, const QString &path, QWidget *parent)
{
    const CProtocolStore::Result r = CProtocolStore(kind).Import(path);
    if (r.ok())
        ShowLucencyMsg(tr("Protocol import successful"), parent, 1);
    else if (r.error == CProtocolStore::Error::Exists)
        ShowLucencyMsg(tr("A protocol of this name already exists; nothing was imported"), parent, 3);
    else
        ShowLucencyMsg(tr("This file cannot be imported as a protocol"), parent, 3);
    return r.ok();
}

QString AskFile(QWidget *parent, const QString &startFolder)
{
    return QFileDialog::getOpenFileName(
        parent, QCoreApplication::translate("ProtocolImport", "Choose a protocol file"), startFolder,
        QStringLiteral("Import files (*.data)"));
}

} // namespace ProtocolImport
