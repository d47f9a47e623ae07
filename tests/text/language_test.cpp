/*
 * Checks which language follows from three locale values, passed as plain strings so that the test
 * need not change the process environment.
 */
#include <gtest/gtest.h>

#include "text/language.h"

namespace qm {
namespace {

TEST(LanguageTest, TheFirstSetVariableDecides)
{
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        Language expected;
    };
    // In the last case "de_DE" is neither Czech nor English, yet it still decides: the result is
    // English, and the "cs_CZ" after it is not consulted.
    const Case cases[] = {
        { nullptr, nullptr, "cs_CZ.UTF-8", Language::Czech },
        { nullptr, nullptr, "en_US.UTF-8", Language::English },
        { nullptr, nullptr, "C", Language::English },
        { nullptr, nullptr, nullptr, Language::English },
        { "C", nullptr, "cs_CZ.UTF-8", Language::English }, // LC_ALL wins
        { "", "cs_CZ", "en_GB", Language::Czech },          // an empty variable counts as unset
        { nullptr, "de_DE", "cs_CZ", Language::English },
    };
    for (const Case& c : cases)
        EXPECT_EQ(languageFromEnvironment(c.lcAll, c.lcMessages, c.lang), c.expected)
            << (c.lcAll ? c.lcAll : "-") << ' ' << (c.lcMessages ? c.lcMessages : "-") << ' '
            << (c.lang ? c.lang : "-");
}

} // namespace
} // namespace qm
