#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// wallctl's subcommands register themselves here, one file each (cmd_*.cpp), so adding a
// subcommand touches no other file. Exit codes: 0 ok, 1 failure, 2 bad usage.
namespace wallctl {

enum Exit { Ok = 0, Failure = 1, Usage = 2 };

struct Command
{
    QString name;
    QString synopsis; // one usage line, e.g. "config"
    QString summary;  // one sentence for --help
    std::function<int(const QStringList &args)> run;
    // Commands that read no settings and files (ports, frame, scramble) run without entering,
    // let alone creating, a data folder.
    bool usesDataFolder = true;
    // Commands that print a help of their own for -h/--help; the others get usage and summary.
    bool ownHelp = false;
};

// Registration at static-initialisation time: static wallctl::Registrar r({...});
struct Registrar
{
    explicit Registrar(Command command);
};

const QList<Command> &Commands();

const Command *FindCommand(const QString &name);

// Standard output and error, line by line (UTF-8).
void Out(const QString &line);
void Err(const QString &line);
// Prints "wallctl NAME: message" on stderr and returns the given exit code. A usage error
// (code Usage) adds the command's short usage and "Try 'wallctl --help' ...".
int Fail(const QString &command, const QString &message, int code = Failure);
// The command's usage and summary for NAME -h/--help, wrapped at 80 columns.
void PrintCommandHelp(const Command &command);
// A line of a help text, wrapped at 80 columns: continuation lines line up under the
// description column of a two-column line ("  --opt X   what it does"), else under its indent.
void HelpOut(const QString &line);
// Wraps text at width columns; lines after the first are indented by indent spaces.
QString Wrap(const QString &text, int width = 80, int indent = 0);
// True when the messages of this process should be Chinese (LANGUAGE, LC_ALL, LC_MESSAGES or
// LANG names a zh locale).
bool ChineseLocale();

// Small argument helpers shared by the subcommands. Arguments after "--" are never options:
// main removes the "--" and protects that many trailing arguments from these helpers.
void SetProtectedTail(int count);
// Takes "--name VALUE" (or "--name=VALUE") out of args; returns true when present.
bool TakeOption(QStringList &args, const QString &name, QString *value);
// Takes a bare "--flag" out of args.
bool TakeFlag(QStringList &args, const QString &name);
// True when args holds name among its options (not after "--").
bool HasOption(const QStringList &args, const QString &name);

// wallctl works inside the data folder; a path the user typed is relative to the folder the
// user started it in. SetCallerDir is called once before moving; CallerPath resolves a path.
void SetCallerDir(const QString &dir);
QString CallerPath(const QString &path);

} // namespace wallctl
