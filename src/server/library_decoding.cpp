/*
 * Turns raw script bytes into UTF-8 under the decoding the caller chose for the file; text loses
 * its control bytes on the way, while names keep theirs.
 */
#include <algorithm>
#include <string>

#include "server/library_parts.h"
#include "text/encoding.h"

// How the client decodes the bytes of a file's books and scrolls.

namespace qm::library_parts {

void appendShown(std::string& out, std::string_view bytes, TextEncoding decoding, bool book)
{
    bytes = withoutCr(bytes);
    // Declared out here because `bytes` may end up as a view into it, which the decoding below
    // still reads.
    std::string kept;
    // Without the cast, a signed char of 0x80 or more would be negative and count as a control
    // byte, losing accented letters.
    const bool clean
        = std::none_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    if (!clean) {
        for (const char c : bytes) {
            if (static_cast<unsigned char>(c) >= 0x20)
                kept.push_back(c);
        }
        bytes = kept;
    }
    if (decoding == TextEncoding::Windows1250)
        out += cp1250ToUtf8(bytes);
    else if (!book)
        out += cp1252ToUtf8(bytes);
    else
        out += bytes; // bookTextEncodingOf found every line of the file's books well-formed
}

std::string shown(std::string_view bytes, TextEncoding decoding, bool book)
{
    std::string out;
    appendShown(out, bytes, decoding, book);
    return out;
}

std::string nameText(std::string_view bytes, TextEncoding decoding)
{
    if (decoding == TextEncoding::Windows1250)
        return cp1250ToUtf8(bytes);
    // Unlike book text, a name is checked here, so malformed bytes never reach the result.
    return isValidUtf8(bytes) ? std::string(bytes) : replaceMalformedUtf8(bytes);
}

} // namespace qm::library_parts
