#pragma once

#include <QString>
#include <QStringList>

// What may stand under each key of LocalConfig.ini, for tools that write keys by name
// (wallctl config set): the known keys and the range of every number.
namespace ConfigKeys {

// Why `value` cannot be stored under `key`: an unknown key (naming the known ones), a number
// outside its range (naming it) or a malformed text; empty when it can be stored.
QString Problem(const QString &key, const QString &value);
// One line per known key or key family with what it takes, e.g. "Net/Port  1..65535".
QStringList Describe();

} // namespace ConfigKeys
