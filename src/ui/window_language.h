// The language of the window: Czech (the texts' own) or English (translations/quillmark_en.ts).
#pragma once

#include <utility>
#include <vector>

#include <QLocale>
#include <QString>

#include "platform/translation.h" // applyLanguage
#include "text/language.h"

namespace qm {

/// Every language the window speaks, each with its name in itself ("Čeština", "English").
std::vector<std::pair<Language, QString>> windowLanguages();

/// The window's language of the locale's language; English for one it does not speak.
Language languageOfLocale(const QLocale& locale);

/// The language chosen in the window and remembered in the program's settings, else the system's.
Language chosenLanguage();
/// Remembers the choice for the next start.
void rememberLanguage(Language language);

/// `source` of translation context `context` in `language`, whatever the window speaks now.
QString textIn(Language language, const char* context, const char* source);

} // namespace qm
