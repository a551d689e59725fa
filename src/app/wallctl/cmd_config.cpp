#include "Command.h"

#include "config/LocalConfig.h"

#include <QDir>

namespace wallctl {
namespace {

int runConfig(const QStringList &args)
{
    if (!args.isEmpty())
        return Fail(QStringLiteral("config"), QStringLiteral("takes no arguments"), Usage);
    Out(QStringLiteral("# %1/%2").arg(QDir::currentPath(), CLocalConfig::FileName()));
    for (const CLocalConfig::Entry &e : CLocalConfig::Instance()->AllEntries())
        Out(QStringLiteral("%1=%2%3").arg(e.key, e.value,
                                          e.isDefault ? QStringLiteral("  (default)") : QString()));
    return Ok;
}

Registrar reg({QStringLiteral("config"), QStringLiteral("config"),
               QStringLiteral("Print every setting with its effective value; defaults are marked."),
               runConfig});

} // namespace
} // namespace wallctl
