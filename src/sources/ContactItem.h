#pragma once

#include "link/ProcessorProtocol.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <functional>

// One row of a signal-source tree. It travels inside a QVariant (display role), so the
// delegate paints from the whole record rather than from a handful of roles.
struct CONTACT_ITEM_ST
{
    bool isGroup = false;
    qint32 level = -1;
    QString id;
    QString name;
    QString remark;
    QString icon;
    qint32 childCount = 0;
    qint32 signal = 1;
    qint32 inputType = 0;
    QString cardId;
    QString portId;
    // Kept for record compatibility; the tree does not use them.
    bool flag1 = false;
    bool flag2 = false;
    qint32 reserved1 = 0;
    qint32 reserved2 = 0;
};
Q_DECLARE_METATYPE(CONTACT_ITEM_ST)

namespace SourceTree {

// Keys of the fixed rows.
inline QString RootId()
{
    return QStringLiteral("ID_SIGNAL");
}
// Key of a processor input: "ID_SIGNAL_<port id>".
QString ProcessorLeafId(const QString &portId);

// Reads the stored note of a source key; the console passes the settings store, tests a table.
using RemarkLookup = std::function<QString(const QString &id)>;

// The root row ("ID_SIGNAL") with the given shown name ("Signal Source" / "信号源").
CONTACT_ITEM_ST Root(const QString &name);

// The two leaves of one input card, port 1 first.
QList<CONTACT_ITEM_ST> CardLeaves(const ProcessorProtocol::InputCardRecord &card, const RemarkLookup &remark);

// Registers CONTACT_ITEM_ST with the meta-type system under that very name (idempotent).
void RegisterMetaType();

} // namespace SourceTree
