/*
 * The config subcommand prints every setting, lists the known keys, prints one value, or writes
 * one. A write first passes a shape check, a password check and a range check. The number of
 * arguments and the first word select the form, and --force is accepted only with set.
 */
#include "Command.h"

#include "config/ConfigKeys.h"
#include "config/LocalConfig.h"

#include <QDir>
#include <QRegularExpression>

namespace wallctl {
namespace {

const QString kCmd = QStringLiteral("config");

int printConfig()
{
    // A header line giving the settings file's full path, marked with "#".
    Out(QStringLiteral("# %1/%2").arg(QDir::currentPath(), CLocalConfig::FileName()));
    for (const CLocalConfig::Entry &e : CLocalConfig::Instance()->AllEntries())
        Out(QStringLiteral("%1=%2%3").arg(e.key, e.value,
                                          e.isDefault ? QStringLiteral("  (default)") : QString()));
    return Ok;
}

int getConfig(const QString &key)
{
    const CLocalConfig *cfg = CLocalConfig::Instance();
    // mid(7) drops the seven characters of "Remark/"; a Remark key is read through GetRemark only
    // when ConfigKeys accepts it.
    if (key.startsWith(QLatin1String("Remark/")) && ConfigKeys::Problem(key, QString()).isEmpty()) {
        Out(cfg->GetRemark(key.mid(7)));
        return Ok;
    }
    // A linear search for the first exact match among the effective entries.
    for (const CLocalConfig::Entry &e : cfg->AllEntries()) {
        if (e.key == key) {
            Out(e.value);
            return Ok;
        }
    }
    // A known key without an entry has no value; an unknown key points the user to the key list.
    return Fail(kCmd, ConfigKeys::Problem(key, QString()).isEmpty()
                          ? QStringLiteral("%1 has no value").arg(key)
                          : QStringLiteral("unknown key %1 (wallctl config keys lists them)").arg(key));
}

int setConfig(const QString &key, const QString &value, bool force)
{
    // "Net/Port" matches, while "Net/Port/x" and "1Net/Port" do not.
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*/[A-Za-z0-9_]+$"));
    if (!shape.match(key).hasMatch())
        return Fail(kCmd, QStringLiteral("a key is GROUP/NAME, for example Net/Port"), Usage);
    // Passwords and access codes are stored as salted hashes only: they have their own command.
    if (key.startsWith(QLatin1String("Login/Reference")) || key.startsWith(QLatin1String("Advance/Code")))
        return Fail(kCmd, QStringLiteral("%1 holds a password hash; use wallctl passwd").arg(key));
    // A typo such as Serial/Name for Sercial/Name would be stored and never read.
    const QString problem = ConfigKeys::Problem(key, value);
    // --force overrides only ConfigKeys' problem, never the shape or password checks above.
    if (!problem.isEmpty() && !force)
        return Fail(kCmd, problem + QStringLiteral(" (--force writes it anyway)"), Usage);
    // A failed write exits 1 (Failure), not 2.
    if (!CLocalConfig::Instance()->WriteKeyText(key, value))
        return Fail(kCmd, CLocalConfig::Instance()->LastWriteError());
    Out(QStringLiteral("%1=%2").arg(key, value));
    return Ok;
}

int runConfig(const QStringList &arguments)
{
    QStringList args = arguments;
    const bool force = TakeFlag(args, QStringLiteral("--force"));
    // --force alone does not print the settings but falls through to the usage error.
    if (args.isEmpty() && !force)
        return printConfig();
    if (args.size() == 1 && args.first() == QLatin1String("keys") && !force) {
        for (const QString &line : ConfigKeys::Describe())
            Out(line);
        return Ok;
    }
    if (args.size() == 2 && args.first() == QLatin1String("get") && !force)
        return getConfig(args.at(1));
    if (args.size() == 3 && args.first() == QLatin1String("set"))
        return setConfig(args.at(1), args.at(2), force);
    return Fail(kCmd, QStringLiteral("usage: wallctl config [keys | get KEY | set KEY VALUE [--force]]"),
                Usage);
}

Registrar
    reg({QStringLiteral("config"), QStringLiteral("config [keys | get KEY | set KEY VALUE [--force]]"),
         QStringLiteral("Print every setting with its effective value (defaults are marked), list the "
                        "known keys, print one, or set one (checked against its range unless --force)."),
         runConfig});

} // namespace
} // namespace wallctl
