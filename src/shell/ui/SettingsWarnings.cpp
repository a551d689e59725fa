/*
 * Builds the settings warning texts and, on Install, shows at most one start-up warning and sets a
 * handler that turns the first later write failure into a toast.
 */
#include "shell/ui/SettingsWarnings.h"

#include "config/LocalConfig.h"
#include "base/DataFolder.h"
#include "shell/ui/LucencyMsg.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QWidget>

namespace SettingsWarnings {

namespace {
// Free functions have no QObject tr, so these texts are translated under the context
// SettingsWarnings.
QString tr(const char *text)
{
    return QCoreApplication::translate("SettingsWarnings", text);
}
constexpr int kSeconds = 8;
} // namespace

QString DamagedText(const QString &detail)
{
    return tr("The settings file could not be read and the defaults are used: %1").arg(detail);
}

QString ReadOnlyText(const QString &folder)
{
    return tr("The data folder %1 is read-only: changed settings will not be kept").arg(folder);
}

QString NotSavedText(const QString &detail)
{
    return tr("A setting could not be saved: %1").arg(detail);
}

void Install(QWidget *parent)
{
    QPointer<QWidget> target(parent);
    static bool told = false;
    // Each Install starts the flag afresh, so the handler it sets may toast one write failure
    // again.
    told = false;
    CLocalConfig::SetWriteFailureHandler([target](const QString &why) {
        if (told)
            return;
        told = true;
        ShowLucencyMsg(NotSavedText(why), target, kSeconds);
    });
    const QString problem = CLocalConfig::Instance()->LoadProblem();
    // A damaged file wins; the working folder is checked for writing only when the file loaded
    // without a problem.
    if (!problem.isEmpty())
        ShowLucencyMsg(DamagedText(problem), parent, kSeconds);
    else if (!DataFolder::IsWritable(QDir::currentPath()))
        ShowLucencyMsg(ReadOnlyText(QDir::currentPath()), parent, kSeconds);
}

} // namespace SettingsWarnings
