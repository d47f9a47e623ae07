#pragma once

#include <array>
#include <cstdint>

namespace qm {

/// Advances in pixels of the game client's Unicode font 1 below U+3000 (-128 = no glyph), generated
/// from the font's measured widths by tools/gen_client_font_table.py.
extern const std::array<std::int8_t, 0x3000> kClientFontAdvances;

} // namespace qm
