#pragma once

#include <QString>

// Installs the translators of one interface language. English is the source language of every
// tr() text; any other language loads each compiled catalogue ":/i18n/<name>_<locale>.qm",
// so a new language needs only its .ts files. Changing the language posts LanguageChange to
// every widget, which re-sets its texts.
namespace Language {

// The locale of the configured language: "en" when Language/English is 1, else "zh_CN";
// the optional key Language/Locale names any other catalogue set.
QString ConfiguredLocale();
// A settings file without Language/English follows the system's language for the run:
// Chinese for a zh_* locale, English otherwise. localeName is QLocale::system().name().
// Returns true when it did (the choice is then stored by StoreFirstRunChoice).
bool FollowSystemOnFirstRun(const QString &localeName);
// Stores the language chosen by FollowSystemOnFirstRun; called after the first login.
void StoreFirstRunChoice();
// The language of the console whose data folder is dir, read from its settings file without
// loading it (Chinese unless Language/English is 1, as the console reads it); the system's
// language when dir is empty or holds no settings file. For programs that only accompany a
// console, such as the simulator's view.
QString LocaleOfDataFolder(const QString &dir);
// Removes the previous translators and installs those of locale; returns how many loaded.
int Apply(const QString &locale);

} // namespace Language
