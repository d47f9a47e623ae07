/*
 * Loads the built-in translation of a language and swaps it for the installed one. Messages and
 * window texts are switched together, so a failed load turns both to Czech.
 */
#include "translation.h"

#include <QCoreApplication>

namespace qm {

namespace {
/// The compiled translation of a language, built in under ":/i18n"; none for Czech.
const char* translationFile(Language language)
{
    switch (language) {
    case Language::English:
        return ":/i18n/quillmark_en.qm";
    case Language::Czech:
        break;
    }
    return nullptr;
}
} // namespace

std::unique_ptr<QTranslator> loadTranslation(Language language)
{
    const char* file = translationFile(language);
    if (!file)
        return nullptr;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QString::fromLatin1(file)))
        return nullptr;
    return translator;
}

bool applyLanguage(Language language)
{
    // The application does not own an installed translator, so it is kept alive here until the
    // next change.
    static std::unique_ptr<QTranslator> installed;
    if (installed)
        QCoreApplication::removeTranslator(installed.get());
    installed = loadTranslation(language);
    if (installed)
        QCoreApplication::installTranslator(installed.get());
    // A null translator is a success only for a language without a file.
    const bool loaded = installed || !translationFile(language);
    setMessageLanguage(loaded ? language : Language::Czech);
    return loaded;
}

} // namespace qm
