#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qm {

struct Result;

/// The integer of a settings field: leading spaces, an optional sign, then decimal digits within the
/// signed 32-bit range or "$"/"0x"/"0X" and up to 0xFFFFFFFF hexadecimal (two's complement);
/// nothing may follow the digits. Empty or anything else: nothing.
std::optional<std::int32_t> parseInt32(std::string_view text);

/// parseInt32 as a result: on failure `out` is untouched and the message is
/// "„TEXT“ není platné celé číslo" (TEXT is Windows-1250). Needs QtCore (number_result.cpp), as
/// every Result does; parseInt32 does not.
Result convertInt32(std::string_view text, std::int32_t& out);

} // namespace qm
