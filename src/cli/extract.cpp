#include <optional>
#include <filesystem>
#include <string>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/common.h"
#include "cli/file_messages.h"
#include "compile/load_book.h"
#include "server/script_sections.h"
#include "server/server_reader.h"
#include "text/encoding.h"
#include "store/file_system.h"
#include "store/number.h"
#include "store/script_file.h"
#include "store/script_texts.h"
#include "store/unicode_text.h"

// `extract`: the text of one book or scroll of a script file, as it would be formatted again.

namespace qm::cli {

namespace {

constexpr char kUsage[] = R"(Usage: quillmark-cli extract [options] FILE NAME
Writes the text of the book or scroll NAME (any case; a book first when both have it) of a
script file to standard output, with CR LF line breaks, the last line ended by one too. A
line break of a book is the wrap's where the next line's first word would not have fitted
on the line at the book's width: it becomes a space again. Every other break is the
author's and stays, so short lines, indented lines and empty lines come back as written,
and formatting the text again with the book's settings gives the same script. A scroll's
lines come as they are.

  --width N             the book's line width in pixels, as it was made (110)
  --target T            the client that reads the texts: sphere-055 (books and scrolls in
                        Windows-1250, an empty line after each page section) or sphere-x
                        (books in UTF-8, scrolls in Windows-1252). Without it: sphere-x when
                        the books' text is UTF-8 with letters beyond ASCII, or, with none
                        such, when an item opens with ON=@DClick; else sphere-055
  --output-encoding E   utf-8 (default) or windows-1250 (letters it lacks by the best fit)

The file is read as the server reads it (lines end at LF only); from a file the server skips whole
(a NUL byte, a line over 4,096 bytes, over 5,000,000 bytes) nothing is extracted.

Exit status: 0 done, 1 the file could not be read, 2 bad options or no book or scroll NAME,
3 the server skips the file.
)";

} // namespace

int runExtract(const std::vector<std::string>& args, std::FILE*, std::FILE* out, std::FILE* err)
{
    std::vector<std::string> operands;
    bool outputUtf8 = true;
    std::optional<Target> target;
    std::int32_t width = 110;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, out);
            return kExitOk;
        }
        if (arg == "--output-encoding" || arg == "--target" || arg == "--width") {
            if (i + 1 >= args.size())
                return usageError(err, kUsage, arg + " needs a value");
            const std::string& value = args[++i];
            if (arg == "--target") {
                target = targetFromName(value);
                if (!target)
                    return usageError(err, kUsage, "unknown target \"" + value + "\"");
            } else if (arg == "--width") {
                const auto number = parseInt32(value);
                if (!number || *number < 1)
                    return usageError(err, kUsage, arg + ": \"" + value + "\" is not a line width");
                width = *number;
            } else {
                if (value != "utf-8" && value != "windows-1250")
                    return usageError(err, kUsage, "unknown output encoding \"" + value + "\"");
                outputUtf8 = value == "utf-8";
            }
            continue;
        }
        if (arg.size() > 1 && arg[0] == '-')
            return usageError(err, kUsage, "unknown option " + arg);
        operands.push_back(arg);
    }
    if (operands.size() != 2)
        return usageError(err, kUsage, "name a script file and a book or scroll");

    std::string text;
    if (const files::Outcome read = files::readRegularFile(std::filesystem::path(operands[0]), text); !read) {
        writeMessage(err, "quillmark-cli: " + read.message);
        return kExitFileError;
    }
    if (const std::string skipped = fileSkipReason(text); !skipped.empty()) {
        writeMessage(err, "quillmark-cli: " + files::displayPath(operands[0]) + ": " + skipped);
        return kExitFindings;
    }
    const Target client = target.value_or(scriptTargetOf(text));
    std::optional<std::string> found;
    TextEncoding encoding = bookEncoding(client);
    if (std::optional<LoadedBook> book
        = loadBook(text, typedNameIn(operands[1], encoding), bookTextOptionsFor(client, width))) {
        found = std::move(book->text);
    } else {
        encoding = scrollEncoding(client);
        if (std::optional<LoadedScroll> scroll = loadScroll(text, typedNameIn(operands[1], encoding)))
            found = std::move(scroll->text);
    }
    if (!found) {
        writeMessage(err,
                     "quillmark-cli: v souboru " + files::displayPath(operands[0]) + " není kniha ani svitek „" + operands[1]
                         + "“ (quillmark-cli list je vypíše)");
        return kExitRefused;
    }
    found->append("\r\n");
    const std::string bytes
        = outputUtf8 ? shownText(*found, encoding) : convertText(*found, encoding, TextEncoding::Windows1250);
    if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fflush(out) != 0) {
        std::fputs("quillmark-cli: cannot write standard output\n", err);
        return kExitFileError;
    }
    return kExitOk;
}

} // namespace qm::cli
