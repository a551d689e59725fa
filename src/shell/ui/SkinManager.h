#pragma once

#include <QHash>
#include <QPixmap>
#include <QString>

// The skin: the picture folder and the current style sheet. One instance per process, created
// on first use and kept to the end.
class CSkinManager
{
public:
    static CSkinManager *Instance();

    // Picture folder = current directory + "/pics" (the working directory is the data folder).
    void setPicturePath();
    void setPicturePath(const QString &folder);
    QString picturePath() const { return m_picturePath; }

    // Reads styleSheet/<name>.css from the current directory, replaces every "%pic_path%" with
    // the picture folder and applies it to the application. A missing or unreadable file gives
    // an empty style sheet, silently.
    void loadStyle(const QString &name);
    QString currentStyle() const { return m_style; }

    // Picture folder + "/" + name.
    QString picture(const QString &name) const;
    // The picture loaded once and kept; a null pixmap when the file is missing or unreadable.
    QPixmap pixmap(const QString &name);

    // The style sheet text with every "%pic_path%" replaced by folder.
    static QString ExpandStyleSheet(QString text, const QString &folder);

private:
    CSkinManager() = default;

    QString m_picturePath;
    QString m_style;
    QHash<QString, QPixmap> m_pixmaps;
};
