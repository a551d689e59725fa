#include "Command.h"

#include "config/LocalConfig.h"

#include <QDir>
#include <QRegularExpression>
#include <QSettings>

namespace wallctl {
namespace {

int printConfig()
{
    Out(QStringLiteral("# %1/%2").arg(QDir::currentPath(), CLocalConfig::FileName()));
    for (const CLocalConfig::Entry &e : CLocalConfig::Instance()->AllEntries())
        Out(QStringLiteral("%1=%2%3").arg(e.key, e.value,
                                          e.isDefault ? QStringLiteral("  (default)") : QString()));
    return Ok;
}

int setConfig(const QString &key, const QString &value)
{
    const QString cmd = QStringLiteral("config");
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*/[A-Za-z0-9_]+$"));
    if (!shape.match(key).hasMatch())
        return Fail(cmd, QStringLiteral("a key is GROUP/NAME, for example Net/Port"), Usage);
    // Passwords and access codes are stored as salted hashes only: they have their own command.
    if (key.startsWith(QLatin1String("Login/Reference")) || key.startsWith(QLatin1String("Advance/Code")))
        return Fail(cmd, QStringLiteral("%1 holds a password hash; use wallctl passwd").arg(key));
    QSettings s(CLocalConfig::FileName(), QSettings::IniFormat);
    s.setValue(key, value);
    s.sync();
    if (s.status() != QSettings::NoError)
        return Fail(
            cmd, QStringLiteral("cannot write %1").arg(QDir::current().filePath(CLocalConfig::FileName())));
    Out(QStringLiteral("%1=%2").arg(key, value));
    return Ok;
}

int runConfig(const QStringList &args)
{
    if (args.isEmpty())
        return printConfig();
    if (args.size() == 3 && args.first() == QLatin1String("set"))
        return setConfig(args.at(1), args.at(2));
    return Fail(QStringLiteral("config"), QStringLiteral("usage: wallctl config [set KEY VALUE]"), Usage);
}

Registrar
    reg({QStringLiteral("config"), QStringLiteral("config [set KEY VALUE]"),
         QStringLiteral("Print every setting with its effective value (defaults are marked), or set one."),
         runConfig});

} // namespace
} // namespace wallctl
