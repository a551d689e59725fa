/*
 * Chooses where the program keeps its data and settings from the command line and the files beside
 * the executable, then prepares and enters that folder. Choose checks, in order: --data-dir;
 * --portable or a "portable" file beside the program; a LocalConfig.ini beside the program;
 * otherwise the per-user data and config folders. Enter creates the folder with Dump and Log,
 * copies in missing defaults, makes it the working directory, and hands CLocalConfig the settings
 * file path. It passes an empty name instead when the settings live in the data folder.
 */
#include "base/DataFolder.h"

#include "config/LocalConfig.h"
#include "base/LogCategories.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>

namespace DataFolder {

namespace {
const QString kOption = QStringLiteral("--data-dir");
const QString kSettings = QStringLiteral("LocalConfig.ini");

QString explicitFolder(const QStringList &arguments)
{
    // Scanning stops at "--". Both "--data-dir X" and "--data-dir=X" are accepted and the first
    // one wins; a final "--data-dir" with no value is ignored.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == QLatin1String("--"))
            break;
        if (a == kOption && i + 1 < arguments.size())
            return arguments.at(i + 1);
        if (a.startsWith(kOption + QLatin1Char('=')))
            return a.mid(kOption.size() + 1);
    }
    return QString();
}

bool portableAsked(const QStringList &arguments)
{
    const int end = arguments.indexOf(QStringLiteral("--"));
    // indexOf returns -1 when there is no "--", and then the whole list is searched.
    return arguments.mid(0, end < 0 ? arguments.size() : end).contains(QStringLiteral("--portable"));
}

// $XDG_..._HOME/wallconsole, with the XDG defaults when the variable is unset.
QString userFolder(QStandardPaths::StandardLocation location, const char *fallback)
{
    QString base = QStandardPaths::writableLocation(location);
    // An empty standard location falls back to the home folder plus the given path.
    if (base.isEmpty())
        base = QDir::homePath() + QLatin1String(fallback);
    return base + QStringLiteral("/wallconsole");
}
} // namespace

Choice Choose(const QStringList &arguments, const QString &exeDir)
{
    Choice c;
    const QString given = explicitFolder(arguments);
    if (!given.isEmpty()) {
        c.kind = Choice::Kind::Given;
        // A relative path is resolved against the current directory at the time of the call.
        c.folder = QFileInfo(given).absoluteFilePath();
    } else if (portableAsked(arguments) || QFileInfo::exists(exeDir + QStringLiteral("/portable"))) {
        c.kind = Choice::Kind::Portable;
        c.folder = exeDir;
    } else if (QFileInfo::exists(exeDir + QLatin1Char('/') + kSettings)) {
        // Installs from before the per-user folders kept everything beside the program.
        c.kind = Choice::Kind::OlderPortable;
        c.folder = exeDir;
    } else {
        c.kind = Choice::Kind::PerUser;
        c.folder = userFolder(QStandardPaths::GenericDataLocation, "/.local/share");
        c.settingsFile =
            userFolder(QStandardPaths::GenericConfigLocation, "/.config") + QLatin1Char('/') + kSettings;
        // Returns early because per-user settings live in the config folder, not beside the data.
        return c;
    }
    c.settingsFile = c.folder + QLatin1Char('/') + kSettings;
    return c;
}

Choice Choose(const QStringList &arguments)
{
    return Choose(arguments, QCoreApplication::applicationDirPath());
}

QString Resolve(const QStringList &arguments)
{
    return Choose(arguments).folder;
}

QString Describe(const Choice &choice)
{
    switch (choice.kind) {
    case Choice::Kind::Given: return QStringLiteral("given folder");
    case Choice::Kind::Portable: return QStringLiteral("portable");
    case Choice::Kind::OlderPortable: return QStringLiteral("portable (LocalConfig.ini beside the program)");
    case Choice::Kind::PerUser: return QStringLiteral("per-user");
    }
    return QString();
}

QString DefaultsFolder()
{
    // bin/../share/wallconsole of an install; the build tree has no such folder.
    const QString installed =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../share/wallconsole");
    // The styleSheet check tells an install tree apart; otherwise the defaults come from the
    // :/seed resource.
    if (QFileInfo::exists(installed + QStringLiteral("/styleSheet")))
        return QDir(installed).canonicalPath();
    return QStringLiteral(":/seed");
}

int Seed(const QString &folder)
{
    int copied = 0;
    const QString root = DefaultsFolder();
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // Strips the root and its slash: ":/seed/pics/a.png" under ":/seed" gives "pics/a.png".
        const QString relative = source.mid(root.size() + 1);
        // The installed defaults folder also holds the manuals and translations; only the
        // skin and the sample protocols belong in a data folder.
        static const QStringList seeded {QStringLiteral("styleSheet/"), QStringLiteral("pics/"),
                                         QStringLiteral("Protocol/"), QStringLiteral("ProtocolMatrix/")};
        if (!std::any_of(seeded.begin(), seeded.end(),
                         [&](const QString &s) { return relative.startsWith(s); }))
            continue;
        const QString target = folder + QLatin1Char('/') + relative;
        // Existing files are never overwritten, so a user's edits survive; only missing files are
        // copied.
        if (QFileInfo::exists(target))
            continue;
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (QFile::copy(source, target)) {
            // Copies of resources and installed files come out read-only; the user owns these now.
            QFile::setPermissions(target,
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
            ++copied;
        } else {
            qCWarning(lcFile).noquote() << "cannot seed" << target << "from" << source;
        }
    }
    // Copy failures are only logged; Enter ignores the count.
    return copied;
}

bool Enter(const Choice &choice, QString *error)
{
    const QString &folder = choice.folder;
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("cannot create the data folder %1").arg(folder);
        return false;
    }
    // Crash reports and logs always have a place to go.
    QDir(folder).mkpath(QStringLiteral("Dump"));
    QDir(folder).mkpath(QStringLiteral("Log"));
    Seed(folder);
    // Entered only after Dump and Log exist, so relative paths such as Dump/ resolve inside the
    // data folder from here on.
    if (!QDir::setCurrent(folder)) {
        if (error)
            *error = QStringLiteral("cannot enter the data folder %1").arg(folder);
        return false;
    }
    const QString settingsDir = QFileInfo(choice.settingsFile).absolutePath();
    // Compares folders, not strings, so an equivalent path to the data folder counts as the same
    // folder.
    if (QDir(settingsDir) != QDir(folder)) {
        if (!QDir().mkpath(settingsDir)) {
            if (error)
                *error = QStringLiteral("cannot create the settings folder %1").arg(settingsDir);
            return false;
        }
        CLocalConfig::SetFileName(choice.settingsFile);
    } else {
        CLocalConfig::SetFileName(QString());
    }
    return true;
}

bool Enter(const QString &folder, QString *error)
{
    // Treated as a given folder, with the settings kept inside it.
    Choice c;
    c.kind = Choice::Kind::Given;
    c.folder = QFileInfo(folder).absoluteFilePath();
    c.settingsFile = c.folder + QLatin1Char('/') + kSettings;
    return Enter(c, error);
}

QStringList StripDataDirArgument(const QStringList &arguments)
{
    QStringList out;
    // Drops every occurrence in both forms, including any after "--"; the separate form also drops
    // the value that follows it.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == kOption) {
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
    // Succeeds only when a file can be created in the folder; the probe is removed when it goes
    // out of scope.
    QTemporaryFile probe(folder + QStringLiteral("/.write-probe-XXXXXX"));
    return probe.open();
}

} // namespace DataFolder
