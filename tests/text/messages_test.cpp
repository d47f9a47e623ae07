#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "text/messages.h"

namespace qm {
namespace {

/// The placeholders "{1}"…"{9}" of a text.
std::set<char> placeholders(std::string_view text)
{
    std::set<char> found;
    for (std::size_t i = 0; i + 2 < text.size(); ++i)
        if (text[i] == '{' && text[i + 1] >= '1' && text[i + 1] <= '9' && text[i + 2] == '}')
            found.insert(text[i + 1]);
    return found;
}

// Every message is said in both languages and takes the same arguments in both: a placeholder one
// language lacks would drop a name or a number, one it has extra would print "{2}".
TEST(Messages, EveryMessageInBothLanguagesWithTheSameArguments)
{
    const auto catalogue = messageCatalogue();
    ASSERT_EQ(catalogue.size(), static_cast<std::size_t>(Msg::Count));
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const MessageText& m = catalogue[i];
        SCOPED_TRACE(std::string(m.english));
        EXPECT_EQ(static_cast<std::size_t>(m.id), i) << "out of the order of Msg";
        EXPECT_FALSE(m.czech.empty());
        EXPECT_FALSE(m.english.empty());
        EXPECT_NE(m.czech, m.english) << "not translated";
        const std::set<char> czech = placeholders(m.czech);
        const std::set<char> english = placeholders(m.english);
        EXPECT_EQ(czech, english);
        // Numbered from 1 without a gap, so that every argument passed is shown.
        char expected = '1';
        for (const char n : czech)
            EXPECT_EQ(n, expected++);
    }
}

TEST(Messages, FormatFillsPlaceholdersOnce)
{
    struct Case {
        const char* name;
        std::string_view pattern;
        std::initializer_list<std::string_view> args;
        std::string_view expected;
    };
    const Case cases[] = {
        { "in order", "{1} and {2}", { "a", "b" }, "a and b" },
        { "reversed and repeated", "{2}{1}{2}", { "a", "b" }, "bab" },
        { "no argument for it", "{1} {2}", { "a" }, "a {2}" },
        { "a name pattern stays", "Kniha_{NNN}_{1}", { "x" }, "Kniha_{NNN}_x" },
        { "not a placeholder", "{0} {10} {", { "a" }, "{0} {10} {" },
        // Text from outside is put in as it is, never read as a pattern again.
        { "hostile argument", "„{1}“ {2}", { "{2}", "b" }, "„{2}“ b" },
        { "empty argument", "[{1}]", { "" }, "[]" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatMessage(c.pattern, c.args), c.expected) << c.name;
}

TEST(Messages, ChosenLanguageOrTheProcessOne)
{
    EXPECT_EQ(message(Language::English, Msg::FileMissing, { "a.scp" }), "The file \"a.scp\" does not exist.");
    EXPECT_EQ(message(Language::Czech, Msg::FileMissing, { "a.scp" }), "Soubor „a.scp“ neexistuje.");
    const Language before = messageLanguage();
    setMessageLanguage(Language::English);
    EXPECT_EQ(message(Msg::FindingFatal), "error");
    setMessageLanguage(Language::Czech);
    EXPECT_EQ(message(Msg::FindingFatal), "chyba");
    setMessageLanguage(before);
}

} // namespace
} // namespace qm
