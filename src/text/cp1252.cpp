/*
 * Converts Unicode text to Windows-1252 one character at a time, writing one byte for each code
 * point or malformed sequence reported. An exact byte is tried first, then the character without
 * its marks, and last a question mark.
 */
#include "text/cp1252.h"

#include "text/encoding.h"
#include "text/unicode_text.h"

namespace qm {

namespace {

std::optional<unsigned char> exactByte(char32_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return static_cast<unsigned char>(ch);
    // Searches the decoding function itself for the 32 bytes left, so both directions agree.
    for (unsigned byte = 0x80; byte < 0xA0; ++byte) {
        if (cp1252ToUnicode(static_cast<unsigned char>(byte)) == ch)
            return static_cast<unsigned char>(byte);
    }
    return std::nullopt;
}

} // namespace

std::optional<unsigned char> unicodeToCp1252(char32_t ch)
{
    if (const auto byte = exactByte(ch))
        return byte;
    // The same rule as the Windows-1250 best fit.
    const char32_t base = withoutMarks(ch);
    // Nothing was stripped, so a second search would fail like the first.
    if (base == ch)
        return std::nullopt;
    return exactByte(base);
}

std::string utf8ToCp1252(std::string_view utf8, Unfitted* unfitted)
{
    std::string out;
    out.reserve(utf8.size());
    forEachCodePoint(utf8, [&](char32_t ch, std::size_t) {
        // Malformed input is sorted out before the lookup and is not added to unfitted.
        const auto byte = ch == kMalformedCodePoint ? std::nullopt : unicodeToCp1252(ch);
        if (!byte && ch != kMalformedCodePoint && unfitted)
            unfitted->add(ch);
        out.push_back(static_cast<char>(byte.value_or('?')));
    });
    return out;
}

} // namespace qm
