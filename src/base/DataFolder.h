#pragma once

#include <QString>
#include <QStringList>

// The data folder holds everything the program keeps: the skin, protocol, plan and EDID
// folders, logs and crash reports; the settings file LocalConfig.ini sits in it too, except
// for a per-user install, which keeps it in the user's configuration folder. The process makes
// the data folder its working directory so relative paths resolve there.
//
// Which folder, first match wins:
//   --data-dir DIR                          DIR (settings inside)
//   --portable, or a file "portable" beside the executable
//                                           the executable's folder (portable install)
//   LocalConfig.ini beside the executable   the executable's folder (an older portable install)
//   otherwise                               ~/.local/share/wallconsole, settings in
//                                           ~/.config/wallconsole/LocalConfig.ini (XDG folders)
// A new data folder is seeded from the installed defaults (share/wallconsole beside the
// program's bin folder) or, without an install, from the defaults built into the program.
namespace DataFolder {

struct Choice
{
    enum class Kind { Given, Portable, OlderPortable, PerUser };
    Kind kind = Kind::PerUser;
    QString folder;       // absolute data folder
    QString settingsFile; // absolute path of LocalConfig.ini
};

// Picks the folder from the arguments and the rules above; exeDir is the executable's folder.
Choice Choose(const QStringList &arguments, const QString &exeDir);
// The same for this process.
Choice Choose(const QStringList &arguments);
// Choose(arguments).folder.
QString Resolve(const QStringList &arguments);
// One line naming the choice, for the log ("per-user", "portable", ...).
QString Describe(const Choice &choice);

// Creates the folder (and Dump/ and Log/ in it) if needed, seeds what is missing from the
// defaults (never overwriting a file the user has), points the settings at choice.settingsFile
// and changes the working directory to the folder. Returns false with a message when the
// folder cannot be used.
bool Enter(const Choice &choice, QString *error = nullptr);
// Enter for a folder that holds its own settings file.
bool Enter(const QString &folder, QString *error = nullptr);
// Copies every default file that is missing below folder; returns how many.
int Seed(const QString &folder);
// True when a file can be created in the folder (tried, not guessed from permission bits,
// which say nothing for root or a read-only mount).
bool IsWritable(const QString &folder);
// Where the defaults come from: the installed share/wallconsole folder, or ":/seed".
QString DefaultsFolder();
// Removes "--data-dir DIR" / "--data-dir=DIR" from an argument list.
QStringList StripDataDirArgument(const QStringList &arguments);

} // namespace DataFolder
