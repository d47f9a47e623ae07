/*
 * Runs one command that pulls a single book or scroll out of a script file and writes its text to
 * the output stream. The option table fills an argument record, the file is read whole, and a file
 * the server would skip is refused before anything is looked up. The name is tried as a book first
 * and as a scroll second. Both lookups hand their text to the same small writer, which gathers
 * pieces, converts them and passes them on. The encoding variable is shared between lookup and
 * conversion, so it has to match whichever kind is being written.
 */
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/common.h"
#include "cli/options.h"
#include "compile/load_book.h"
#include "compile/script_texts.h"
#include "server/script_sections.h"
#include "server/server_reader.h"
#include "store/file_system.h"
#include "store/number.h"
#include "text/encoding.h"
#include "text/messages.h"
#include "text/unicode_text.h"

// `extract`: the text of one book or scroll of a script file, as it would be formatted again.

namespace qm::cli {

namespace {

struct ExtractArgs {
    std::vector<std::string> operands;
    bool outputUtf8 = true;
    // Left unset, the client is worked out from the file's own text after it is read.
    std::optional<Target> target;
    std::optional<std::int32_t> width;
    bool clientLayout = false;
};

const Option<ExtractArgs> kOptions[] = {
    { "--width", "N", false, Msg::HelpExtractWidth,
      [](ExtractArgs& o, std::string_view name, const std::string& v) {
          std::int32_t width = 0;
          // The number goes into a local first, so a refused value such as 0 leaves o.width as it
          // was.
          Problem problem = wholeNumberAtLeast(name, v, 1, width);
          if (problem.empty())
              o.width = width;
          return problem;
      } },
    targetOption<ExtractArgs, &ExtractArgs::target>(Msg::HelpExtractTarget),
    { "--client-layout", "", false, Msg::HelpExtractClientLayout,
      [](ExtractArgs& o, std::string_view, const std::string&) -> Problem {
          // The comma operator sets the flag and then yields an empty Problem, which means the
          // option was accepted.
          return o.clientLayout = true, Problem();
      } },
    { "--output-encoding", "E", false, Msg::HelpExtractOutputEncoding,
      [](ExtractArgs& o, std::string_view, const std::string& v) -> Problem {
          if (v != "utf-8" && v != "windows-1250")
              return message(Msg::UsageUnknownOutputEncoding, { v });
          // Only two spellings get past the check above, so false here means windows-1250.
          o.outputUtf8 = v == "utf-8";
          return {};
      } },
};

const CommandSyntax<ExtractArgs> kSyntax {
    Msg::HelpExtractHead,
    kOptions,
    Msg::HelpExtractTail,
    24,
    [](ExtractArgs& o, const std::string& arg) -> Problem { return o.operands.push_back(arg), Problem(); },
};

} // namespace

std::vector<OptionName> extractOptionNames()
{
    return optionNames<ExtractArgs>(kOptions);
}

int runExtract(const std::vector<std::string>& args, std::FILE*, std::FILE* out, std::FILE* err)
{
    ExtractArgs o;
    // A status coming back means the command is already over, so it is returned unchanged.
    if (auto status = parseArguments(kSyntax, args, o, out, err))
        return *status;
    const std::vector<std::string>& operands = o.operands;
    const bool outputUtf8 = o.outputUtf8;
    const std::optional<Target> target = o.target;
    if (operands.size() != 2)
        return usageError(err, usageText(kSyntax), message(Msg::UsageNameScriptAndName));

    std::string text;
    if (const files::Outcome read = files::readRegularFile(files::pathFromUtf8(operands[0]), text); !read) {
        writeMessage(err, "quillmark-cli: " + read.message);
        return kExitFileError;
    }
    if (const std::string skipped = fileSkipReason(text); !skipped.empty()) {
        writeMessage(err, "quillmark-cli: " + printableBytes(operands[0]) + ": " + skipped);
        return kExitFindings;
    }
    const Target client = target.value_or(scriptTargetOf(text));
    // Not const: flush captures it by reference and reads it at each call, and the scroll lookup
    // changes it.
    TextEncoding encoding = bookEncoding(client);
    // The text goes out as it is made, converted a piece at a time, so a large book needs no second
    // copy of itself. A piece ends before a line break or a space (ASCII) and so never inside a letter
    // or at a byte order mark.
    std::string piece;
    bool written = true;
    const auto flush = [&] {
        const std::string bytes
            = outputUtf8 ? shownText(piece, encoding) : convertText(piece, encoding, TextEncoding::Windows1250);
        // After one short write nothing more is sent, but the piece is still cleared, so memory
        // stays bounded. An empty piece counts as written, since 0 == 0.
        written = written && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
        piece.clear();
    };
    const auto write = [&](std::string_view part) {
        // The limit is 65,536 bytes, but only a break or space triggers the flush. At 65,540 bytes
        // the part "abc" is still appended; the next " " sends 65,543 bytes and starts the new
        // piece.
        if (piece.size() >= 1 << 16 && (part == "\r\n" || part == " "))
            flush();
        piece += part;
    };
    const BookTextOptions options = bookTextOptionsFor(client, o.width, o.clientLayout);
    bool found = writeBookText(text, typedNameIn(operands[1], encoding), options, write);
    if (!found) {
        // Must change before the scroll lookup, which needs the name in this encoding and whose
        // pieces flush converts from it. This relies on a failed book lookup having passed nothing
        // to write.
        encoding = scrollEncoding(client);
        found = writeScrollText(text, typedNameIn(operands[1], encoding), write);
    }
    if (!found) {
        writeMessage(
            err, "quillmark-cli: " + message(Msg::CliExtractNoSuchName, { printableBytes(operands[0]), operands[1] }));
        return kExitRefused;
    }
    write("\r\n");
    flush();
    // Buffered output may fail only when it is flushed, so success is reported only after fflush.
    if (!written || std::fflush(out) != 0) {
        writeMessage(err, "quillmark-cli: " + message(Msg::CliCannotWriteOutput));
        return kExitFileError;
    }
    return kExitOk;
}

} // namespace qm::cli
