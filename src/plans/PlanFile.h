#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Plan files of screens that cannot store a layout themselves (factory "NEV"): the console
// writes the main wall's windows to "Yuan/TEMB-NEV-Yuan-N.xml" in the data folder and recalls
// the plan by sending the screen joins again. Plain XML in the 8-bit code page of the
// settings and protocol files, no line breaks:
//   <?xml version="1.0"?><yuan><item start_outno="6" end_outno="11" start_x="1" start_y="0"
//   end_x="2" end_y="1" uri="HDMI1" row="4" col="4"/>...</yuan>
namespace PlanFile {

// One window of the wall: corner screens' numbers, their columns and rows counted from 0, the
// source, and the grid it was saved on.
struct Item
{
    int startOutNo = 0;
    int endOutNo = 0;
    int startX = 0;
    int startY = 0;
    int endX = 0;
    int endY = 0;
    QString uri;
    int row = 0;
    int col = 0;

    bool operator==(const Item &o) const
    {
        return startOutNo == o.startOutNo && endOutNo == o.endOutNo && startX == o.startX &&
               startY == o.startY && endX == o.endX && endY == o.endY && uri == o.uri && row == o.row &&
               col == o.col;
    }
};

// Bounds a file is held to before anything it says reaches the wire: a wall of at most 64 by
// 64 screens, one window per screen at most, and a file no larger than such a plan needs.
constexpr int kMaxGrid = 64;
constexpr int kMaxItems = kMaxGrid * kMaxGrid;
constexpr qint64 kMaxFileBytes = 2 * 1024 * 1024;

QString FolderName();       // "Yuan"
QString FileName(int slot); // "TEMB-NEV-Yuan-3.xml"
QString FilePath(const QString &baseDir, int slot);

// The document text. The uri is XML-escaped, so any source name the file can carry reads
// back as written.
QString BuildDocument(const QList<Item> &items);
// False for a source name that no XML file can hold (control characters other than tab and
// line breaks, unpaired surrogates, non-characters).
bool CanCarry(const QString &uri);

struct ParseResult
{
    QList<Item> items;
    QString error; // empty when the document was read
    bool ok() const { return error.isEmpty(); }
};
// Reads a document. Files written before source names were escaped carry a raw "&", quote or
// "<" in the uri and are not well-formed XML; they are read by their fixed layout instead.
// Every number must be a decimal integer within the bounds above, or the document is refused.
ParseResult ParseDocument(const QString &document);

struct WriteResult
{
    QString path;
    QString error; // empty when the file was written
    bool ok() const { return error.isEmpty(); }
};
// Writes the plan file of a slot atomically: the old file stays whole if anything fails. A
// source name the file's code page cannot carry is refused, not written as "?".
WriteResult Write(const QString &baseDir, int slot, const QList<Item> &items);

struct ReadResult
{
    QString path;
    bool missing = false; // no file for that slot
    ParseResult parsed;
    bool ok() const { return !missing && parsed.ok(); }
};
ReadResult Read(const QString &baseDir, int slot);

} // namespace PlanFile
