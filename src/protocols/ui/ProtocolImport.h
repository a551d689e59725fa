#pragma once

#include "protocols/ProtocolFile.h"

#include <QString>

class QWidget;

// Importing a protocol file from the wall and matrix setup dialogs: the file is checked and
// copied into the protocol folder (never over an existing protocol) and the outcome is shown
// as a toast over parent.
namespace ProtocolImport {

bool ImportWithToast(ProtocolKind kind, const QString &path, QWidget *parent);
// Asks for a ".data" file, starting in startFolder; empty when the operator cancels.
QString AskFile(QWidget *parent, const QString &startFolder);

} // namespace ProtocolImport
