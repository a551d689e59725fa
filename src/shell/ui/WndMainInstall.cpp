// The main window's part in installing and diagnosing: opening the manuals and the log folder.
#include "shell/ui/WndMain.h"

#include "config/LocalConfig.h"
#include "link/CommunProc.h"
#include "link/LinkOpen.h"
#include "link/SerialPorts.h"
#include "base/AppLog.h"
#include "base/LogCategories.h"
#include "shell/MainWindowRules.h"
#include "shell/ui/LucencyMsg.h"
#include "shell/ui/MainFrame.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

QString CWndMain::OpenManual()
{
    const bool processor = m_mode == CMainFrame::ModeProcessor;
    const bool english = CLocalConfig::Instance()->IsEnglish();
    // A manual in the data folder (a portable install, or one the installer put there) comes
    // first; then the one installed with the program.
    const QStringList folders {QDir::currentPath(), QCoreApplication::applicationDirPath() +
                                                        QStringLiteral("/../share/wallconsole")};
    const QString path = MainWindowRules::FindManual(folders, processor, english);
    const QString name = MainWindowRules::ManualName(processor, english);
    if (path.isEmpty()) {
        qCWarning(lcUi).noquote() << "user manual" << name << "not found in"
                                  << folders.join(QStringLiteral(", "));
        ShowLucencyMsg(tr("The user manual %1 is not installed.").arg(name), this, 5);
        return QString();
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        qCWarning(lcUi).noquote() << "no viewer opened the user manual" << path;
        ShowLucencyMsg(tr("No program could open the user manual:\n%1").arg(path), this, 5);
    }
    return path;
}

QString CWndMain::OpenLogFolder()
{
    const QString folder = QDir::current().absoluteFilePath(QStringLiteral("Log"));
    QDir().mkpath(folder);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder))) {
        qCWarning(lcUi).noquote() << "no file manager opened the log folder" << folder;
        ShowLucencyMsg(tr("The log folder is:\n%1").arg(folder), this, 10);
    }
    return folder;
}
