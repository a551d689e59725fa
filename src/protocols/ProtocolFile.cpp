/*
 * Turns protocol templates into scrambled XML files and back, and manages the folder of those
 * files for one protocol kind. BuildDocument writes the elements in FieldNames order, and Encode
 * scrambles the text into Latin-1 bytes. Decode caps the size, unscrambles, reads the document
 * strictly, and falls back to the old writer's fixed layout. CProtocolStore checks each name it is
 * given with NameProblem before it becomes Folder()/name.data, writes through QSaveFile, and
 * decodes its own output before saving. Remove and Confirm keep the in-use name in CLocalConfig in
 * step with the files, and Confirm and LoadIntoManager push a loaded protocol into CProtocolMgr.
 */
#include "protocols/ProtocolFile.h"

#include "config/LocalConfig.h"
#include "protocols/ProtocolMgr.h"
#include "base/TextScrambler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>

namespace ProtocolFile {

namespace {

// The XML declaration every document starts with. parseOldLayout matches it character for
// character, so changing it would stop old-layout files from loading.
const QString kHeader = QStringLiteral("<?xml version=\"1.0\"?>");

// Text of the <type> element: Screen gives "screen", and any other kind gives "matrix".
QString typeText(ProtocolKind kind)
{
    return kind == ProtocolKind::Screen ? QStringLiteral("screen") : QStringLiteral("matrix");
}

// Escapes the three characters that could end or break element text. Quotes stay as they are
// because texts only ever go between tags. Example: "a<b&c" becomes "a&lt;b&amp;c". The reserve is
// only a starting size; the string grows past it as escapes are added.
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('&'))
            out += QLatin1String("&amp;");
        else if (c == QLatin1Char('<'))
            out += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            out += QLatin1String("&gt;");
        else
            out += c;
    }
    return out;
}

// True when no element of the document lies deeper than kMaxDepth. The scan keeps its stack
// on the heap; the reading below does not, so a file of 60,000 nested elements would overflow
// the stack there.
bool depthWithin(const QString &document)
{
    // Only depth is judged here; whether the document is well-formed is left to the strict parse,
    // which reads it again with its own reader.
    QXmlStreamReader reader(document);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType t = reader.readNext();
        // The root counts as level one. With kMaxDepth 16, the root and fifteen nested levels
        // pass, and the seventeenth nested start element returns false. An end element gives its
        // level back, so siblings never add up.
        if (t == QXmlStreamReader::StartElement && ++depth > kMaxDepth)
            return false;
        if (t == QXmlStreamReader::EndElement)
            --depth;
    }
    return true;
}

// Reads the root's direct children. The first element of each known name gives its text, with
// nested markup kept as text only, so "<factory>a<b>c</b>d</factory>" gives "acd". Repeats,
// unknown names and any later "type" are skipped. The root's name and the first "type" text are
// returned only when asked for, and *type must start null to be filled. *fields is written only on
// success, so a failed parse leaves the caller's map as it was.
bool parseStrict(ProtocolKind kind, const QString &document, Fields *fields, QString *root = nullptr,
                 QString *type = nullptr)
{
    if (!depthWithin(document))
        return false;
    const QStringList names = FieldNames(kind);
    QXmlStreamReader reader(document);
    Fields out;
    // An empty document, or one without a root element, fails here.
    if (!reader.readNextStartElement())
        return false;
    if (root)
        *root = reader.name().toString();
    // Stops at the root's end tag, or at an error, which hasError() below catches.
    while (reader.readNextStartElement()) {
        const QString name = reader.name().toString();
        if (names.contains(name) && !out.contains(name))
            out.insert(name, reader.readElementText(QXmlStreamReader::IncludeChildElements));
        else if (type && name == QLatin1String("type") && type->isNull())
            *type = reader.readElementText(QXmlStreamReader::SkipChildElements);
        else
            reader.skipCurrentElement();
    }
    // The rest must be well-formed too: a damaged file loads nothing rather than half.
    while (!reader.atEnd())
        reader.readNext();
    // Covers errors from the child loop as well as from the trailing scan, so a bad tag anywhere
    // in the file fails the whole parse.
    if (reader.hasError())
        return false;
    *fields = out;
    return true;
}

