#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// Screen and matrix protocol files: one scrambled XML document per protocol, named after the
// protocol with the extension ".data", in the folders "Protocol" and "ProtocolMatrix" of the
// data folder.
enum class ProtocolKind { Screen, Matrix };

namespace ProtocolFile {

// Element name -> text, only the elements a document holds.
using Fields = QMap<QString, QString>;

// Files larger than this are refused: a protocol is a handful of short templates, and reading
// an arbitrary large file into memory would let one bad file exhaust it.
constexpr qint64 kMaxFileBytes = 1 << 20;

QString FolderName(ProtocolKind kind); // "Protocol" / "ProtocolMatrix"
QString Extension();                   // ".data"
// The element names after "type", in document order ("factory" first).
QStringList FieldNames(ProtocolKind kind);

// The document without line breaks, elements in their fixed order; field texts are XML-escaped
// ("&", "<", ">"), missing fields are written empty.
QString BuildDocument(ProtocolKind kind, const Fields &fields);
// Scrambled file content of the document.
QByteArray Encode(ProtocolKind kind, const Fields &fields);

// Reads a document: the first child element of the root of each known name, in any order.
// A document that is not well-formed is read again by the layout the old writer used (field
// texts unescaped, or for matrix files "&" alone escaped), so files saved with a "&" or "<"
// in a template before escaping was introduced still load. Returns false when neither works.
// With oldLayout false only a well-formed document is read.
bool ParseDocument(ProtocolKind kind, const QString &document, Fields *fields, bool oldLayout = true);
// Unscrambles and parses file content.
bool Decode(ProtocolKind kind, const QByteArray &content, Fields *fields, bool oldLayout = true);
// Documents nest no deeper than this; the XML reader recurses per level of element text.
constexpr int kMaxDepth = 16;
// Why file content is not a protocol document of the kind (root element "protocol" with a
// "type" of "screen" or "matrix"), or an empty string when it is one.
QString KindProblem(ProtocolKind kind, const QByteArray &content);

// Why a (trimmed) name cannot be a protocol name, or an empty string when it can. Names become
// file names, so nothing may lead outside the protocol folder.
QString NameProblem(const QString &name);

} // namespace ProtocolFile

// The protocol files of one kind under a base folder (the working directory by default).
class CProtocolStore
{
public:
    enum class Error {
        None,
        EmptyName,    // "Please enter a protocol name"
        BadName,      // the name cannot be a file name (detail in the message)
        Exists,       // "This agreement already exists, please confirm and save as"
        NotFound,     // no file of that name
        Unreadable,   // missing, too large, or not a protocol document
        NotEncodable, // a text holds characters the file's code page cannot carry
        WriteFailed,
        TargetExists, // export: a file of that name is in the target folder already
        WrongKind,    // import: not a protocol document of this kind
    };
    struct Result
    {
        Error error = Error::None;
        QString message;           // English, for logs and wallctl
        bool reloaded = false;     // Confirm: the protocol in use was loaded again
        bool inUseRenamed = false; // Confirm: the setting naming the protocol in use followed a rename
        bool inUseCleared = false; // Remove: the protocol in use was deleted, its setting cleared
        bool ok() const { return error == Error::None; }
    };

    explicit CProtocolStore(ProtocolKind kind, const QString &baseDir = QString());

    ProtocolKind Kind() const { return m_kind; }
    QString Folder() const;
    QString FilePath(const QString &name) const;

    // Protocol names: base names of the "*.data" files, sorted.
    QStringList List() const;
    bool Exists(const QString &name) const;
    Result Load(const QString &name, ProtocolFile::Fields *fields) const;
    // Writes the file atomically (the old file stays whole if anything fails).
    Result Save(const QString &name, const ProtocolFile::Fields &fields) const;
    // Deletes the file; when it is the protocol in use, its setting (Mix_Protocol/Name or
    // Matrix_Protocol/Name) is cleared so nothing points at a missing file.
    Result Remove(const QString &name) const;
    // Copies the file unchanged to folder/name.data; a file already there is never replaced.
    Result Export(const QString &name, const QString &folder) const;
    // Copies a chosen file into the folder under its own file name; an existing protocol of that
    // name is never replaced, and a file that is not a protocol of this kind is refused.
    Result Import(const QString &sourcePath, QString *importedName = nullptr) const;
    // The name of the protocol of this kind in use (from the settings).
    QString InUse() const;

    // The editor's confirm: trims the name and every field, writes the file, deletes the file of
    // the previously selected entry when the name changed (selected empty = a new protocol), and
    // loads the protocol into CProtocolMgr again when it is the one in use. A changed name that
    // another protocol has already is refused; renaming the protocol in use renames the setting.
    Result Confirm(const QString &name, const QString &selected, const ProtocolFile::Fields &fields) const;
    // The editor's save as: like confirm, but an existing name is refused and nothing is deleted
    // or reloaded.
    Result SaveAs(const QString &name, const ProtocolFile::Fields &fields) const;

    // Loads the named protocol into CProtocolMgr; a missing or unreadable file changes nothing.
    bool LoadIntoManager(const QString &name) const;

private:
    Result checkName(const QString &name) const;
    void setInUse(const QString &name) const;

    ProtocolKind m_kind;
    QString m_base;
};
