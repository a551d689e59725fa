#include "Command.h"

#include "link/CommunProc.h"

#include <QSerialPortInfo>

namespace wallctl {
namespace {

int runPorts(const QStringList &args)
{
    if (!args.isEmpty())
        return Fail(QStringLiteral("ports"), QStringLiteral("takes no arguments"), Usage);
    QStringList names;
    EnumSerialPorts(names);
    for (const QString &name : names) {
        const QSerialPortInfo info(name);
        QString line = QStringLiteral("%1\t%2").arg(name, info.systemLocation());
        if (!info.description().isEmpty())
            line += QLatin1Char('\t') + info.description();
        Out(line);
    }
    if (names.isEmpty())
        Err(QStringLiteral("wallctl ports: no serial ports found (a pseudo-terminal is opened by its path)"));
    return Ok;
}

Registrar reg({QStringLiteral("ports"), QStringLiteral("ports"),
               QStringLiteral("List the machine's serial ports (name, device path, description)."), runPorts,
               false});

} // namespace
} // namespace wallctl