// Files of the old writer: the fixed layout with the field texts as typed (screen) or with
// every "&" doubled into "&amp;" (matrix). Such a file is not well-formed when a template held
// "&" or "<", and the user's protocol would be lost; its layout still tells where each field
// ends.
bool parseOldLayout(ProtocolKind kind, const QString &document, Fields *fields)
{
    // The fixed start holds the kind's type text, so an old screen file never parses as matrix or
    // the other way round. The layout has no line breaks, so whitespace between elements also
    // makes it fail.
    const QString start =
        kHeader + QStringLiteral("<protocol><type>") + typeText(kind) + QStringLiteral("</type>");
    const QString end = QStringLiteral("</protocol>");
    if (!document.startsWith(start) || !document.endsWith(end))
        return false;
    const QStringList names = FieldNames(kind);
    Fields out;
    // pos walks through the document. Each field's opening tag must follow the previous closing
    // tag directly, in FieldNames order, and every field must be present, unlike in the strict
    // parse.
    qsizetype pos = start.size();
    for (int i = 0; i < names.size(); ++i) {
        const QString open = QLatin1Char('<') + names[i] + QLatin1Char('>');
        if (!QStringView(document).mid(pos).startsWith(open))
            return false;
        pos += open.size();
        const QString close = QStringLiteral("</") + names[i] + QLatin1Char('>');
        const bool last = i + 1 == names.size();
        // The field ends where its closing tag is followed by the next opening tag (or, for the
        // last one, by the end of the document).
        const qsizetype stop =
            last ? document.size() - end.size() - close.size()
                 : document.indexOf(close + QLatin1Char('<') + names[i + 1] + QLatin1Char('>'), pos);
        // stop < pos catches a missing closing pair (indexOf gives -1) and a document too short
        // for the last field. For the last field, which is save_yuan for both kinds, stop is the
        // size minus 11 for "</protocol>" and 12 for "</save_yuan>". Checking that the closing tag
        // really starts there refuses any other tail. A text that itself holds the closing tag
        // followed by the next opening tag is cut at its first occurrence.
        if (stop < pos || !QStringView(document).mid(stop).startsWith(close))
            return false;
        QString text = document.mid(pos, stop - pos);
        // Matrix files doubled each "&" into "&amp;", so that is undone here; screen texts are
        // kept exactly as written.
        if (kind == ProtocolKind::Matrix)
            text.replace(QLatin1String("&amp;"), QLatin1String("&"));
        out.insert(names[i], text);
        pos = stop + close.size();
    }
    *fields = out;
    return true;
}

} // namespace

QString FolderName(ProtocolKind kind)
{
    return kind == ProtocolKind::Screen ? QStringLiteral("Protocol") : QStringLiteral("ProtocolMatrix");
}

QString Extension()
{
    return QStringLiteral(".data");
}

QStringList FieldNames(ProtocolKind kind)
{
    // This order is the file order: BuildDocument writes it and parseOldLayout requires it, so
    // reordering would break old-layout files. The strict parse accepts any order.
    if (kind == ProtocolKind::Screen)
        return {QStringLiteral("factory"),    QStringLiteral("open_screen"), QStringLiteral("close_screen"),
                QStringLiteral("mix_screen"), QStringLiteral("exec_yuan"),   QStringLiteral("save_yuan")};
    return {QStringLiteral("factory"),     QStringLiteral("all_config"), QStringLiteral("change"),
            QStringLiteral("change_over"), QStringLiteral("clear_one"),  QStringLiteral("clear_all"),
            QStringLiteral("exec_yuan"),   QStringLiteral("save_yuan")};
}

