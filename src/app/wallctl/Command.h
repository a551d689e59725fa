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
};

// Registration at static-initialisation time: static wallctl::Registrar r({...});
struct Registrar
{
    explicit Registrar(Command command);
};

const QList<Command> &Commands();

// Standard output and error, line by line (UTF-8).
void Out(const QString &line);
void Err(const QString &line);
// Prints "wallctl NAME: message" on stderr and returns the given exit code.
int Fail(const QString &command, const QString &message, int code = Failure);

// Small argument helpers shared by the subcommands.
// Takes "--name VALUE" (or "--name=VALUE") out of args; returns true when present.
bool TakeOption(QStringList &args, const QString &name, QString *value);
// Takes a bare "--flag" out of args.
bool TakeFlag(QStringList &args, const QString &name);

// wallctl works inside the data folder; a path the user typed is relative to the folder the
// user started it in. SetCallerDir is called once before moving; CallerPath resolves a path.
void SetCallerDir(const QString &dir);
QString CallerPath(const QString &path);

} // namespace wallctl
