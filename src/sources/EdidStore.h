#pragma once

#include "link/ProcessorProtocol.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The local EDID folder ("EDID" in the data folder) and the two file formats the processor takes
// an EDID in. A name containing ".bin" holds raw bytes, sent as lower-case hex digits; else a
// name containing ".txt" holds the hex digits as text. Every name the user gives stays inside
// the folder: a name with a path in it is refused.
namespace EdidStore {

// The folder below the data folder (the working directory), "<data>/EDID".
QString Folder();
// Creates the folder when it is missing; false (with error) when it cannot be made.
bool EnsureFolder(const QString &folder, QString *error);

struct Entry
{
    QString fileName; // full name, extension included
    QString label;    // the name with every ".bin" and ".txt" removed
};
// Readable files named *.bin or *.txt, sorted by name. A missing folder lists nothing.
QList<Entry> List(const QString &folder);
QString Label(const QString &fileName);

// Why a file name cannot be used inside the EDID folder; empty when it can.
QString NameError(const QString &fileName);

enum class Kind { Bin, Txt, None };
Kind KindOf(const QString &fileName);

// Largest EDID file taken (a standard EDID has 128 or 256 bytes, extensions up to a few KiB).
constexpr qint64 kMaxBytes = 32 * 1024;

struct Payload
{
    QString hex;   // what goes into "<EDID_Trans,port,hex>"
    QString error; // set when nothing may be sent
    bool ok() const { return error.isEmpty(); }
};
// The hex text of a file's content. A text file must hold hex digits only (white space is
// dropped), an even number of them.
Payload Encode(Kind kind, const QByteArray &content, const QString &fileName);
// Reads a file of the folder and encodes it.
Payload Read(const QString &folder, const QString &fileName);

// "<EDID_Trans,port,hex>" for a file of the folder; text empty and error set when refused.
ProcessorProtocol::Built TransCommand(const QString &folder, const QString &port, const QString &fileName);

struct Imported
{
    QString fileName;     // the name inside the folder
    bool existed = false; // a file of that name was there already and was kept
    QString error;
    bool ok() const { return error.isEmpty(); }
};
// Copies a file into the folder under its own name; an existing file of that name is kept.
Imported Import(const QString &folder, const QString &sourcePath);
// Removes a file of the folder; empty on success, else why it failed.
QString Remove(const QString &folder, const QString &fileName);

} // namespace EdidStore