QString BuildDocument(ProtocolKind kind, const Fields &fields)
{
    // Only names in FieldNames are written. Other keys in fields are dropped, and a missing field
    // is written as an empty element.
    QString doc = kHeader + QStringLiteral("<protocol><type>") + typeText(kind) + QStringLiteral("</type>");
    for (const QString &name : FieldNames(kind))
        doc += QLatin1Char('<') + name + QLatin1Char('>') + escaped(fields.value(name)) +
               QStringLiteral("</") + name + QLatin1Char('>');
    doc += QStringLiteral("</protocol>");
    return doc;
}

QByteArray Encode(ProtocolKind kind, const Fields &fields)
{
    // The scrambled text goes through toLatin1, which cannot carry characters outside Latin-1.
    // Save decodes the result to find such losses before anything is written.
    return TextScrambler::Scramble(BuildDocument(kind, fields)).toLatin1();
}

bool ParseDocument(ProtocolKind kind, const QString &document, Fields *fields, bool oldLayout)
{
    // The old layout is tried only after the strict parse fails, so a well-formed file is always
    // read by element names. Neither parser touches *fields on failure.
    return parseStrict(kind, document, fields) || (oldLayout && parseOldLayout(kind, document, fields));
}

bool Decode(ProtocolKind kind, const QByteArray &content, Fields *fields, bool oldLayout)
{
    // The size is checked on the raw bytes before any unscrambling. An empty unscrambled text
    // counts as unreadable.
    if (content.size() > kMaxFileBytes)
        return false;
    const QString document = TextScrambler::Unscramble(QString::fromLatin1(content));
    if (document.isEmpty())
        return false;
    return ParseDocument(kind, document, fields, oldLayout);
}

QString KindProblem(ProtocolKind kind, const QByteArray &content)
{
    if (content.size() > kMaxFileBytes)
        return QStringLiteral("the file is larger than a protocol can be");
    const QString document = TextScrambler::Unscramble(QString::fromLatin1(content));
    Fields fields;
    // Tried before the strict parse because an old-layout file with "&" or "<" in a template is
    // not well-formed and would be refused below.
    if (!document.isEmpty() && parseOldLayout(kind, document, &fields))
        return QString(); // the old writer's layout names its type in its fixed start
    QString root;
    QString type;
    // parseStrict runs the depth check again; both failures give the same message.
    if (document.isEmpty() || !depthWithin(document))
        return QStringLiteral("the file is not a protocol document");
    if (!parseStrict(kind, document, &fields, &root, &type))
        return QStringLiteral("the file is not a protocol document");
    if (root != QLatin1String("protocol"))
        return QStringLiteral("the file's root element is <%1>, not <protocol>").arg(root);
    // A file without a "type" element leaves type null, so the message shows an empty type and the
    // file is refused.
    if (type != typeText(kind))
        return QStringLiteral("the file is of type \"%1\", not a %2 protocol").arg(type, typeText(kind));
    return QString();
}

// Checks the name as given, without trimming; callers trim first where needed. ".hidden" and
// "a..b" are refused, while "a.b" is allowed. 0x7F and the C1 range count as control characters
// through the Other_Control category. In ASCII, 250 characters plus ".data" make 255 bytes and
// pass, while 251 are refused; a non-ASCII character counts two to four bytes.
QString NameProblem(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("Please enter a protocol name");
    if (name.startsWith(QLatin1Char('.')))
        return QStringLiteral("A protocol name cannot start with \".\"");
    if (name.contains(QLatin1String("..")))
        return QStringLiteral("A protocol name cannot contain \"..\"");
    for (QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return QStringLiteral("A protocol name cannot contain \"/\" or \"\\\"");
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control)
            return QStringLiteral("A protocol name cannot contain control characters");
    }
    // The file name is the name plus ".data"; most file systems stop at 255 bytes.
    if ((name + Extension()).toUtf8().size() > 255)
        return QStringLiteral("The protocol name is too long");
    return QString();
}

} // namespace ProtocolFile

