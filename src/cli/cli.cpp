/*
 * Picks the subcommand named by the first argument and hands it the remaining ones with the three
 * streams. One table drives the lookup, the overview text and the list given out by commands(), so
 * a row added there shows up in all of them. The program's own --help and --version are answered
 * before the table is searched. The whole dispatch runs inside runCatching, which turns an
 * escaping exception into an exit status.
 */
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
    { "book", cli::runBook, Msg::HelpSummaryBook, cli::bookOptionNames },
    { "scroll", cli::runScroll, Msg::HelpSummaryScroll, cli::scrollOptionNames },
    { "check", cli::runCheck, Msg::HelpSummaryCheck, cli::checkOptionNames },
    { "list", cli::runList, Msg::HelpSummaryList, cli::listOptionNames },
    { "library", cli::runLibrary, Msg::HelpSummaryLibrary, cli::libraryOptionNames },
    { "extract", cli::runExtract, Msg::HelpSummaryExtract, cli::extractOptionNames },
    { "preview", cli::runPreview, Msg::HelpSummaryPreview, cli::previewOptionNames },
};

std::string overview()
{
    std::string text(messageText(Msg::HelpOverviewHead, messageLanguage()));
    for (const cli::CommandEntry& c : kCommands) {
        text += "  ";
        text += c.name;
        // Pads names to a column of ten: "book" gets 6 spaces, "library" 3. A name of ten letters
        // or more still gets one, and the test keeps the unsigned subtraction from wrapping.
        text.append(c.name.size() < 10 ? 10 - c.name.size() : 1, ' ');
        text += c.summary.text();
        text += '\n';
    }
    text += messageText(Msg::HelpOverviewTail, messageLanguage());
    return text;
}

} // namespace

namespace {

int dispatch(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err)
{
    if (args.empty()) {
        // Nothing asked yet: the commands to choose from are the answer.
        cli::writeMessage(err, "quillmark-cli: " + message(Msg::UsageNameCommand));
        // Goes to `err` with a refusing status, while an explicit --help prints the same text to
        // `out` and succeeds.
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
        // The match is exact, case included. `args` is known not to be empty here, so begin() + 1
        // is valid.
        if (args[0] == c.name)
            return c.run(std::vector<std::string>(args.begin() + 1, args.end()), in, out, err);
    }
    return cli::usageError(err, overview(), message(Msg::UsageUnknownCommand, { args[0] }));
}

} // namespace

namespace cli {

std::span<const CommandEntry> commands()
{
    // The table has static storage, so the span stays valid for the whole run.
    return kCommands;
}

} // namespace cli

int runCli(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err)
{
    return cli::runCatching(err, [&] { return dispatch(args, in, out, err); });
}

} // namespace qm
