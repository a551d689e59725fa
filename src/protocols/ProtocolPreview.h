#pragma once

#include "protocols/ProtocolFile.h"

#include <QMap>
#include <QStringList>

// What each template of a protocol being edited would put on the wire for fixed sample values,
// so the editor can show it while the user types: a mix of screens 1 to 4 on a 2 by 2 wall
// with source HDMI1 and counter 0, power for 2 rows by 2 columns, plan 1; matrix 0, input 1,
// output 2, plan 1. Nothing is sent and CProtocolMgr is not touched.
namespace ProtocolPreview {

// Field name -> one entry per packet (lower-case hex bytes, or the matrix text); a template
// that sends nothing maps to an empty list. Only template fields, not "factory".
QMap<QString, QStringList> Preview(ProtocolKind kind, const ProtocolFile::Fields &fields);

// Field name -> the tokens of that screen template that are neither a keyword of its kind nor
// a hex byte (TemplateEngine::InvalidTokens); only fields that have some. Matrix templates are
// plain text and have none.
QMap<QString, QStringList> InvalidTokens(ProtocolKind kind, const ProtocolFile::Fields &fields);

} // namespace ProtocolPreview
