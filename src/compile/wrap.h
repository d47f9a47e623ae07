#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "progress.h"
#include "text_width.h"

namespace qm {

/// Word wrap by pixel width: after each appended character the widest line of everything wrapped
/// so far is compared with `lineWidth`; when it is wider, the most recent space (wherever it lies)
/// becomes a CR. Runs in linear time. Makes the n+1 progress calls of the wrap on `progress`.
std::string wrapText(std::string_view source, std::int32_t lineWidth, const TextWidthMeasurer& measurer,
                     ProgressCounter* progress = nullptr);

/// wrapText on a text of one's own, without a copy.
void wrapTextInPlace(std::string& text, std::int32_t lineWidth, const TextWidthMeasurer& measurer,
                     ProgressCounter* progress = nullptr);

} // namespace qm
