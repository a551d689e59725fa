/*
 * Packs a leaf row's id, card id, port id and input type into four MIME entries and reads them
 * back as text. Accepts checks only the "cid" entry.
 */
#include "sources/SourceDrag.h"

#include <QMimeData>

namespace SourceDrag {

QMimeData *Build(const CONTACT_ITEM_ST &row)
{
    auto *m = new QMimeData;
    m->setData(FormatUri(), row.id.toLatin1());
    m->setData(FormatCid(), row.cardId.toLatin1());
    m->setData(FormatPid(), row.portId.toLatin1());
    // The type goes as decimal text, so a matrix input's -1 travels as "-1".
    m->setData(FormatCtype(), QByteArray::number(row.inputType));
    return m;
}

bool Accepts(const QMimeData *data)
{
    return data && data->hasFormat(FormatCid());
}

Source Read(const QMimeData *data)
{
    Source s;
    if (!data)
        return s;
    s.ctype = QString::fromLatin1(data->data(FormatCtype()));
    s.pid = QString::fromLatin1(data->data(FormatPid()));
    s.cid = QString::fromLatin1(data->data(FormatCid()));
    s.uri = QString::fromLatin1(data->data(FormatUri()));
    return s;
}

} // namespace SourceDrag
