#include "Command.h"

#include "config/LocalConfig.h"
#include "shell/DataFolder.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

using namespace wallctl;

namespace {

void printHelp()
{
    Out(QStringLiteral("usage: wallctl [--data-dir DIR] COMMAND [ARGS...]"));
    Out(QStringLiteral("Command-line client of the video wall console."));
    Out(QString());
    QList<Command> commands = Commands();
    std::sort(commands.begin(), commands.end(),
              [](const Command &a, const Command &b) { return a.name < b.name; });
    for (const Command &c : commands)
        Out(QStringLiteral("  %1\n      %2").arg(c.synopsis, c.summary));
    Out(QString());
    Out(QStringLiteral("Exit codes: 0 ok, 1 failure, 2 bad usage."));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("wallconsole"));
    QCoreApplication::setApplicationVersion(QStringLiteral(WALL_VERSION));

    QStringList args = app.arguments().mid(1);
    QString dataDir;
    if (args.contains(QStringLiteral("--data-dir")) ||
        !args.filter(QStringLiteral("--data-dir=")).isEmpty()) {
        if (!TakeOption(args, QStringLiteral("--data-dir"), &dataDir) || dataDir.isEmpty())
            return Fail(QStringLiteral("--data-dir"), QStringLiteral("needs a folder"), Usage);
    }

    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        printHelp();
        return args.isEmpty() ? Usage : Ok;
    }
    if (args.first() == QLatin1String("--version")) {
        Out(QStringLiteral("wallctl %1").arg(QStringLiteral(WALL_VERSION)));
        return Ok;
    }

    const QString name = args.takeFirst();
    for (const Command &c : Commands()) {
        if (c.name != name)
            continue;
        const QString folder = DataFolder::Resolve(
            dataDir.isEmpty() ? QStringList() : QStringList {QStringLiteral("--data-dir"), dataDir});
        QString error;
        SetCallerDir(QDir::currentPath());
        if (!DataFolder::Enter(folder, &error))
            return Fail(name, error);
        CLocalConfig::Instance()->LoadConfig();
        CLocalConfig::Instance()->LoadClockTimes();
        if (!CLocalConfig::Instance()->LoadProblem().isEmpty())
            Err(QStringLiteral("wallctl: warning: %1").arg(CLocalConfig::Instance()->LoadProblem()));
        return c.run(args);
    }
    return Fail(name, QStringLiteral("unknown command (see wallctl --help)"), Usage);
}
