#pragma once

#include <QString>
#include <QStringList>

// The data folder holds everything the program keeps: LocalConfig.ini, the skin, protocol,
// plan and EDID folders, crash dumps. It is the executable's folder for a portable install
// (writable, or already holding LocalConfig.ini), else the per-user data location; --data-dir
// overrides. The process makes it its working directory so relative paths resolve there.
namespace DataFolder {

// Picks the folder from the arguments (--data-dir DIR or --data-dir=DIR) or the rules above.
QString Resolve(const QStringList &arguments);
// Creates the folder if needed, seeds what is missing from the built-in defaults (never
// overwriting a file the user has), and changes the working directory to it.
// Returns false with a message when the folder cannot be used.
bool Enter(const QString &folder, QString *error = nullptr);
// Copies every built-in default file that is missing below folder; returns how many.
int Seed(const QString &folder);
// True when a file can be created in the folder (tried, not guessed from permission bits,
// which say nothing for root or a read-only mount).
bool IsWritable(const QString &folder);
// Removes "--data-dir DIR" / "--data-dir=DIR" from an argument list.
QStringList StripDataDirArgument(const QStringList &arguments);

} // namespace DataFolder
