/*
 * Picks the message language from the locale variables and keeps the current one in a single
 * process-wide atomic. Detection only returns its answer; a caller has to hand that to
 * setMessageLanguage before messageLanguage reports it.
 */
#include "text/language.h"

#include <atomic>
#include <cstdlib>
#include <string_view>

namespace qm {

namespace {
// Atomic so that threads making messages can read it while another sets it. Relaxed order is
// enough because no other data is published along with the value.
std::atomic<Language> g_language { Language::Czech };
}

Language languageFromEnvironment(const char* lcAll, const char* lcMessages, const char* lang)
{
    // The first non-empty value decides even when it names no Czech: LC_ALL="C" with
    // LANG="cs_CZ.UTF-8" gives English, while an empty LC_ALL is passed over and LANG gives Czech.
    // A null pointer, which getenv returns for an unset variable, is passed over too.
    for (const char* value : { lcAll, lcMessages, lang })
        if (value && *value)
            return std::string_view(value).starts_with("cs") ? Language::Czech : Language::English;
    return Language::English;
}

Language languageFromEnvironment()
{
    return languageFromEnvironment(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

Language messageLanguage()
{
    return g_language.load(std::memory_order_relaxed);
}

void setMessageLanguage(Language language)
{
    g_language.store(language, std::memory_order_relaxed);
}

} // namespace qm
