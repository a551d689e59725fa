/*
 * Keeps EDID files in one local folder and turns them into the hex payload of an EDID_Trans
 * command. Every entry point that takes a file name runs NameError first, so only a bare name
 * inside the folder is opened, copied to or removed. Read checks the name, the kind and the size
 * before Encode sees any bytes. TransCommand passes the result to ProcessorProtocol::EdidTrans
 * only when no error was set.
 */
#include "sources/EdidStore.h"

#include "link/ConsoleText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace EdidStore {

namespace {

// Translation context "EdidStore" for these free functions, which have no QObject to call tr on.
QString tr(const char *text)
{
    return QCoreApplication::translate("EdidStore", text);
}

} // namespace

QString Folder()
{
    // Resolved against the working directory at each call, so a later change of directory moves
    // the folder.
    return QDir::current().absoluteFilePath(QStringLiteral("EDID"));
}

bool EnsureFolder(const QString &folder, QString *error)
{
    if (QDir().mkpath(folder))
        return true;
    if (error)
        *error = tr("The EDID folder %1 cannot be created.").arg(QDir::toNativeSeparators(folder));
    return false;
}

QString Label(const QString &fileName)
{
    QString label = fileName;
    // Removes every occurrence, not just a suffix: "a.bin.txt" gives "a".
    label.remove(QStringLiteral(".bin"));
    label.remove(QStringLiteral(".txt"));
    return label;
}

QList<Entry> List(const QString &folder)
{
    QList<Entry> out;
    const QDir dir(folder);
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.bin"), QStringLiteral("*.txt")},
                          QDir::Files | QDir::Readable | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &f : files)
        out.append({f.fileName(), Label(f.fileName())});
    return out;
}

QString NameError(const QString &fileName)
{
    // A separator of either kind, a dot name or a NUL would let the name reach outside the folder
    // or be cut short, so each is refused.
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String("..") ||
        fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')) ||
        fileName.contains(QChar(0))) {
        return tr("\"%1\" is not a file name of the EDID folder.").arg(fileName);
    }
    return QString();
}

Kind KindOf(const QString &fileName)
{
    // Tested by containment, .bin before .txt: "a.txt.bin" and "a.bin.txt" are both Bin.
    if (fileName.contains(QStringLiteral(".bin")))
        return Kind::Bin;
    if (fileName.contains(QStringLiteral(".txt")))
        return Kind::Txt;
    return Kind::None;
}

Payload Encode(Kind kind, const QByteArray &content, const QString &fileName)
{
    if (kind == Kind::None)
        return {QString(), tr("%1 is neither a .bin nor a .txt file.").arg(fileName)};
    if (content.isEmpty())
        return {QString(), tr("The EDID file %1 is empty.").arg(fileName)};
    if (kind == Kind::Bin)
        return {QString::fromLatin1(content.toHex()), QString()};

    // The text goes inside a processor command: only hex digits may reach it, or a "<", ">"
    // or "," in the file would become commands of its own.
    QString hex;
    hex.reserve(content.size());
    for (char c : content) {
        const QChar ch = QLatin1Char(c);
        // White space, line breaks included, is dropped: "0a FF\n" becomes "0aFF"; the case of the
        // digits is kept.
        if (ch.isSpace())
            continue;
        if (ConsoleText::HexDigit(ch) < 0)
            return {QString(),
                    tr("The EDID file %1 holds other text than hexadecimal digits.").arg(fileName)};
        hex.append(ch);
    }
    if (hex.isEmpty())
        return {QString(), tr("The EDID file %1 is empty.").arg(fileName)};
    // Each byte needs two digits, so "abc" is refused.
    if (hex.size() % 2 != 0)
        return {QString(), tr("The EDID file %1 holds an odd number of hexadecimal digits.").arg(fileName)};
    return {hex, QString()};
}

Payload Read(const QString &folder, const QString &fileName)
{
    const QString nameError = NameError(fileName);
    if (!nameError.isEmpty())
        return {QString(), nameError};
    const Kind kind = KindOf(fileName);
    if (kind == Kind::None)
        return Encode(kind, QByteArray(), fileName);
    QFile f(QDir(folder).filePath(fileName));
    if (!f.open(QIODevice::ReadOnly))
        return {QString(), tr("The EDID file %1 cannot be read: %2").arg(fileName, f.errorString())};
    // Checked on the open file before reading; the read below is bounded as well, so at most
    // kMaxBytes plus one byte is ever loaded.
    if (f.size() > kMaxBytes)
        return {QString(),
                tr("The EDID file %1 is larger than %2 bytes.").arg(fileName, QString::number(kMaxBytes))};
    return Encode(kind, f.read(kMaxBytes + 1), fileName);
}

ProcessorProtocol::Built TransCommand(const QString &folder, const QString &port, const QString &fileName)
{
    const Payload p = Read(folder, fileName);
    if (!p.ok())
        return {QString(), p.error};
    return ProcessorProtocol::EdidTrans(port, p.hex);
}

Imported Import(const QString &folder, const QString &sourcePath)
{
    Imported out;
    QString normalised = sourcePath;
    // Only the copy used for the name is normalised, so "C:\in\a.bin" yields "a.bin" while the
    // copy still opens the path as given.
    normalised.replace(QLatin1Char('\\'), QLatin1Char('/'));
    out.fileName = normalised.section(QLatin1Char('/'), -1);
    out.error = NameError(out.fileName);
    if (!out.ok())
        return out;
    if (KindOf(out.fileName) == Kind::None) {
        out.error = tr("%1 is neither a .bin nor a .txt file.").arg(out.fileName);
        return out;
    }
    if (!EnsureFolder(folder, &out.error))
        return out;
    const QString target = QDir(folder).filePath(out.fileName);
    // An existing file is never overwritten: existed is set while error stays empty, so the result
    // still counts as ok.
    if (QFileInfo::exists(target)) {
        out.existed = true;
        return out;
    }
    QFile source(sourcePath);
    if (!source.copy(target))
        out.error =
            tr("%1 cannot be copied into the EDID folder: %2").arg(out.fileName, source.errorString());
    return out;
}

QString Remove(const QString &folder, const QString &fileName)
{
    const QString nameError = NameError(fileName);
    if (!nameError.isEmpty())
        return nameError;
    QFile f(QDir(folder).filePath(fileName));
    if (!f.exists())
        return tr("The EDID file %1 does not exist.").arg(fileName);
    if (!f.remove())
        return tr("The EDID file %1 cannot be removed: %2").arg(fileName, f.errorString());
    return QString();
}

} // namespace EdidStore
