/*
 * Passes once over the classified lines, remembering whether the last header opened a BOOK
 * section, and judges the body lines there that hold bytes beyond ASCII.
 */
#include "server/book_encoding.h"

#include <algorithm>
#include <string>

#include "server/server_reader.h"

namespace qm {

std::optional<TextEncoding> bookTextEncodingOf(std::string_view text)
{
    std::optional<TextEncoding> found;
    bool inBook = false;
    forEachClassifiedLine(text, [&](const ServerLine& line, LineRole role) {
        if (role == LineRole::Header) {
            ServerSection section;
            section.name = sectionNameOf(line.bytes);
            inBook = section.type() == "BOOK";
        } else if (role == LineRole::Body && inBook && std::any_of(line.bytes.begin(), line.bytes.end(), [](char c) {
                       // A plain char may be signed, and such bytes would then compare as
                       // negative.
                       return static_cast<unsigned char>(c) >= 0x80;
                   })) {
            found = isValidUtf8(line.bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1250;
            // Returning false ends the scan.
            return found == TextEncoding::Utf8; // one line that is not UTF-8 settles it
        }
        return true;
    });
    return found;
}

} // namespace qm
