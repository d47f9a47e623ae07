#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/progress.h"
#include "compile/target.h"
#include "text/text_width.h"

// Text that is not Windows-1250: the UTF-8 book text of today's client, and how it is measured,
// wrapped and converted for each target.

namespace qm {

/// What forEachCodePoint reports for a byte that does not begin a well-formed UTF-8 sequence.
inline constexpr char32_t kMalformedCodePoint = 0xFFFFFFFF;

/// Calls f(codePoint, byteOffset) for each code point of UTF-8 text in order; a malformed byte is
/// one kMalformedCodePoint.
template <class F> void forEachCodePoint(std::string_view utf8, F&& f);

void appendUtf8(std::string& out, char32_t ch);

/// The number of code points of UTF-8 text (a malformed byte counts as one).
std::size_t codePointCount(std::string_view utf8);

/// The character's canonical decomposition without its nonspacing marks when that is one character
/// (è -> e; overlay marks are kept, so "≠" stays), else the character itself.
char32_t withoutMarks(char32_t ch);

/// One Windows-1250 byte per code point of UTF-8 text, measuring as the code point is measured:
/// itself, else its best fit, else a byte of the font's default width. Space, tab, CR, LF and "&"
/// only ever stand for themselves.
std::string measuringText(std::string_view utf8);

/// wrapTextInPlace for UTF-8 text: each character measures as in measuringText; the spaces that
/// become breaks are the same as in the Windows-1250 wrap of that measuring text.
void wrapUtf8InPlace(
    std::string& utf8, std::int32_t lineWidth, const TextWidthMeasurer& measurer, ProgressCounter* progress = nullptr);

/// stripDiacritics for UTF-8 text: letters lose their diacritics (č -> c, è -> e, ł -> l); other
/// characters stay.
std::string stripDiacriticsUtf8(std::string_view utf8);

/// Text between encodings: from one to the other by way of Unicode, with the best fit where the
/// target encoding lacks a character.
std::string convertText(std::string_view text, TextEncoding from, TextEncoding to);

template <class F> void forEachCodePoint(std::string_view utf8, F&& f)
{
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char lead = p[i];
        if (lead < 0x80) {
            f(char32_t { lead }, i);
            ++i;
            continue;
        }
        std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2
            : lead >= 0xE0 && lead <= 0xEF                ? 3
            : lead >= 0xF0 && lead <= 0xF4                ? 4
                                                          : 0;
        char32_t ch = length == 2 ? lead & 0x1Fu : length == 3 ? lead & 0x0Fu : lead & 0x07u;
        for (std::size_t k = 1; k < length; ++k) {
            if (i + k >= n || (p[i + k] & 0xC0) != 0x80) {
                length = 0;
                break;
            }
            ch = (ch << 6) | (p[i + k] & 0x3Fu);
        }
        const bool wellFormed = length != 0 && !(length == 3 && (ch < 0x800 || (ch >= 0xD800 && ch <= 0xDFFF)))
            && !(length == 4 && (ch < 0x10000 || ch > 0x10FFFF));
        if (!wellFormed) {
            f(kMalformedCodePoint, i);
            ++i;
            continue;
        }
        f(ch, i);
        i += length;
    }
}

} // namespace qm
