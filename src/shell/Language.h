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
// Removes the previous translators and installs those of locale; returns how many loaded.
int Apply(const QString &locale);

} // namespace Language
