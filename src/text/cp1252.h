#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/encoding.h" // cp1252ToUtf8, the way back

// Windows-1252, the encoding today's client reads scroll texts in. It lacks most Czech letters, so
// text going there takes the best fit (č -> c) as Windows-1250 text does.

namespace qm {

/// The Windows-1252 byte of a character: itself when encodable, else its letter without diacritics
/// when that is encodable (č -> c, ř -> r, ů -> u), else nothing.
std::optional<unsigned char> unicodeToCp1252(char32_t ch);

/// UTF-8 to Windows-1252 by the best fit; "?" for a character with none (added to `unfitted` when
/// given) and for malformed bytes.
std::string utf8ToCp1252(std::string_view utf8, Unfitted* unfitted = nullptr);

} // namespace qm
