/*
 * Ties each language of the window to its code and its own name in one table, and picks the
 * language to start in. A remembered code that the table knows wins; otherwise the system locale
 * decides, and a locale without a row gives English. A single text can also be looked up in a
 * given language.
 */
#include "window_language.h"

#include <memory>
#include <optional>

#include <QSettings>

#include "platform/translation.h"

namespace qm {

namespace {
const char kLanguageKey[] = "language";

/// One row per language the window speaks.
struct LanguageRow {
    Language language;
    const char* code; ///< in the settings, and the locale's language
    const char* name; ///< in the language itself (UTF-8)
};

const LanguageRow kLanguages[] = {
    { Language::Czech, "cs", "Čeština" },
    { Language::English, "en", "English" },
};

std::optional<Language> languageOfCode(const QString& code)
{
    for (const LanguageRow& row : kLanguages)
        if (code == QLatin1String(row.code))
            return row.language;
    return std::nullopt;
}

const LanguageRow& rowOf(Language language)
{
    for (const LanguageRow& row : kLanguages)
        if (row.language == language)
            return row;
    // A value without a row falls back to the first one, Czech, so the returned reference is valid
    // for any argument.
    return kLanguages[0];
}
} // namespace

std::vector<std::pair<Language, QString>> windowLanguages()
{
    std::vector<std::pair<Language, QString>> languages;
    for (const LanguageRow& row : kLanguages)
        languages.emplace_back(row.language, QString::fromUtf8(row.name));
    return languages;
}

Language languageOfLocale(const QLocale& locale)
{
    return languageOfCode(QLocale::languageToCode(locale.language())).value_or(Language::English);
}

Language chosenLanguage()
{
    if (const auto remembered = languageOfCode(QSettings().value(QLatin1String(kLanguageKey)).toString()))
        return *remembered;
    return languageOfLocale(QLocale::system());
}

void rememberLanguage(Language language)
{
    QSettings().setValue(QLatin1String(kLanguageKey), QString::fromLatin1(rowOf(language).code));
}

QString textIn(Language language, const char* context, const char* source)
{
    // The translator is loaded for this call alone and not installed, so the window's own language
    // stays as it is. Without a translator, or without an entry for the text, `source` itself is
    // returned.
    if (const std::unique_ptr<QTranslator> translator = loadTranslation(language)) {
        const QString text = translator->translate(context, source);
        if (!text.isEmpty())
            return text;
    }
    return QString::fromUtf8(source);
}

} // namespace qm
