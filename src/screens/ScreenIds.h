#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The screen manufacturers' own commands for screen IDs: query the identification codes, show
// them, give one screen its address and position, close the ID menu. Pure functions: the
// dialog and wallctl read their inputs and send what comes back.
namespace ScreenIds {

// The protocols with ID commands, in the order they are tried.
const QStringList &Protocols();
bool IsSupported(const QString &protocol);
// The protocol whose commands apply: the active protocol's name when it is one of ours, else
// its factory when that is (a copy of "TEMB" saved under another name), else the name.
QString Resolve(const QString &name, const QString &factory);

// Checksums of the ID frames (all bytes unsigned).
unsigned char Sum8(const QByteArray &bytes); // low 8 bits of the sum
unsigned char Inv8(const QByteArray &bytes); // 255 minus that
QByteArray Sum16(const QByteArray &bytes);   // the sum as 16 bits, high byte first

enum class Field { Id1, Id2, Row, Column };

// What the ID dialog shows for a protocol.
struct Form
{
    bool id2 = false; // the second edit is used
    bool row = false; // row and column edits are used
    bool column = false;
    QString placeholder1; // shown in the first edit
    QString placeholder2;
};
Form FormFor(const QString &protocol);
// The label of an input in the current language (VOQ's first and second edits have their own).
QString FieldLabel(const QString &protocol, Field field);

struct Inputs
{
    QString id1;
    QString id2;
    QString row;
    QString column;
};

// Frames to send, or the message that explains why nothing is sent. A protocol without the
// command gives no frames and no error (the button does nothing, as on the screens' remote).
struct Result
{
    QList<QByteArray> frames;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

Result Query(const QString &protocol, int wallRows, int wallCols);
Result Build(const QString &protocol);
Result Close(const QString &protocol);
// Typed values are checked: text that is not a number, or a value wider than the byte(s) that
// carry it, is refused with a message naming the field and its limits.
Result Config(const QString &protocol, const Inputs &in, int wallRows, int wallCols);

// "ZP" accepts exactly six characters in its first edit.
QString ZpLengthMessage();

} // namespace ScreenIds
