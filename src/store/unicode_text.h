#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "compile/target.h"
#include "text/progress.h"
#include "text/text_width.h"
#include "text/utf8.h"

// Text that is not Windows-1250: the UTF-8 book text of today's client, and how it is measured,
// wrapped and converted for each target.

namespace qm {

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
void wrapUtf8InPlace(std::string& utf8, std::int32_t lineWidth, const TextWidthMeasurer& measurer,
                     ProgressCounter* progress = nullptr);

/// stripDiacritics for UTF-8 text: letters lose their diacritics (č -> c, è -> e, ł -> l); other
/// characters stay.
std::string stripDiacriticsUtf8(std::string_view utf8);

/// Text between encodings: from one to the other by way of Unicode, with the best fit where the
/// target encoding lacks a character.
std::string convertText(std::string_view text, TextEncoding from, TextEncoding to);

} // namespace qm
