#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "text/progress.h"
#include "text/text_width.h"

namespace qm {

/// Word wrap by pixel width: after each appended character the widest line of everything wrapped
/// so far is compared with `lineWidth`; when it is wider, the most recent space (wherever it lies)
/// becomes a CR. Runs in linear time. Makes the n+1 progress calls of the wrap on `progress`.
std::string wrapText(std::string_view source, std::int32_t lineWidth, const TextWidthMeasurer& measurer,
                     ProgressCounter* progress = nullptr);

/// wrapText on a text of one's own, without a copy. Returns the number of CRs in the wrapped text (the
/// source's and the breaks): all the pagination needs to know its page count before the first page.
std::uint64_t wrapTextInPlace(std::span<char> text, std::int32_t lineWidth, const TextWidthMeasurer& measurer,
                              ProgressCounter* progress = nullptr);
std::uint64_t wrapTextInPlace(std::string& text, std::int32_t lineWidth, const TextWidthMeasurer& measurer,
                              ProgressCounter* progress = nullptr);

/// The number of code points of UTF-8 text (a malformed byte counts as one).
std::size_t codePointCount(std::string_view utf8);

/// One Windows-1250 byte per code point of UTF-8 text, measuring as the code point is measured:
/// itself, else its best fit, else a byte of the font's default width. Space, tab, CR, LF and "&"
/// only ever stand for themselves.
std::string measuringText(std::string_view utf8);

/// wrapTextInPlace for UTF-8 text: each character measures as in measuringText; the spaces that
/// become breaks are the same as in the Windows-1250 wrap of that measuring text. Returns the number
/// of CRs in the wrapped text, as wrapTextInPlace does.
std::uint64_t wrapUtf8InPlace(std::span<char> utf8, std::int32_t lineWidth, const TextWidthMeasurer& measurer,
                              ProgressCounter* progress = nullptr);

} // namespace qm
