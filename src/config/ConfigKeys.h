#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Every key of LocalConfig.ini in one table: its default, what it accepts and what it means.
// The store takes its defaults and read bounds from here, the dialogs check what the operator
// types against it, and wallctl config checks and lists keys with it, so a value refused in one
// place is refused in all of them.
namespace ConfigKeys {

enum class Kind {
    Int,    // a decimal integer from low to high
    Text,   // any text
    Time,   // a time of day H:MM:SS
    Code,   // a resolution code the wall setup offers
    Choice, // one of a few words
    Host,   // an IPv4 address or a host name
    Hash,   // a salted hash the program keeps itself; never typed
};

struct Key
{
    QString name;   // the key as the file holds it, e.g. "Net/Port"
    QString family; // the key or its family as the help names it, e.g. "YuAn/1..16"
    Kind kind = Kind::Text;
    QString def; // the default, numbers in decimal
    int low = 0; // Kind::Int: the range
    int high = 0;
    QStringList choices; // Kind::Choice
    QString meaning;
    // A size, count or pause: out of range it reads as the nearest bound. A code or flag out
    // of range means nothing, so it reads as the default.
    bool measure = false;

    int DefaultInt() const { return def.toInt(); }
    // "1..65535", "one of none even odd", "H:MM:SS", ...
    QString Range() const;
    // A number read from the file as the program uses it (Kind::Int only): itself inside the
    // range; outside, the nearest bound for a measure, else the default.
    int Bound(int v) const
    {
        if (kind != Kind::Int || (v >= low && v <= high))
            return v;
        return measure ? qBound(low, v, high) : DefaultInt();
    }
};

// Every key with a fixed name, in the file's documented order. Remarks (Remark/ID, any number
// of them) are not rows of their own: Find() knows them.
const std::vector<Key> &Table();
// The row of key, or null for a key the program does not know.
const Key *Find(const QString &key);

// Why `value` cannot be stored under `key`: an unknown key (naming the known ones), a number
// outside its range (naming it) or a malformed text; empty when it can be stored.
QString Problem(const QString &key, const QString &value);
// One line per known key or key family with what it takes, its default and its meaning,
// e.g. "Net/Port  1..65535  default 23  processor's TCP port".
QStringList Describe();

// What an operator typed into the field `field` (its label as shown) that stores `key`.
struct Typed
{
    QString error;  // names the field and what it takes; empty when the value can be stored
    QString text;   // the value to store, blanks trimmed
    int number = 0; // Kind::Int and Kind::Code: the number to store
    bool ok() const { return error.isEmpty(); }
};
Typed Read(const QString &key, const QString &typed, const QString &field);

} // namespace ConfigKeys
