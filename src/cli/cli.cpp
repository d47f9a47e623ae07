#include "cli/cli.h"

#include <array>
#include <exception>
#include <new>
#include <string_view>

#include "cli/commands.h"
#include "cli/common.h"
#include "text/messages.h"

namespace qm {

namespace {

// Every subcommand, in the order the overview lists them.
constexpr cli::CommandEntry kCommands[] = {
    { "book", cli::runBook, cli::Said("turn a text into a book script", "převede text na skript knihy"),
      cli::bookOptionNames },
    { "scroll", cli::runScroll, cli::Said("turn a text into a scroll script", "převede text na skript svitku"),
      cli::scrollOptionNames },
    { "check", cli::runCheck,
      cli::Said("check script files the way the server reads them",
                "zkontroluje soubory skriptů tak, jak je čte server"),
      cli::checkOptionNames },
    { "list", cli::runList,
      cli::Said("list the books and scrolls of a script file", "vypíše knihy a svitky souboru skriptů"),
      cli::listOptionNames },
    { "library", cli::runLibrary,
      cli::Said("list every book and scroll of a shard, as the server loads them",
                "vypíše všechny knihy a svitky shardu tak, jak je server načte"),
      cli::libraryOptionNames },
    { "extract", cli::runExtract,
      cli::Said("write the text of a book or scroll of a script file",
                "vypíše text knihy nebo svitku ze souboru skriptů"),
      cli::extractOptionNames },
    { "preview", cli::runPreview,
      cli::Said("show a book or scroll of a script as the player gets it",
                "ukáže knihu nebo svitek ze skriptu tak, jak je dostane hráč"),
      cli::previewOptionNames },
};

// What the overview says before and after the commands.
constexpr cli::Said kOverviewHead("Usage: quillmark-cli COMMAND [options] [FILE]\n"
                                  "Turns prose into Sphere scripts for the game and works with script files.\n\n"
                                  "Commands:\n",
                                  "Použití: quillmark-cli PŘÍKAZ [volby] [SOUBOR]\n"
                                  "Převádí text na skripty Sphere pro hru a pracuje se soubory skriptů.\n\n"
                                  "Příkazy:\n");
constexpr cli::Said
    kOverviewTail("\n\"quillmark-cli COMMAND --help\" describes one command and its options;\n"
                  "\"quillmark-cli --version\" prints the version.\n"
                  "Exit status: 0 done, 1 a file could not be read or written, 2 bad options or a text the\n"
                  "program refuses.\n",
                  "\n\"quillmark-cli PŘÍKAZ --help\" popíše jeden příkaz a jeho volby;\n"
                  "\"quillmark-cli --version\" vypíše verzi.\n"
                  "Návratový kód: 0 hotovo, 1 soubor nešlo přečíst nebo zapsat, 2 chybné volby nebo text,\n"
                  "který program odmítne.\n");

std::string overview()
{
    std::string text(kOverviewHead.text());
    for (const cli::CommandEntry& c : kCommands) {
        text += "  ";
        text += c.name;
        text.append(c.name.size() < 10 ? 10 - c.name.size() : 1, ' ');
        text += c.summary.text();
        text += '\n';
    }
    text += kOverviewTail.text();
    return text;
}

} // namespace

namespace {

int dispatch(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err)
{
    if (args.empty()) {
        // Nothing asked yet: the commands to choose from are the answer.
        cli::writeMessage(err, "quillmark-cli: " + message(Msg::UsageNameCommand));
        std::fputs(("\n" + overview()).c_str(), err);
        return kExitRefused;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        std::fputs(overview().c_str(), out);
        return kExitOk;
    }
    if (args[0] == "--version") {
        std::fputs("quillmark-cli " QUILLMARK_VERSION "\n", out);
        return kExitOk;
    }
    for (const cli::CommandEntry& c : kCommands) {
        if (args[0] == c.name)
            return c.run(std::vector<std::string>(args.begin() + 1, args.end()), in, out, err);
    }
    return cli::usageError(err, overview(), message(Msg::UsageUnknownCommand, { args[0] }));
}

} // namespace

namespace cli {

std::span<const CommandEntry> commands()
{
    return kCommands;
}

} // namespace cli

int runCli(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err)
{
    return cli::runCatching(err, [&] { return dispatch(args, in, out, err); });
}

} // namespace qm
