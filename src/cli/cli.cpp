#include "cli/cli.h"

#include <array>
#include <exception>
#include <new>
#include <string_view>

#include "cli/commands.h"
#include "cli/common.h"
#include "cli/help_text.h"
#include "text/messages.h"

namespace qm {

namespace {

// Every subcommand, in the order the overview lists them.
constexpr cli::CommandEntry kCommands[] = {
    { "book", cli::runBook, "turn a text into a book script", cli::bookOptionNames },
    { "scroll", cli::runScroll, "turn a text into a scroll script", cli::scrollOptionNames },
    { "check", cli::runCheck, "check script files the way the server reads them", cli::checkOptionNames },
    { "list", cli::runList, "list the books and scrolls of a script file", cli::listOptionNames },
    { "library", cli::runLibrary, "list every book and scroll of a shard, as the server loads them",
      cli::libraryOptionNames },
    { "extract", cli::runExtract, "write the text of a book or scroll of a script file", cli::extractOptionNames },
    { "preview", cli::runPreview, "show a book or scroll of a script as the player gets it", cli::previewOptionNames },
};

std::string overview()
{
    std::string text(cli::helpText("Usage: quillmark-cli COMMAND [options] [FILE]\n"
                                   "Turns prose into Sphere scripts for the game and works with script files.\n\n"
                                   "Commands:\n"));
    for (const cli::CommandEntry& c : kCommands) {
        text += "  ";
        text += c.name;
        text.append(c.name.size() < 10 ? 10 - c.name.size() : 1, ' ');
        text += cli::helpText(c.summary);
        text += '\n';
    }
    text += cli::helpText("\n\"quillmark-cli COMMAND --help\" describes one command and its options;\n"
                          "\"quillmark-cli --version\" prints the version.\n"
                          "Exit status: 0 done, 1 a file could not be read or written, 2 bad options or a text the\n"
                          "program refuses.\n");
    return text;
}

} // namespace

namespace {

int dispatch(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err)
{
    if (args.empty())
        return cli::usageError(err, overview(), message(Msg::UsageNameCommand));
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
