#include <filesystem>
#include <string>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/common.h"
#include "cli/file_messages.h"
#include "compile/script_sections.h"
#include "store/encoding.h"
#include "store/script_file.h"

// `list`: the books and scrolls of a script file, one a line.

namespace qm::cli {

namespace {

constexpr char kUsage[] = R"(Usage: quillmark-cli list FILE
Lists the books and scrolls of a script file, one a line, the fields separated by tabs:
kind (book or scroll), name, pages (- for a scroll), title, author (empty for a scroll),
in UTF-8. A name the file defines twice is listed once, as the server uses it (the later
definition). Line ends are read as an add writes them (CR, LF and CR LF all end a line).

Exit status: 0 done, 1 the file could not be read, 2 bad options.
)";

} // namespace

int runList(const std::vector<std::string>& args, std::FILE*, std::FILE* out, std::FILE* err)
{
    const std::string* file = nullptr;
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, out);
            return kExitOk;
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
    bool utf8 = false;
    if (const Result read = readScriptFileText(std::filesystem::path(*file), text, utf8); !read) {
        writeMessage(err, read.message);
        return kExitFileError;
    }
    const auto shown = [utf8](const std::string& bytes) { return utf8 ? bytes : cp1250ToUtf8(bytes); };
    std::string listing;
    for (const ScriptEntry& entry : scriptEntries(text)) {
        const bool book = entry.kind == ScriptEntry::Kind::Book;
        listing += book ? "book\t" : "scroll\t";
        listing += shown(entry.name) + '\t';
        listing += (book ? std::to_string(entry.pages) : std::string("-")) + '\t';
        listing += shown(entry.title) + '\t' + shown(entry.author) + '\n';
    }
    if (std::fwrite(listing.data(), 1, listing.size(), out) != listing.size() || std::fflush(out) != 0) {
        std::fputs("quillmark-cli: cannot write standard output\n", err);
        return kExitFileError;
    }
    return kExitOk;
}

} // namespace qm::cli
