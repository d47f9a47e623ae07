#include <filesystem>
#include <optional>
#include <string>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/common.h"
#include "cli/file_messages.h"
#include "server/script_sections.h"
#include "server/server_reader.h"
#include "store/file_system.h"
#include "store/script_file.h"
#include "store/script_texts.h"

// `list`: the books and scrolls of a script file, one a line.

namespace qm::cli {

namespace {

constexpr char kUsage[] = R"(Usage: quillmark-cli list [options] FILE
Lists the books and scrolls of a script file, one a line, the fields separated by tabs:
kind (book or scroll), name, pages (- for a scroll), title, author (empty for a scroll),
in UTF-8. A name the file defines twice is listed once, as the server uses it (the later
definition). Line ends are read as an add writes them (CR, LF and CR LF all end a line).

  --target T            the client that reads the texts: sphere-055 (books and scrolls in
                        Windows-1250) or sphere-x (books in UTF-8, scrolls in Windows-1252).
                        Without it: sphere-x when the books' text is UTF-8 with letters
                        beyond ASCII, or, with none such, when an item opens with ON=@DClick;
                        else sphere-055

The file is read as the server reads it (lines end at LF only); a file the server skips whole
(a NUL byte, a line over 4,096 bytes, over 5,000,000 bytes) lists nothing.

Exit status: 0 done, 1 the file could not be read, 2 bad options, 3 the server skips the file.
)";

} // namespace

int runList(const std::vector<std::string>& args, std::FILE*, std::FILE* out, std::FILE* err)
{
    const std::string* file = nullptr;
    std::optional<Target> target;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, out);
            return kExitOk;
        }
        if (arg == "--target") {
            if (i + 1 >= args.size())
                return usageError(err, kUsage, arg + " needs a value");
            target = targetFromName(args[++i]);
            if (!target)
                return usageError(err, kUsage, "unknown target \"" + args[i] + "\"");
            continue;
        }
        if (arg.size() > 1 && arg[0] == '-')
            return usageError(err, kUsage, "unknown option " + arg);
        if (file)
            return usageError(err, kUsage, "name one script file");
        file = &arg;
    }
    if (!file)
        return usageError(err, kUsage, "name a script file");

    std::string text;
    if (const files::Outcome read = files::readRegularFile(std::filesystem::path(*file), text); !read) {
        writeMessage(err, "quillmark-cli: " + read.message);
        return kExitFileError;
    }
    if (const std::string skipped = fileSkipReason(text); !skipped.empty()) {
        writeMessage(err, "quillmark-cli: " + files::displayPath(*file) + ": " + skipped);
        return kExitFindings;
    }
    const Target client = target.value_or(scriptTargetOf(text));
    const TextEncoding bookBytes = bookEncoding(client);
    std::string listing;
    for (const ScriptEntry& entry : scriptEntries(text)) {
        const bool book = entry.kind == ScriptEntry::Kind::Book;
        listing += book ? "book\t" : "scroll\t";
        listing += shownText(entry.name, book ? bookBytes : scrollEncoding(client)) + '\t';
        listing += (book ? std::to_string(entry.pages) : std::string("-")) + '\t';
        listing += shownText(entry.title, bookBytes) + '\t' + shownText(entry.author, bookBytes) + '\n';
    }
    if (std::fwrite(listing.data(), 1, listing.size(), out) != listing.size() || std::fflush(out) != 0) {
        std::fputs("quillmark-cli: cannot write standard output\n", err);
        return kExitFileError;
    }
    return kExitOk;
}

} // namespace qm::cli
