#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/text_width.h"

// The wrap rule exactly as written, kept as an oracle for the linear wrap (tests and fuzzing).

namespace qm {

/// The rule exactly as written: after every appended byte the whole wrapped text is measured.
inline std::string literalWrap(std::string_view source, std::int32_t lineWidth, const TextWidthMeasurer& measurer)
{
    std::string wrapped;
    std::size_t lastSpace = 0; // 1-based, 0 = none yet
    for (std::size_t i = 1; i <= source.size(); ++i) {
        wrapped += source[i - 1];
        if (source[i - 1] == ' ')
            lastSpace = i;
        if (measurer.measure(wrapped) > lineWidth && lastSpace != 0)
            wrapped[lastSpace - 1] = '\r';
    }
    return wrapped;
}

} // namespace qm
