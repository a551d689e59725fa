/*
 * Keeps the installed translators in one static list, so each Apply can remove and delete the
 * previous set before loading a new locale's catalogues from the :/i18n resources and Qt's own
 * catalogue. The configured locale comes from the shared settings' Language/English and
 * Language/Locale keys. A settings file without Language/English gets a language preset from the
 * system locale, and a flag holds that preset until StoreFirstRunChoice writes it.
 * LocaleOfDataFolder reads another folder's settings file directly rather than through the shared
 * configuration.
 */
#include "base/Language.h"

#include "config/LocalConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

namespace Language {

namespace {
QList<QTranslator *> &installed()
{
    // Function-local static, so the list exists on first use; it owns its translators, which the
    // next Apply deletes.
    static QList<QTranslator *> list;
    return list;
}
} // namespace

namespace {
bool g_firstRunPending = false;
}

bool FollowSystemOnFirstRun(const QString &localeName)
{
    const QSettings file(CLocalConfig::FileName(), QSettings::IniFormat);
    // An existing key means a language was already chosen, so the system locale is not consulted.
    if (file.contains(QStringLiteral("Language/English")))
        return false;
    // Preset 0 means Chinese and 1 English, as ConfiguredLocale reads them; e.g. "zh_TW" presets 0
    // and "de_DE" presets 1.
    CLocalConfig::Instance()->PresetLanguage(localeName.startsWith(QLatin1String("zh")) ? 0 : 1);
    g_firstRunPending = true;
    return true;
}

void StoreFirstRunChoice()
{
    if (!g_firstRunPending)
        return;
    g_firstRunPending = false;
    CLocalConfig *cfg = CLocalConfig::Instance();
    cfg->SetLanguage(cfg->GetLanguage());
}

QString ConfiguredLocale()
{
    CLocalConfig *cfg = CLocalConfig::Instance();
    const QString custom = cfg->textValue(QStringLiteral("Language/Locale"));
    // A custom locale counts only while the language is not English; with English chosen it is
    // ignored.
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
    return QLocale::system().language() == QLocale::Chinese ? QStringLiteral("zh_CN") : QStringLiteral("en");
}

int Apply(const QString &locale)
{
    for (QTranslator *t : installed()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    installed().clear();
    // English is the source language, so nothing is loaded; the old translators are already
    // removed, and the count is 0.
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
            delete t;
        }
    }
    // Qt's own texts (standard buttons, context menus of edits and the file dialog), where the
    // installation has them; a missing catalogue leaves them in English.
    auto *qt = new QTranslator;
    if (qt->load(QStringLiteral("qt_") + locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt);
        installed().append(qt);
    } else {
        delete qt;
    }
    return static_cast<int>(installed().size());
}

} // namespace Language
