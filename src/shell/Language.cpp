/*
 * Chooses and installs the interface translators. ConfiguredLocale reads the language from
 * CLocalConfig, while LocaleOfDataFolder reads it from a data folder's LocalConfig.ini, falling
 * back to the system locale. Apply replaces the installed translators, tracked in one static list,
 * with the catalogues for a locale.
 */
#include "shell/Language.h"

#include "config/LocalConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

namespace Language {

namespace {
QList<QTranslator *> &installed()
{
    static QList<QTranslator *> list;
    return list;
}
} // namespace

QString ConfiguredLocale()
{
    CLocalConfig *cfg = CLocalConfig::Instance();
    const QString custom = cfg->textValue(QStringLiteral("Language/Locale"));
    // Language/Locale is used only when English is not selected; a language setting of 1 always
    // gives "en".
    if (!custom.isEmpty() && cfg->GetLanguage() != 1)
        return custom;
    return cfg->GetLanguage() == 1 ? QStringLiteral("en") : QStringLiteral("zh_CN");
}

QString LocaleOfDataFolder(const QString &dir)
{
    if (!dir.isEmpty()) {
        const QString ini = QDir(dir).filePath(QStringLiteral("LocalConfig.ini"));
        if (QFileInfo::exists(ini)) {
            const QSettings settings(ini, QSettings::IniFormat);
            return settings.value(QStringLiteral("Language/English"), 0).toInt() == 1
                       ? QStringLiteral("en")
                       : QStringLiteral("zh_CN");
        }
    }
    // With no folder or no ini file, a Chinese system language gives "zh_CN" and any other gives
    // "en".
    return QLocale::system().language() == QLocale::Chinese ? QStringLiteral("zh_CN") : QStringLiteral("en");
}

int Apply(const QString &locale)
{
    for (QTranslator *t : installed()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    installed().clear();
    // English texts are the sources, so "en" installs no translator and returns 0.
    if (locale == QLatin1String("en"))
        return 0;
    const QStringList files =
        QDir(QStringLiteral(":/i18n")).entryList({QStringLiteral("*_%1.qm").arg(locale)}, QDir::Files);
    for (const QString &f : files) {
        auto *t = new QTranslator;
        if (t->load(QStringLiteral(":/i18n/") + f)) {
            QCoreApplication::installTranslator(t);
            installed().append(t);
        } else {
            // A catalogue that fails to load is deleted and not counted.
            delete t;
        }
    }
    return static_cast<int>(installed().size());
}

} // namespace Language
