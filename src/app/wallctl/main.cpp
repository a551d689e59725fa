/*
 * Entry point of wallctl. It reads the global options that come before the command name and then
 * looks the command up. Next it separates the arguments protected by "--" and answers -h/--help
 * for commands that do not handle help themselves. For commands that use the data folder, it
 * enters the chosen folder and loads the local configuration. Finally it runs the command with the
 * remaining arguments and returns the command's code as the exit code.
 */
#include "Command.h"

#include "config/LocalConfig.h"
#include "base/DataFolder.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

using namespace wallctl;

namespace {

const QString kUsage = QStringLiteral("usage: wallctl [--data-dir DIR | --portable] COMMAND [ARGS...]");

// Commands are listed in name order, whatever order Commands() returns them in. Each one gets its
// synopsis line and then an indented summary.
void printHelp()
{
    Out(kUsage);
    Out(QStringLiteral("Command-line client of the video wall console."));
    Out(QString());
    QList<Command> commands = Commands();
    std::sort(commands.begin(), commands.end(),
              [](const Command &a, const Command &b) { return a.name < b.name; });
    for (const Command &c : commands) {
        Out(Wrap(QStringLiteral("  ") + c.synopsis, 80, 8));
        Out(QStringLiteral("      ") + Wrap(c.summary, 74, 6));
    }
    Out(QString());
    Out(Wrap(QStringLiteral("Every command takes -h or --help. \"--\" ends the options: what follows is "
                            "taken as it stands, even when it starts with \"-\".")));
    Out(Wrap(QStringLiteral("Data folder: --data-dir DIR, else the program's folder when it holds a file "
                            "\"portable\" (or --portable), else ~/.local/share/wallconsole with the settings "
                            "in ~/.config/wallconsole.")));
    Out(QStringLiteral("Exit codes: 0 ok, 1 failure, 2 bad usage."));
}

// With an empty message only the usage lines are printed. The return value is always Usage.
int usageError(const QString &message)
{
    if (!message.isEmpty())
        Err(QStringLiteral("wallctl: ") + message);
    Err(kUsage);
    Err(QStringLiteral("Try 'wallctl --help' for more information."));
    return Usage;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("wallconsole"));
    QCoreApplication::setApplicationVersion(QStringLiteral(WALL_VERSION));

    // Global options stand before the command.
    QStringList args = app.arguments().mid(1);
    QStringList global;
    // Parsing stops at the first argument not starting with "-", which is the command name, or at
    // "--". Options after the command name are always left to the command.
    while (!args.isEmpty() && args.first().startsWith(QLatin1Char('-')) &&
           args.first() != QLatin1String("--")) {
        const QString a = args.takeFirst();
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            printHelp();
            return Ok;
        }
        if (a == QLatin1String("--version")) {
            Out(QStringLiteral("wallctl %1").arg(QStringLiteral(WALL_VERSION)));
            return Ok;
        }
        if (a == QLatin1String("--portable")) {
            global << a;
        } else if (a == QLatin1String("--data-dir")) {
            if (args.isEmpty() || args.first().isEmpty())
                return usageError(QStringLiteral("--data-dir needs a folder"));
            global << a << args.takeFirst();
        } else if (a.startsWith(QLatin1String("--data-dir="))) {
            // 11 is the length of "--data-dir=" itself, so this catches an equals sign with
            // nothing after it.
            if (a.size() == 11)
                return usageError(QStringLiteral("--data-dir needs a folder"));
            global << a;
        } else {
            return usageError(QStringLiteral("unknown option %1").arg(a));
        }
    }
    if (!args.isEmpty() && args.first() == QLatin1String("--"))
        args.removeFirst();
    if (args.isEmpty())
        return usageError(QString());

    const QString name = args.takeFirst();
    const Command *c = FindCommand(name);
    if (!c)
        return usageError(QStringLiteral("unknown command \"%1\"").arg(name));

    // "--" ends the options: what follows is never taken for one.
    const qsizetype dashes = args.indexOf(QStringLiteral("--"));
    const QStringList options = dashes < 0 ? args : args.mid(0, dashes);
    if (dashes >= 0) {
        SetProtectedTail(static_cast<int>(args.size() - dashes - 1));
        args.removeAt(dashes);
    }
    // Help flags are looked for only before "--". Commands with ownHelp get them unchanged in
    // args.
    if (!c->ownHelp &&
        (options.contains(QStringLiteral("-h")) || options.contains(QStringLiteral("--help")))) {
        PrintCommandHelp(*c);
        return Ok;
    }

    if (c->usesDataFolder) {
        QString error;
        // The caller's working directory is recorded before the data folder is entered.
        SetCallerDir(QDir::currentPath());
        if (!DataFolder::Enter(DataFolder::Choose(global), &error))
            return Fail(name, error);
        CLocalConfig::Instance()->LoadConfig();
        CLocalConfig::Instance()->LoadClockTimes();
        // A problem with loading is shown only as a warning, and the command still runs.
        if (!CLocalConfig::Instance()->LoadProblem().isEmpty())
            Err(QStringLiteral("wallctl: warning: %1").arg(CLocalConfig::Instance()->LoadProblem()));
    }
    return c->run(args);
}
