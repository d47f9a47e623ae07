#include <optional>
#include <filesystem>
#include <string>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/common.h"
#include "cli/file_messages.h"
#include "compile/script_sections.h"
#include "store/encoding.h"
#include "store/file_system.h"
#include "store/script_file.h"

// `extract`: the text of one book or scroll of a script file, as it would be formatted again.

namespace qm::cli {

namespace {

constexpr char kUsage[] = R"(Usage: quillmark-cli extract [options] FILE NAME
Writes the text of the book or scroll NAME (any case; a book first when both have it) of a
script file to standard output, with CR LF line breaks. A book's lines of one paragraph are
joined by single spaces and its empty lines stay paragraph breaks, so formatting the text
again with the book's settings gives the same script; a scroll's lines come as they are.

  --output-encoding E   utf-8 (default) or windows-1250 (the bytes the file holds)

Exit status: 0 done, 1 the file could not be read, 2 bad options or no book or scroll NAME.
)";

} // namespace

int runExtract(const std::vector<std::string>& args, std::FILE*, std::FILE* out, std::FILE* err)
{
    std::vector<std::string> operands;
    bool outputUtf8 = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, out);
            return kExitOk;
        }
        if (arg == "--output-encoding") {
            if (i + 1 >= args.size())
                return usageError(err, kUsage, arg + " needs a value");
            const std::string& value = args[++i];
            if (value != "utf-8" && value != "windows-1250")
                return usageError(err, kUsage, "unknown output encoding \"" + value + "\"");
            outputUtf8 = value == "utf-8";
            continue;
        }
        if (arg.size() > 1 && arg[0] == '-')
            return usageError(err, kUsage, "unknown option " + arg);
        operands.push_back(arg);
    }
    if (operands.size() != 2)
        return usageError(err, kUsage, "name a script file and a book or scroll");

    std::string text;
    bool utf8 = false;
    if (const Result read = readScriptFileText(std::filesystem::path(operands[0]), text, utf8); !read) {
        writeMessage(err, read.message);
        return kExitFileError;
    }
    const std::string name = utf8 ? operands[1] : argumentText(operands[1]);
    std::optional<std::string> found;
    if (std::optional<LoadedBook> book = loadBook(text, name))
        found = std::move(book->text);
    else if (std::optional<LoadedScroll> scroll = loadScroll(text, name))
        found = std::move(scroll->text);
    if (!found) {
        writeMessage(err,
                     "quillmark-cli: v souboru " + files::displayPath(operands[0]) + " není kniha ani svitek „" + operands[1]
                         + "“ (quillmark-cli list je vypíše)");
        return kExitRefused;
    }
    std::string bytes;
    if (outputUtf8)
        bytes = utf8 ? *found : cp1250ToUtf8(*found);
    else
        bytes = utf8 ? utf8ToCp1250(*found) : *found;
    if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fflush(out) != 0) {
        std::fputs("quillmark-cli: cannot write standard output\n", err);
        return kExitFileError;
    }
    return kExitOk;
}

} // namespace qm::cli
