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

} // namespace qm
