#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/options.h"
#include "cli_support.h"

// Options as data: the manual page documents every option of every command's table and no other,
// and the one parser reads a table the same way for every command.

namespace qm {
namespace {

using Documented = std::map<std::string, std::set<std::pair<std::string, bool>>>;

std::string unescaped(std::string text)
{
    for (std::size_t at; (at = text.find("\\-")) != std::string::npos;)
        text.erase(at, 1);
    return text;
}

/// A manual page, in English or in Czech: the same sections under their own headings.
struct ManualPage {
    const char* path;
    std::string_view options; ///< the heading of the options' section
    std::string_view every;   ///< the subsection of the options every command has
};

const ManualPage kManualPages[] = {
    { QUILLMARK_MAN_PAGE, ".SH OPTIONS", "Every command" },
    { QUILLMARK_MAN_PAGE_CS, ".SH VOLBY", "Každý příkaz" },
};

/// The options of the manual page's OPTIONS section, by command: each subsection names the commands
/// it is for ("Every command" is for all), each option follows a .TP (.BI for one that takes a value).
Documented documentedOptions(const ManualPage& manual, const std::vector<std::string>& commands)
{
    std::ifstream page(manual.path);
    EXPECT_TRUE(page) << manual.path;
    Documented found;
    bool inOptions = false, afterTp = false;
    std::vector<std::string> current;
    for (std::string line; std::getline(page, line);) {
        if (line.starts_with(".SH")) {
            inOptions = line == manual.options;
            continue;
        }
        if (!inOptions)
            continue;
        if (line.starts_with(".SS ")) {
            current.clear();
            const std::string title = line.substr(4);
            for (const std::string& c : commands) {
                std::istringstream words(title);
                for (std::string w; words >> w;)
                    if (w == c || w == c + ":" || w == c + ",")
                        current.push_back(c);
            }
            if (title == manual.every)
                current = commands;
            continue;
        }
        if (line == ".TP") {
            afterTp = true;
            continue;
        }
        if (afterTp) {
            afterTp = false;
            std::istringstream words(line);
            std::string macro, name;
            words >> macro;
            // ".BR \-h ", " \-\-help": the long spelling is the last word.
            for (std::string w; words >> w;)
                if (unescaped(w).starts_with("--"))
                    name = unescaped(w);
            for (const std::string& c : current)
                found[c].insert({ name, macro == ".BI" });
        }
    }
    return found;
}

class ManualPages : public ::testing::TestWithParam<ManualPage> { };

TEST_P(ManualPages, DocumentEveryOptionOfTheTablesAndNoOther)
{
    std::vector<std::string> names;
    for (const cli::CommandEntry& c : cli::commands())
        names.emplace_back(c.name);
    const Documented documented = documentedOptions(GetParam(), names);
    for (const cli::CommandEntry& c : cli::commands()) {
        std::set<std::pair<std::string, bool>> table = { { "--help", false } };
        for (const cli::OptionName& o : c.options())
            table.insert({ std::string(o.name), o.takesValue });
        const auto page = documented.find(std::string(c.name));
        ASSERT_NE(page, documented.end()) << c.name;
        for (const auto& o : table)
            EXPECT_TRUE(page->second.count(o))
                << c.name << " " << o.first << (o.second ? " VALUE" : "") << ": in the table, not in the manual page";
        for (const auto& o : page->second)
            EXPECT_TRUE(table.count(o)) << c.name << " " << o.first << (o.second ? " VALUE" : "")
                                        << ": in the manual page, not in the table";
    }
}

INSTANTIATE_TEST_SUITE_P(EnglishAndCzech, ManualPages, ::testing::ValuesIn(kManualPages),
                         [](const auto& info) { return info.index == 0 ? "English" : "Czech"; });

// One parser for every command: an unknown option, a missing value and a second help request are
// answered alike, with the command's own usage text generated from its table, in either language.
// The usage errors point to that text in one line instead of printing it.
TEST(CliOptions, EveryCommandParsesWithTheOneParser)
{
    struct Words {
        Language language;
        std::string usage, unknown, needs, seeHelp;
    };
    for (const Words& words :
         { Words { Language::English, "Usage: ", "unknown option", "needs", "For the usage and the options: " },
           Words { Language::Czech, "Použití: ", "neznámá volba", "potřebuje", "Použití a volby vypíše: " } })
        for (const cli::CommandEntry& c : cli::commands()) {
            SCOPED_TRACE(std::string(c.name));
            const Language language = words.language;
            const CliRun help = run({ std::string(c.name), "--help" }, "", language);
            EXPECT_EQ(help.status, 0);
            // Its own usage ("scroll --help" once gave the book's), and no option it does not take.
            EXPECT_TRUE(help.out.starts_with(words.usage + "quillmark-cli " + std::string(c.name) + " ")) << help.out;
            std::set<std::string> listed;
            for (std::size_t at = help.out.find("\n  --"); at != std::string::npos;
                 at = help.out.find("\n  --", at + 1))
                listed.insert(help.out.substr(at + 3, help.out.find_first_of(" \n", at + 3) - at - 3));
            for (const cli::OptionName& o : c.options())
                listed.erase(std::string(o.name));
            EXPECT_TRUE(listed.empty()) << "listed but not taken: " << *listed.begin();
            for (const cli::OptionName& o : c.options()) {
                // Every option the table lists with help text appears in the usage, at the start of a line.
                if (o.name != "--encoding") {
                    EXPECT_NE(help.out.find("\n  " + std::string(o.name) + " "), std::string::npos) << o.name;
                }
            }
            // The problem and one line that points to the command's help, which would bury it.
            const CliRun unknown = run({ std::string(c.name), "--no-such-option" }, "", language);
            EXPECT_EQ(unknown.status, 2);
            EXPECT_EQ(unknown.err,
                      "quillmark-cli: " + words.unknown + " --no-such-option\n" + words.seeHelp + "quillmark-cli "
                          + std::string(c.name) + " --help\n");
            for (const cli::OptionName& o : c.options()) {
                if (!o.takesValue)
                    continue;
                const CliRun missing = run({ std::string(c.name), std::string(o.name) }, "", language);
                EXPECT_EQ(missing.status, 2) << o.name;
                EXPECT_TRUE(missing.err.starts_with("quillmark-cli: " + std::string(o.name) + " " + words.needs + " "))
                    << missing.err;
            }
        }
    const CliRun overview = run({ "--help" }, "", Language::Czech);
    EXPECT_TRUE(overview.out.starts_with("Použití: quillmark-cli PŘÍKAZ")) << overview.out;
}

struct Toy {
    int n = 0;
    bool flag = false;
    std::vector<std::string> operands;
};

// The toy's texts: catalogue messages, picked in the language of messages when the usage text is
// made, and words the same in every language.
const cli::Option<Toy> kToyOptions[] = {
    { "--n", "N", true, cli::HelpText::verbatim("a number\nover two lines"),
      [](Toy& t, std::string_view, const std::string& v) -> cli::Problem {
          if (v != "1" && v != "2")
              return "bad n";
          t.n = v[0] - '0';
          return {};
      },
      Msg::HelpGroupOptions },
    { "--flag", "", false, Msg::HelpBookDclick,
      [](Toy& t, std::string_view, const std::string&) -> cli::Problem {
          t.flag = true;
          return {};
      } },
    { "--hidden", "", false, {}, [](Toy&, std::string_view, const std::string&) -> cli::Problem { return {}; } },
};

const cli::CommandSyntax<Toy> kToy { cli::HelpText::verbatim("Usage: toy\n"), kToyOptions,
                                     cli::HelpText::verbatim("\nEnd.\n"), 12,
                                     [](Toy& t, const std::string& a) -> cli::Problem {
                                         t.operands.push_back(a);
                                         return {};
                                     } };

// The language is picked when the text is printed: one table gives either.
TEST(CliOptions, TheUsageTextComesFromTheTable)
{
    setMessageLanguage(Language::English);
    EXPECT_EQ(cli::usageText(kToy),
              "Usage: toy\n\nOptions:\n  --n N     a number\n            over two lines\n"
              "\n  --flag    add the \"ON=@userDCLICK\" line\n\nEnd.\n");
    setMessageLanguage(Language::Czech);
    EXPECT_EQ(cli::usageText(kToy),
              "Usage: toy\n\nVolby:\n  --n N     a number\n            over two lines\n"
              "\n  --flag    přidá řádek \"ON=@userDCLICK\"\n\nEnd.\n");
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    Toy t;
    EXPECT_EQ(cli::parseArguments(kToy, { "--n" }, t, out, err), kExitRefused);
    // The toy's usage names no command of the program: the pointer goes to the program's own help.
    EXPECT_EQ(drain(err), "quillmark-cli: --n potřebuje hodnotu\nPoužití a volby vypíše: quillmark-cli --help\n");
    std::fclose(out);
}

TEST(CliOptions, OneLineValuesSwitchesAndOperands)
{
    setMessageLanguage(Language::English);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    Toy t;
    EXPECT_FALSE(cli::parseArguments(kToy, { "a", "--n", "2", "-", "--flag" }, t, out, err));
    EXPECT_EQ(t.n, 2);
    EXPECT_TRUE(t.flag);
    EXPECT_EQ(t.operands, (std::vector<std::string> { "a", "-" }));
    // A break in a value that goes onto a script line is refused, before its setter sees it.
    Toy broken;
    EXPECT_EQ(cli::parseArguments(kToy, { "--n", "1\n[ITEMDEF x]" }, broken, out, err), kExitRefused);
    EXPECT_EQ(broken.n, 0);
    Toy bad;
    EXPECT_EQ(cli::parseArguments(kToy, { "--n", "3" }, bad, out, err), kExitRefused);
    std::fclose(out);
    std::fclose(err);
}

} // namespace
} // namespace qm
