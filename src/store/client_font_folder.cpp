/*
 * Finds the two font files in a game folder and reads them into shared font objects.
 * readClientFonts checks what the folder is, lists its names once, picks each file from that list
 * without regard to case, and passes the paths to the two single-file readers. Those read a
 * bounded number of bytes and hand them to the parsers, whose error text becomes the message of a
 * Damaged result.
 */
#include "store/client_font_folder.h"

#include <optional>
#include <string>
#include <vector>

#include "store/atomic_write.h"
#include "store/file_system.h"
#include "text/messages.h"

namespace qm {

namespace {

namespace fs = std::filesystem;

/// True when a file name (the system's own characters) is `lower` in any case of its ASCII letters.
template <typename Char> bool sameNameAnyCase(const std::basic_string<Char>& name, std::string_view lower)
{
    // The name `lower` must already be in lower case, since just the file's name is folded: 'U'
    // (85) becomes 85 - 65 + 97 = 117, 'u'.
    if (name.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        Char c = name[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<Char>(c - 'A' + 'a');
        if (c != static_cast<Char>(lower[i]))
            return false;
    }
    return true;
}

/// The entry of `names` spelt `lower` in any case: the all-lower-case one where there are several
/// (a system that tells case apart may hold both), else the first in the order of the name.
std::optional<fs::path> findAnyCase(const std::vector<fs::path>& names, std::string_view lower)
{
    std::optional<fs::path> found;
    for (const fs::path& name : names) {
        if (!sameNameAnyCase(name.native(), lower))
            continue;
        if (name == fs::path(std::string(lower)))
            return name;
        // Directory order is not fixed, so the smallest name wins: of UNIFONT.MUL and Unifont.mul
        // it is the first, as 'N' sorts before 'n'.
        if (!found || name < *found)
            found = name;
    }
    return found;
}

/// The bytes of a font file, at most one past the largest read.
Result readFontBytes(const fs::path& file, std::string& bytes)
{
    // The extra byte tells a file that is too large from one of exactly the largest size.
    return resultOf(files::readFileStart(file, kMaxFontFileBytes + 1, bytes), Failure::Unreadable);
}

} // namespace

Result readUnicodeFontFile(const fs::path& file, std::shared_ptr<const ClientFont>& out)
{
    std::string bytes;
    if (Result r = readFontBytes(file, bytes); !r)
        return r;
    UnicodeFontRead read = readUnicodeFont(bytes, files::displayPath(file));
    if (!read.font)
        return Result::fail(Failure::Damaged, std::move(read.error));
    out = std::move(read.font);
    return Result::success();
}

Result readAsciiFontsFile(const fs::path& file, std::shared_ptr<const AsciiFonts>& out)
{
    std::string bytes;
    if (Result r = readFontBytes(file, bytes); !r)
        return r;
    AsciiFontsRead read = readAsciiFonts(bytes, files::displayPath(file));
    if (!read.fonts)
        return Result::fail(Failure::Damaged, std::move(read.error));
    out = std::move(read.fonts);
    return Result::success();
}

Result readClientFonts(const fs::path& folder, ClientFontFiles& out)
{
    const std::string shown = files::displayPath(folder);
    switch (files::kindOf(folder)) {
    case files::Kind::Nothing:
        return Result::fail(Failure::Missing, message(Msg::FontFolderMissing, { shown }));
    case files::Kind::Regular:
    case files::Kind::Special:
        return Result::fail(Failure::Invalid, message(Msg::FontFolderNotFolder, { shown }));
    case files::Kind::Unknown:
        return Result::fail(Failure::Unreadable, message(Msg::FontFolderUnreadable, { shown }));
    case files::Kind::Folder:
        break;
    }
    std::vector<fs::path> names;
    std::error_code error;
    // A failed increment also ends the loop, so the error has to be checked afterwards; otherwise
    // a partly read folder would look like one without the fonts.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename());
    if (error)
        return Result::fail(Failure::Unreadable, message(Msg::FontFolderUnreadable, { shown }));

    std::optional<fs::path> unicodeName = findAnyCase(names, "unifont1.mul");
    // The fallback depends on the name alone. Once unifont1.mul is found, a failure to read it is
    // returned below.
    if (!unicodeName)
        unicodeName = findAnyCase(names, "unifont.mul");
    if (!unicodeName)
        return Result::fail(Failure::Missing, message(Msg::FontUnicodeMissing, { shown }));
    const std::optional<fs::path> asciiName = findAnyCase(names, "fonts.mul");
    if (!asciiName)
        return Result::fail(Failure::Missing, message(Msg::FontAsciiMissing, { shown }));

    // Both fonts are gathered here and moved to `out` together, so a failure in the second file
    // does not leave the caller with a new Unicode font beside old ASCII fonts.
    ClientFontFiles read { nullptr, nullptr, folder / *unicodeName, folder / *asciiName };
    if (Result r = readUnicodeFontFile(read.unicodeFile, read.unicode); !r)
        return r;
    if (Result r = readAsciiFontsFile(read.asciiFile, read.ascii); !r)
        return r;
    out = std::move(read);
    return Result::success();
}

} // namespace qm
