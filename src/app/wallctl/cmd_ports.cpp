/*
 * Implements `wallctl ports`. It prints one tab-separated line for each serial port
 * SerialPorts::List returns. Then, on standard error, it prints a permission hint for each port
 * this user cannot open, or a note when none were found. The exit is Ok whenever no arguments were
 * given, even with no ports or none openable.
 */
#include "Command.h"

#include "link/SerialPorts.h"

namespace wallctl {
namespace {

int runPorts(const QStringList &args)
{
    if (!args.isEmpty())
        return Fail(QStringLiteral("ports"), QStringLiteral("takes no arguments"), Usage);
    const QList<SerialPorts::Port> ports = SerialPorts::List();
    for (const SerialPorts::Port &p : ports) {
        // Tab-separated for scripts: name, path, description, stable by-id path, access.
        const QString access = p.openable       ? QStringLiteral("ok")
                               : p.groupMayOpen ? QStringLiteral("no access (group %1)").arg(p.group)
                                                : QStringLiteral("no access (owner %1 only)").arg(p.owner);
        Out(QStringList {p.name, p.path, p.description, p.byId, access}.join(QLatin1Char('\t')));
    }
    // Hints come in a second pass, after every port line, so standard output stays a clean table
    // for scripts.
    for (const SerialPorts::Port &p : ports)
        if (!p.openable)
            Err(QStringLiteral("wallctl ports: ") + SerialPorts::PermissionHint(p.path));
    if (ports.isEmpty())
        Err(QStringLiteral("wallctl ports: no serial ports found (a pseudo-terminal is opened by its path)"));
    return Ok;
}

Registrar
    reg({QStringLiteral("ports"), QStringLiteral("ports"),
         QStringLiteral("List the machine's serial ports, tab-separated: name, device path, description, "
                        "/dev/serial/by-id path, and \"ok\" or why this user cannot open it."),
         runPorts, false});

} // namespace
} // namespace wallctl
