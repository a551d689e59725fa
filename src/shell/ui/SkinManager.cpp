/*
 * Keeps the picture folder, applies style sheets read from the working folder and caches pixmaps
 * by name; changing the folder empties the cache so pictures from the old folder are not served.
 */
#include "shell/ui/SkinManager.h"

#include <QApplication>
#include <QDir>
#include <QFile>

CSkinManager *CSkinManager::Instance()
{
    static CSkinManager *instance = new CSkinManager;
    return instance;
}

void CSkinManager::setPicturePath()
{
    setPicturePath(QDir::currentPath() + QStringLiteral("/pics"));
}

void CSkinManager::setPicturePath(const QString &folder)
{
    if (folder != m_picturePath)
        m_pixmaps.clear();
    m_picturePath = folder;
}

QString CSkinManager::ExpandStyleSheet(QString text, const QString &folder)
{
    return text.replace(QStringLiteral("%pic_path%"), folder, Qt::CaseSensitive);
}

void CSkinManager::loadStyle(const QString &name)
{
    m_style = name;
    QString sheet;
    QFile file(QDir::currentPath() + QStringLiteral("/styleSheet/") + name + QStringLiteral(".css"));
    // A style sheet is a few kilobytes; a huge file here is not a style sheet.
    constexpr qint64 kMaxSheet = 4 * 1024 * 1024;
    // A file over 4 MiB, like a missing one, leaves the sheet empty, and the empty sheet is still
    // applied, clearing any earlier one.
    if (file.open(QIODevice::ReadOnly) && file.size() <= kMaxSheet)
        sheet = ExpandStyleSheet(QString::fromUtf8(file.read(kMaxSheet)), m_picturePath);
    // Only a widget application takes a style sheet; under a plain QCoreApplication nothing is
    // applied.
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        app->setStyleSheet(sheet);
}

QString CSkinManager::picture(const QString &name) const
{
    return m_picturePath + QLatin1Char('/') + name;
}

QPixmap CSkinManager::pixmap(const QString &name)
{
    auto it = m_pixmaps.constFind(name);
    if (it != m_pixmaps.constEnd())
        return it.value();
    QPixmap pm;
    pm.load(picture(name));
    // A failed load is cached too, so a missing file is not retried until the folder changes.
    m_pixmaps.insert(name, pm);
    return pm;
}
