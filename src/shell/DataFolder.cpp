/*
 * Chooses, creates, seeds and enters the program's data folder. Resolve takes the folder from a
 * --data-dir argument, otherwise the executable's folder, otherwise the per-user location. Enter
 * creates the folder, copies in any defaults missing from the :/seed resources and makes it the
 * working directory. StripDataDirArgument removes the same two option forms that explicitFolder
 * reads.
 */
#include "shell/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace DataFolder {

namespace {
const QString kOption = QStringLiteral("--data-dir");

// The first --data-dir wins, whether given as two arguments or as --data-dir=DIR; a final
// --data-dir with no value after it is skipped.
QString explicitFolder(const QStringList &arguments)
{
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == kOption && i + 1 < arguments.size())
            return arguments.at(i + 1);
        // For example, "--data-dir=/srv/wall" gives "/srv/wall", while "--data-dir=" gives an
        // empty string, which Resolve treats as not given.
        if (a.startsWith(kOption + QLatin1Char('=')))
            return a.mid(kOption.size() + 1);
    }
    return QString();
}
} // namespace

QString Resolve(const QStringList &arguments)
{
    const QString given = explicitFolder(arguments);
    if (!given.isEmpty())
        return QFileInfo(given).absoluteFilePath();

    const QString exeDir = QCoreApplication::applicationDirPath();
    const QFileInfo exeInfo(exeDir);
    // An existing LocalConfig.ini keeps a portable install in the executable's folder even when
    // that folder is not writable.
    if (QFileInfo::exists(exeDir + QStringLiteral("/LocalConfig.ini")) || exeInfo.isWritable())
        return exeDir;
    QString user = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (user.isEmpty())
        user = QDir::homePath() + QStringLiteral("/.local/share/wallconsole");
    return user;
}

int Seed(const QString &folder)
{
    int copied = 0;
    const QString root = QStringLiteral(":/seed");
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // For example, ":/seed/skins/a.qss" becomes "skins/a.qss" below folder.
        const QString relative = source.mid(root.size() + 1);
        const QString target = folder + QLatin1Char('/') + relative;
        // A file already present is never overwritten.
        if (QFileInfo::exists(target))
            continue;
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (QFile::copy(source, target)) {
            // Resource copies come out read-only; the user owns these files now.
            QFile::setPermissions(target,
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
            ++copied;
        }
    }
    return copied;
}

bool Enter(const QString &folder, QString *error)
{
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("cannot create the data folder %1").arg(folder);
        return false;
    }
    // Seeding failures are not reported; only creating and entering the folder decide the result.
    Seed(folder);
    if (!QDir::setCurrent(folder)) {
        if (error)
            *error = QStringLiteral("cannot enter the data folder %1").arg(folder);
        return false;
    }
    return true;
}

QStringList StripDataDirArgument(const QStringList &arguments)
{
    QStringList out;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == kOption) {
            // Also skips the option's value; when the option is the last argument, the skip just
            // ends the loop.
            ++i;
            continue;
        }
        if (a.startsWith(kOption + QLatin1Char('=')))
            continue;
        out << a;
    }
    return out;
}

bool IsWritable(const QString &folder)
{
    // The probe file is removed when probe goes out of scope.
    QTemporaryFile probe(folder + QStringLiteral("/.write-probe-XXXXXX"));
    return probe.open();
}

} // namespace DataFolder
