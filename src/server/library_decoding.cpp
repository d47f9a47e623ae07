#include <algorithm>

#include "server/library_parts.h"
#include "text/encoding.h"

// How the client decodes the bytes of a file's books and scrolls.

namespace qm::library_parts {

Decoding decodingOf(const ServerReading& reading, std::string_view bytes)
{
    // Most files are UTF-8 throughout or not at all: one pass over the file settles the first kind.
    const bool wholeFileUtf8 = isValidUtf8(bytes);
    bool beyondAscii = false;
    for (const ServerSection& section : reading.sections) {
        if (section.type() != "BOOK")
            continue;
        for (const ServerLine& line : section.lines) {
            const bool high = std::any_of(line.bytes.begin(), line.bytes.end(),
                                          [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
            if (!high)
                continue;
            if (!wholeFileUtf8 && !isValidUtf8(line.bytes))
                return Decoding::Cp1250;
            beyondAscii = true;
        }
    }
    return beyondAscii ? Decoding::Utf8 : Decoding::Cp1250;
}

void appendShown(std::string& out, std::string_view bytes, Decoding decoding, bool book)
{
    bytes = withoutCr(bytes);
    std::string kept;
    const bool clean
        = std::none_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    if (!clean) {
        for (const char c : bytes) {
            if (static_cast<unsigned char>(c) >= 0x20)
                kept.push_back(c);
        }
        bytes = kept;
    }
    if (decoding == Decoding::Cp1250)
        out += cp1250ToUtf8(bytes);
    else if (!book)
        out += cp1252ToUtf8(bytes);
    else
        out += bytes; // decodingOf found every line of the file's books well-formed
}

std::string shown(std::string_view bytes, Decoding decoding, bool book)
{
    std::string out;
    appendShown(out, bytes, decoding, book);
    return out;
}

std::string nameText(std::string_view bytes, Decoding decoding)
{
    if (decoding == Decoding::Cp1250)
        return cp1250ToUtf8(bytes);
    return isValidUtf8(bytes) ? std::string(bytes) : replaceMalformedUtf8(bytes);
}

} // namespace qm::library_parts