using namespace ProtocolFile;

namespace {

// Builds a failed Result; its reloaded and in-use flags stay false.
CProtocolStore::Result fail(CProtocolStore::Error error, const QString &message)
{
    CProtocolStore::Result r;
    r.error = error;
    r.message = message;
    return r;
}

// Reads a whole file, refusing anything larger than a protocol can be.
bool readSmallFile(const QString &path, QByteArray *bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Checking the reported size first avoids reading a large file at all. Reading at most one
    // byte past the limit and checking again still refuses a file that reports size 0 but keeps
    // delivering bytes: 1 MiB + 1 bytes are read, then refused.
    if (f.size() > kMaxFileBytes)
        return false;
    *bytes = f.read(kMaxFileBytes + 1);
    return bytes->size() <= kMaxFileBytes;
}

bool writeAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so any
    // failure leaves the previous file whole. A short write counts as failure, and the error text
    // comes from the QSaveFile in every case.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, f.errorString());
        return false;
    }
    return true;
}

Fields trimmed(const Fields &fields)
{
    // Removes leading and trailing whitespace from each value; keys and inner whitespace stay.
    Fields out;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        out.insert(it.key(), it.value().trimmed());
    return out;
}

} // namespace

CProtocolStore::CProtocolStore(ProtocolKind kind, const QString &baseDir) : m_kind(kind), m_base(baseDir) {}

QString CProtocolStore::Folder() const
{
    // With no base folder, the working directory is read at each call, so a later change of
    // directory moves the folder.
    const QString base = m_base.isEmpty() ? QDir::currentPath() : m_base;
    return base + QLatin1Char('/') + FolderName(m_kind);
}

QString CProtocolStore::FilePath(const QString &name) const
{
    // Does no check of its own. Every caller in this file uses it only on a name that has passed
    // NameProblem.
    return Folder() + QLatin1Char('/') + name + Extension();
}

QStringList CProtocolStore::List() const
{
    QStringList names;
    // Only regular files ending in ".data", sorted by name. The names are not checked, so a file
    // called just ".data" lists as an empty name, which Load then refuses as EmptyName.
    const QFileInfoList files =
        QDir(Folder()).entryInfoList({QStringLiteral("*.data")}, QDir::Files, QDir::Name);
    for (const QFileInfo &fi : files)
        names << fi.fileName().chopped(Extension().size());
    return names;
}

bool CProtocolStore::Exists(const QString &name) const
{
    // The name check comes first, so a name such as "../x" is refused before any path is built
    // from it.
    return NameProblem(name).isEmpty() && QFileInfo(FilePath(name)).isFile();
}

CProtocolStore::Result CProtocolStore::checkName(const QString &name) const
{
    const QString problem = NameProblem(name);
    if (problem.isEmpty())
        return Result();
    // Only the empty name maps to EmptyName; every other problem is BadName, with NameProblem's
    // message.
    return fail(name.isEmpty() ? Error::EmptyName : Error::BadName, problem);
}

CProtocolStore::Result CProtocolStore::Load(const QString &name, Fields *fields) const
{
    Result r = checkName(name);
    if (!r.ok())
        return r;
    // A missing file gives NotFound here. Too large, unopenable or undecodable files give
    // Unreadable below.
    if (!QFileInfo(FilePath(name)).isFile())
        return fail(Error::NotFound, QStringLiteral("no protocol named \"%1\"").arg(name));
    QByteArray bytes;
    // Decode also accepts the old layout, so files written before escaping still load.
    if (!readSmallFile(FilePath(name), &bytes) || !Decode(m_kind, bytes, fields))
        return fail(Error::Unreadable,
                    QStringLiteral("\"%1\" is not a readable protocol file").arg(FilePath(name)));
    return Result();
}

