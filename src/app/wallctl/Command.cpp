#include "Command.h"

#include <QDir>
#include <QTextStream>

#include <cstdio>

namespace wallctl {

namespace {
QList<Command> &registry()
{
    static QList<Command> commands;
    return commands;
}
} // namespace

Registrar::Registrar(Command command)
{
    registry().append(std::move(command));
}

const QList<Command> &Commands()
{
    return registry();
}

void Out(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    fflush(stdout);
}

void Err(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    fflush(stderr);
}

int Fail(const QString &command, const QString &message, int code)
{
    Err(QStringLiteral("wallctl %1: %2").arg(command, message));
    return code;
}

bool TakeOption(QStringList &args, const QString &name, QString *value)
{
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == name) {
            if (i + 1 >= args.size())
                return false;
            *value = args[i + 1];
            args.removeAt(i + 1);
            args.removeAt(i);
            return true;
        }
        if (args[i].startsWith(name + QLatin1Char('='))) {
            *value = args[i].mid(name.size() + 1);
            args.removeAt(i);
            return true;
        }
    }
    return false;
}

bool TakeFlag(QStringList &args, const QString &name)
{
    return args.removeAll(name) > 0;
}

} // namespace wallctl

namespace wallctl {

namespace {
QString &callerDir()
{
    static QString dir;
    return dir;
}
} // namespace

void SetCallerDir(const QString &dir)
{
    callerDir() = dir;
}

QString CallerPath(const QString &path)
{
    if (path.isEmpty() || callerDir().isEmpty())
        return path;
    return QDir::cleanPath(QDir(callerDir()).absoluteFilePath(path));
}

} // namespace wallctl
