#include "cli/common.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>

#include "cli/cli.h"
#include "server/server_check.h"
#include "store/client_font_folder.h"
#include "store/file_system.h"
#include "text/encoding.h"
#include "text/messages.h"
#include "text/text_buffer.h"
#include "text/utf8.h"

namespace qm::cli {

void writeMessage(std::FILE* err, std::string_view utf8)
{
    // A message may quote a line of a file: its control bytes (an escape sequence, a CR) must not
    // steer the terminal or break the message's line.
    const std::string bytes = printableBytes(replaceMalformedUtf8(utf8));
    std::fwrite(bytes.data(), 1, bytes.size(), err);
    std::fputc('\n', err);
}

namespace {

/// "quillmark-cli book" for a usage text whose first line names the command "book", else "quillmark-cli".
std::string helpCommand(std::string_view usage)
{
    // "Usage: quillmark-cli book [options] …": the command is the lower-case word after the program's name.
    constexpr std::string_view kProgram = "quillmark-cli ";
    const std::size_t lineEnd = std::min(usage.find('\n'), usage.size());
    const std::size_t at = usage.substr(0, lineEnd).find(kProgram);
    if (at == std::string_view::npos)
        return "quillmark-cli";
    std::string_view word = usage.substr(at + kProgram.size(), lineEnd - at - kProgram.size());
    word = word.substr(0, std::min(word.find(' '), word.size()));
    const bool command
        = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    return command ? "quillmark-cli " + std::string(word) : "quillmark-cli";
}

} // namespace

int usageError(std::FILE* err, std::string_view usage, std::string_view problem)
{
    // The problem and where to read more: the whole usage would scroll the problem out of sight.
    writeMessage(err, "quillmark-cli: " + std::string(problem));
    writeMessage(err, message(Msg::UsageSeeHelp, { helpCommand(usage) }));
    return kExitRefused;
}

void reportFindings(std::FILE* err, std::string_view where, const std::vector<Finding>& findings)
{
    for (const Finding& f : findings) {
        std::string line(where);
        line += ':' + std::to_string(f.line) + ": ";
        line += messageText(f.kind == FindingKind::Fatal ? Msg::FindingFatal : Msg::FindingWarning, messageLanguage());
        line += ": ";
        line += f.message;
        writeMessage(err, std::string_view(line));
    }
}

bool readStandardInput(std::FILE* in, TextBuffer& bytes, std::FILE* err)
{
    // Nothing has been read through the stream yet: its descriptor gives all of it.
    const files::Outcome read = files::readStandardInput(::fileno(in), bytes);
    if (!read)
        writeMessage(err, "quillmark-cli: " + read.message);
    return bool(read);
}

int runCatching(std::FILE* err, const std::function<int()>& run)
{
    // Every file is replaced atomically, so a run that breaks off here has changed none of them.
    // The texts are the catalogue's own: looking them up allocates nothing.
    const Language language = messageLanguage();
    const std::string_view unchanged = messageText(Msg::CliUnfinished, language);
    const int length = static_cast<int>(unchanged.size());
    try {
        return run();
    } catch (const std::bad_alloc&) {
        const std::string_view memory = messageText(Msg::CliOutOfMemory, language);
        std::fprintf(err, "quillmark-cli: %.*s; %.*s.\n", static_cast<int>(memory.size()), memory.data(), length,
                     unchanged.data());
    } catch (const std::exception& e) {
        std::fprintf(err, "quillmark-cli: %.*s (%s).\n", length, unchanged.data(), e.what());
    } catch (...) {
        std::fprintf(err, "quillmark-cli: %.*s.\n", length, unchanged.data());
    }
    return kExitFileError;
}

bool hasLineBreak(std::string_view value)
{
    return value.find_first_of("\r\n") != std::string_view::npos;
}

bool clientFontOf(const std::optional<std::string>& folder, std::shared_ptr<const ClientFont>& font, std::FILE* err)
{
    if (!folder) {
        font = ClientFont::builtIn();
        return true;
    }
    ClientFontFiles files;
    if (const Result read = readClientFonts(files::pathFromUtf8(*folder), files); !read) {
        writeMessage(err, "quillmark-cli: --client-fonts: " + read.message);
        return false;
    }
    font = files.unicode;
    return true;
}

} // namespace qm::cli