CProtocolStore::Result CProtocolStore::Save(const QString &name, const Fields &fields) const
{
    Result r = checkName(name);
    if (!r.ok())
        return r;
    const QByteArray content = Encode(m_kind, fields);
    // A text that the file's code page or XML cannot carry (say a control character) would
    // come back different or not at all; refuse it instead of losing it on the next load.
    Fields back;
    // Only the strict parse counts here, so a new file must be well-formed. When decoding fails,
    // back stays empty, and the first non-empty field in FieldNames order is reported. A missing
    // field and an empty one compare equal, since both read back as empty.
    if (!Decode(m_kind, content, &back, false))
        back.clear();
    for (const QString &field : FieldNames(m_kind))
        if (back.value(field) != fields.value(field))
            return fail(
                Error::NotEncodable,
                QStringLiteral("the %1 text holds characters a protocol file cannot keep").arg(field));
    // The folder is created only once the content has proved good, so a refused save creates no
    // folder.
    if (!QDir().mkpath(Folder()))
        return fail(Error::WriteFailed, QStringLiteral("cannot create %1").arg(Folder()));
    QString error;
    if (!writeAtomically(FilePath(name), content, &error))
        return fail(Error::WriteFailed, error);
    return Result();
}

CProtocolStore::Result CProtocolStore::Remove(const QString &name) const
{
    Result r = checkName(name);
    if (!r.ok())
        return r;
    if (!QFileInfo(FilePath(name)).isFile())
        return fail(Error::NotFound, QStringLiteral("no protocol named \"%1\"").arg(name));
    if (!QFile::remove(FilePath(name)))
        return fail(Error::WriteFailed, QStringLiteral("cannot delete %1").arg(FilePath(name)));
    // The setting is cleared only after the file is really gone, and only when it names exactly
    // this protocol.
    if (InUse() == name) {
        setInUse(QString());
        r.inUseCleared = true;
    }
    return r;
}

QString CProtocolStore::InUse() const
{
    const CLocalConfig *config = CLocalConfig::Instance();
    // Read fresh from the settings at each call; Confirm relies on this to see a rename it has
    // just made.
    return m_kind == ProtocolKind::Screen ? config->GetScreenProtocolName() : config->GetMatrixProtocolName();
}

void CProtocolStore::setInUse(const QString &name) const
{
    CLocalConfig *config = CLocalConfig::Instance();
    if (m_kind == ProtocolKind::Screen)
        config->SetScreenProtocolName(name);
    else
        config->SetMatrixProtocolName(name);
}

CProtocolStore::Result CProtocolStore::Export(const QString &name, const QString &folder) const
{
    Result r = checkName(name);
    if (!r.ok())
        return r;
    if (!QFileInfo(FilePath(name)).isFile())
        return fail(Error::NotFound, QStringLiteral("no protocol named \"%1\"").arg(name));
    QByteArray bytes;
    // The bytes are copied as stored, without decoding, so the export is identical to the file in
    // the folder.
    if (!readSmallFile(FilePath(name), &bytes))
        return fail(Error::Unreadable, QStringLiteral("cannot read %1").arg(FilePath(name)));
    // The target folder must already exist; it is not created.
    if (!QFileInfo(folder).isDir())
        return fail(Error::WriteFailed, QStringLiteral("no folder %1").arg(folder));
    // An export never replaces anything: the file there may be someone's only copy.
    const QString target = folder + QLatin1Char('/') + name + Extension();
    // QSaveFile would overwrite an existing target, so this check is what keeps the file there.
    if (QFileInfo::exists(target))
        return fail(Error::TargetExists,
                    QStringLiteral("%1 exists already; it is not replaced").arg(QDir::cleanPath(target)));
    QString error;
    if (!writeAtomically(target, bytes, &error))
        return fail(Error::WriteFailed, error);
    return Result();
}

