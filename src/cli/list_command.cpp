#include <filesystem>
#include <optional>
#include <string>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/common.h"
#include "cli/options.h"
#include "compile/script_texts.h"
#include "server/script_sections.h"
#include "server/server_reader.h"
#include "store/file_system.h"
#include "text/encoding.h"

// `list`: the books and scrolls of a script file, one a line.

namespace qm::cli {

namespace {

struct ListOptions {
    std::optional<std::string> file;
    std::optional<Target> target;
};

const Option<ListOptions> kOptions[] = {
    targetOption<ListOptions, &ListOptions::target>(Msg::HelpListTarget),
};

const CommandSyntax<ListOptions> kSyntax {
    Msg::HelpListHead,
    kOptions,
    Msg::HelpListTail,
    24,
    [](ListOptions& o, const std::string& arg) -> Problem {
        if (o.file)
            return message(Msg::UsageNameOneScript);
        o.file = arg;
        return {};
    },
};

} // namespace

std::vector<OptionName> listOptionNames()
{
    return optionNames<ListOptions>(kOptions);
}

int runList(const std::vector<std::string>& args, std::FILE*, std::FILE* out, std::FILE* err)
{
    ListOptions o;
    if (auto status = parseArguments(kSyntax, args, o, out, err))
        return *status;
    if (!o.file)
        return usageError(err, usageText(kSyntax), message(Msg::UsageNameScript));
    const std::string& file = *o.file;
    const std::optional<Target> target = o.target;

    std::string text;
    if (const files::Outcome read = files::readRegularFile(files::pathFromUtf8(file), text); !read) {
        writeMessage(err, "quillmark-cli: " + read.message);
        return kExitFileError;
    }
    if (const std::string skipped = fileSkipReason(text); !skipped.empty()) {
        writeMessage(err, "quillmark-cli: " + printableBytes(file) + ": " + skipped);
        return kExitFindings;
    }
    const Target client = target.value_or(scriptTargetOf(text));
    const TextEncoding bookBytes = bookEncoding(client);
    // A line at a time, as each entry is found: a file of many books needs no copy of its listing.
    bool written = true;
    bool any = false;
    std::string line;
    forEachScriptEntry(text, [&](const ScriptEntry& entry) {
        any = true;
        const bool book = entry.kind == ScriptEntry::Kind::Book;
        line = book ? "book\t" : "scroll\t";
        // A field never holds a control byte: a tab would shift the columns, an escape steer the terminal.
        line += printableBytes(shownText(entry.name, book ? bookBytes : scrollEncoding(client))) + '\t';
        line += (book ? std::to_string(entry.pages) : std::string("-")) + '\t';
        line += printableBytes(shownText(entry.title, bookBytes)) + '\t'
            + printableBytes(shownText(entry.author, bookBytes)) + '\n';
        written = written && std::fwrite(line.data(), 1, line.size(), out) == line.size();
    });
    if (!written || std::fflush(out) != 0) {
        writeMessage(err, "quillmark-cli: " + message(Msg::CliCannotWriteOutput));
        return kExitFileError;
    }
    // An empty listing alone would look like a failure to read: say what the file holds.
    if (!any)
        writeMessage(err, "quillmark-cli: " + message(Msg::CliListNothing, { printableBytes(file) }));
    return kExitOk;
}

} // namespace qm::cli
