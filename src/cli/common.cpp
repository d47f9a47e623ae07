#include "cli/common.h"

#include <cstring>
#include <exception>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/cli.h"
#include "server/server_check.h"
#include "store/line_breaks.h"
#include "store/text_buffer.h"
#include "text/encoding.h"

namespace qm::cli {

void writeMessage(std::FILE* err, std::string_view utf8)
{
    const std::string bytes = replaceMalformedUtf8(utf8);
    std::fwrite(bytes.data(), 1, bytes.size(), err);
    std::fputc('\n', err);
}

int usageError(std::FILE* err, std::string_view usage, std::string_view problem)
{
    std::fprintf(err, "quillmark-cli: %.*s\n\n%.*s", static_cast<int>(problem.size()), problem.data(),
                 static_cast<int>(usage.size()), usage.data());
    return kExitRefused;
}

std::string argumentText(const std::string& arg)
{
    return strictUtf8ToCp1250(arg).value_or(arg);
}

void reportFindings(std::FILE* err, std::string_view where, const std::vector<Finding>& findings)
{
    for (const Finding& f : findings) {
        std::string line(where);
        line += ':' + std::to_string(f.line) + (f.kind == FindingKind::Fatal ? ": chyba: " : ": varování: ");
        line += f.message;
        writeMessage(err, std::string_view(line));
    }
}

bool readStandardInput(std::FILE* in, TextBuffer& bytes, std::FILE* err)
{
    // Anything but a folder or a device other than a terminal (a disk, /dev/zero), which has no end
    // worth waiting for.
    struct stat info = {};
    const char* problem = nullptr;
    if (::fstat(::fileno(in), &info) != 0)
        problem = "Standardní vstup nelze přečíst.";
    else if (S_ISDIR(info.st_mode))
        problem = "Standardní vstup je složka, ne soubor.";
    else if (S_ISBLK(info.st_mode) || (S_ISCHR(info.st_mode) && !::isatty(::fileno(in))))
        problem = "Standardní vstup je zařízení, ne soubor.";
    // Nothing has been read through the stream yet: its descriptor gives all of it.
    else if (!readDescriptor(::fileno(in), bytes))
        problem = "Standardní vstup nelze přečíst.";
    if (problem)
        std::fprintf(err, "quillmark-cli: %s\n", problem);
    return !problem;
}

int runCatching(std::FILE* err, const std::function<int()>& run)
{
    // Every file is replaced atomically, so a run that breaks off here has changed none of them.
    const char* const unchanged = "práce nebyla dokončena, soubory zůstaly beze změny";
    try {
        return run();
    } catch (const std::bad_alloc&) {
        std::fprintf(err, "quillmark-cli: nedostatek paměti; %s.\n", unchanged);
    } catch (const std::exception& e) {
        std::fprintf(err, "quillmark-cli: %s (%s).\n", unchanged, e.what());
    } catch (...) {
        std::fprintf(err, "quillmark-cli: %s.\n", unchanged);
    }
    return kExitFileError;
}

bool hasLineBreak(std::string_view value)
{
    return value.find_first_of("\r\n") != std::string_view::npos;
}

bool decodeSourceInPlace(TextBuffer& text, Encoding encoding)
{
    if (encoding != Encoding::Windows1250) {
        const bool bom = text.view().starts_with("\xEF\xBB\xBF");
        const std::size_t body = bom ? 3 : 0;
        // Automatic: UTF-8 when the bytes are well-formed UTF-8, else Windows-1250 (the mark included).
        if (encoding == Encoding::Utf8 || isValidUtf8(text.view().substr(body))) {
            const std::size_t size = utf8ToCp1250InPlace(text.span().subspan(body));
            if (bom)
                std::memmove(text.data(), text.data() + body, size);
            text.resize(size);
        }
    }
    return normalizeLineBreaksInPlace(text);
}

} // namespace qm::cli