CProtocolStore::Result CProtocolStore::Import(const QString &sourcePath, QString *importedName) const
{
    const QString fileName = QFileInfo(sourcePath).fileName();
    // The test is case-sensitive, so "x.DATA" is refused.
    if (!fileName.endsWith(Extension()))
        return fail(Error::BadName, QStringLiteral("a protocol file name ends in \".data\""));
    const QString name = fileName.chopped(Extension().size());
    Result r = checkName(name);
    if (!r.ok())
        return r;
    // exists() rather than isFile(), so even a folder of that name blocks the import.
    if (QFileInfo::exists(FilePath(name)))
        return fail(Error::Exists,
                    QStringLiteral("a protocol named \"%1\" exists already; it is not replaced").arg(name));
    QByteArray bytes;
    if (!readSmallFile(sourcePath, &bytes))
        return fail(Error::Unreadable, QStringLiteral("cannot read %1").arg(sourcePath));
    // Once in the folder it may become the protocol in use and be read at every start.
    const QString problem = KindProblem(m_kind, bytes);
    if (!problem.isEmpty())
        return fail(Error::WrongKind, QStringLiteral("%1: %2").arg(sourcePath, problem));
    if (!QDir().mkpath(Folder()))
        return fail(Error::WriteFailed, QStringLiteral("cannot create %1").arg(Folder()));
    QString error;
    // The bytes written are the ones read, not a re-encoding, so an old-layout file keeps its old
    // layout.
    if (!writeAtomically(FilePath(name), bytes, &error))
        return fail(Error::WriteFailed, error);
    if (importedName)
        *importedName = name;
    return Result();
}

CProtocolStore::Result CProtocolStore::Confirm(const QString &name, const QString &selected,
                                               const Fields &fields) const
{
    // Example: selected is "A", the protocol in use, and name is " B " with no B.data. B.data is
    // written with trimmed texts and A.data is removed. The setting becomes "B" with inUseRenamed,
    // and since InUse() is now "B", the protocol is reloaded.
    const QString n = name.trimmed();
    // A changed name must not land on another protocol: that one would be lost without a word.
    if (n != selected && NameProblem(n).isEmpty() && QFileInfo::exists(FilePath(n)))
        return fail(Error::Exists,
                    QStringLiteral("This agreement already exists, please confirm and save as"));
    // Saving comes before deleting, so a failed save leaves the selected entry's file untouched.
    // An invalid n is reported here by Save, because the existence test above skips names that
    // fail NameProblem.
    Result r = Save(n, trimmed(fields));
    if (!r.ok())
        return r;
    // Read before the rename, so it still holds the old name.
    const QString inUse = InUse();
    // A changed name renames: the file of the entry that was selected goes, and the setting of
    // the protocol in use follows it.
    if (!selected.isEmpty() && selected != n && Exists(selected)) {
        QFile::remove(FilePath(selected));
        if (inUse == selected) {
            setInUse(n);
            r.inUseRenamed = true;
        }
    }
    // InUse() is read again to see a setting renamed just above.
    if (InUse() == n)
        r.reloaded = LoadIntoManager(n);
    return r;
}

CProtocolStore::Result CProtocolStore::SaveAs(const QString &name, const Fields &fields) const
{
    const QString n = name.trimmed();
    Result r = checkName(n);
    if (!r.ok())
        return r;
    // Unlike in Confirm, any existing file of that name is refused, even the one being edited.
    if (QFileInfo::exists(FilePath(n)))
        return fail(Error::Exists,
                    QStringLiteral("This agreement already exists, please confirm and save as"));
    return Save(n, trimmed(fields));
}

bool CProtocolStore::LoadIntoManager(const QString &name) const
{
    Fields fields;
    // A strictly read file may hold only some fields. The Apply methods set only the fields
    // present, so the others keep the values the manager had.
    if (!Load(name, &fields).ok())
        return false;
    if (m_kind == ProtocolKind::Screen)
        CProtocolMgr::Instance()->ApplyScreenFields(fields);
    else
        CProtocolMgr::Instance()->ApplyMatrixFields(fields);
    return true;
}
