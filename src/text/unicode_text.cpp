/*
 * Strips diacritics from Unicode text and converts text between encodings. Stripping decodes the
 * UTF-8, tries the Windows-1250 letter table first and falls back to the decomposition table;
 * conversion goes through UTF-8 as the common middle form.
 */
#include "text/unicode_text.h"

#include <algorithm>

#include "text/cp1252.h"
#include "text/encoding.h"
#include "text/unmarked_data.h"

namespace qm {

char32_t withoutMarks(char32_t ch)
{
    // NFD without nonspacing marks, looked up in a table made from the Unicode data
    // (tools/gen_unmarked_table.py).
    const auto& table = detail::unmarked;
    // The binary search needs the table sorted by code point. It yields the first entry not below
    // ch, which may be another character's, hence the equality test.
    const auto* found = std::lower_bound(table.begin(), table.end(), ch,
                                         [](const detail::Unmarked& u, char32_t c) { return u.codePoint < c; });
    return found != table.end() && found->codePoint == ch ? found->base : ch;
}

std::string stripDiacriticsUtf8(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    forEachCodePoint(utf8, [&](char32_t ch, std::size_t offset) {
        // A malformed byte is copied as it stands, so no input is lost.
        if (ch == kMalformedCodePoint) {
            out.push_back(utf8[offset]);
            return;
        }
        const auto byte = unicodeToCp1250(ch);
        // The byte counts only if it decodes back to the same character: č is 0xE8 and passes,
        // while è has no Windows-1250 byte and goes on to withoutMarks.
        if (byte && cp1250ToUnicode(*byte) == ch) {
            // Windows-1250 letters by the program's own table (it also knows ł and đ).
            appendUtf8(out,
                       cp1250ToUnicode(
                           static_cast<unsigned char>(stripDiacritics(std::string(1, static_cast<char>(*byte)))[0])));
            return;
        }
        appendUtf8(out, withoutMarks(ch));
    });
    return out;
}

std::string convertText(std::string_view text, TextEncoding from, TextEncoding to)
{
    // Equal encodings return the text untouched, malformed bytes included.
    if (from == to)
        return std::string(text);
    std::string utf8 = from == TextEncoding::Utf8 ? std::string(text)
        : from == TextEncoding::Windows1250       ? cp1250ToUtf8(text)
                                                  : cp1252ToUtf8(text);
    switch (to) {
    case TextEncoding::Utf8:
        return utf8;
    case TextEncoding::Windows1250:
        return utf8ToCp1250(utf8);
    case TextEncoding::Windows1252:
        return utf8ToCp1252(utf8);
    }
    return utf8;
}

} // namespace qm
