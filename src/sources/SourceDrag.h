#pragma once

#include "sources/ContactItem.h"

#include <QString>

class QMimeData;

// The data a source row carries in a drag from the tree to the wall: four text entries.
namespace SourceDrag {

inline QString FormatUri()
{
    return QStringLiteral("URI");
}
inline QString FormatCid()
{
    return QStringLiteral("cid");
}
inline QString FormatPid()
{
    return QStringLiteral("pid");
}
inline QString FormatCtype()
{
    return QStringLiteral("ctype");
}

struct Source
{
    QString uri;
    QString cid;
    QString pid;
    QString ctype;
};

// New drag data for a leaf row (the caller owns it; QDrag takes it over).
QMimeData *Build(const CONTACT_ITEM_ST &row);
// Whether the data is one of ours (it has the "cid" entry).
bool Accepts(const QMimeData *data);
// Reads the four entries; absent entries read as empty text.
Source Read(const QMimeData *data);

} // namespace SourceDrag
