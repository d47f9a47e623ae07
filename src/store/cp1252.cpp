/*
 * Converts text between UTF-8 and Windows-1252, one character to one byte. Both directions share
 * the table for 0x80-0x9F; the other bytes equal their code points. Going to bytes, a character
 * without an exact match is tried again without its marks, and what still has none becomes '?'.
 */
#include "store/cp1252.h"

#include <array>

#include "store/unicode_text.h"

namespace qm {

namespace {

    // Bytes 0x80-0x9F; 0xA0-0xFF are the Latin-1 characters of the same number.
    constexpr std::array<char32_t, 32> kLowHigh = {
        0x20AC,
        0x0081,
        0x201A,
        0x0192,
        0x201E,
        0x2026,
        0x2020,
        0x2021,
        0x02C6,
        0x2030,
        0x0160,
        0x2039,
        0x0152,
        0x008D,
        0x017D,
        0x008F,
        0x0090,
        0x2018,
        0x2019,
        0x201C,
        0x201D,
        0x2022,
        0x2013,
        0x2014,
        0x02DC,
        0x2122,
        0x0161,
        0x203A,
        0x0153,
        0x009D,
        0x017E,
        0x0178,
    };

    std::optional<unsigned char> exactByte(char32_t ch)
    {
        if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
            return static_cast<unsigned char>(ch);
        // The table is searched backwards from character to byte: U+0160 stands at index 10, so it
        // gives 0x80 + 10 = 0x8A. U+0080 is not in the table and gets no byte.
        for (std::size_t i = 0; i < kLowHigh.size(); ++i) {
            if (kLowHigh[i] == ch)
                return static_cast<unsigned char>(0x80 + i);
        }
        return std::nullopt;
    }

} // namespace

char32_t cp1252ToUnicode(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kLowHigh[byte - 0x80] : byte;
}

std::optional<unsigned char> unicodeToCp1252(char32_t ch)
{
    if (const auto byte = exactByte(ch))
        return byte;
    // The same rule as the Windows-1250 best fit.
    const char32_t base = withoutMarks(ch);
    // Nothing was stripped, and exactByte has already refused this character.
    if (base == ch)
        return std::nullopt;
    return exactByte(base);
}

std::string utf8ToCp1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    forEachCodePoint(utf8, [&](char32_t ch, std::size_t) {
        const auto byte = ch == kMalformedCodePoint ? std::nullopt : unicodeToCp1252(ch);
        out.push_back(static_cast<char>(byte.value_or('?')));
    });
    return out;
}

std::string cp1252ToUtf8(std::string_view text)
{
    std::string out;
    // A first guess for the bytes that grow to two or three in UTF-8; the string still grows when
    // they are many.
    out.reserve(text.size() + text.size() / 8);
    for (const char c : text)
        appendUtf8(out, cp1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

} // namespace qm
