#pragma once

#include <QByteArray>
#include <QString>

// The program's fixed 8-bit code page (GBK) used for the text scrambler and plan files, both
// directions, so files written by existing installations read the same. Plain ASCII (every
// processor command) passes through unchanged.
namespace LocalCodec {
QByteArray fromUnicode(const QString &text);
QString toUnicode(const QByteArray &bytes);
} // namespace LocalCodec
