#pragma once

// A temporary data folder made the working directory for a test case, with the settings
// loaded from it; leave() goes back and drops the settings.

#include "config/LocalConfig.h"

#include <QDir>
#include <QTemporaryDir>

class TempDataDir
{
public:
    bool enter()
    {
        if (!m_dir.isValid())
            return false;
        m_oldCwd = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        CLocalConfig::Release();
        CLocalConfig::Instance()->LoadConfig();
        return true;
    }
    void leave()
    {
        QDir::setCurrent(m_oldCwd);
        CLocalConfig::Release();
    }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_oldCwd;
};
