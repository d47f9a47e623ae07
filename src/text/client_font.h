#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The game client's Unicode font as book pages are measured and drawn in it: today's client (newer
// than 2.0.0) draws every book in Unicode font 1 of its own font files.

namespace qm {

/// One glyph of a font, a view into the font that holds it: its box and its bitmap, `height` rows of
/// rowBytes() bytes, one bit a pixel, most significant bit first, as the font file holds them.
struct ClientGlyph {
    std::int8_t offsetX = 0;
    std::int8_t offsetY = 0;
    std::uint8_t width = 0;
    std::uint8_t height = 0;
    const std::uint8_t* bits = nullptr;

    int rowBytes() const { return (width + 7) / 8; }
    /// True where the glyph draws; x below width, y below height.
    bool pixel(int x, int y) const { return (bits[y * rowBytes() + x / 8] >> (7 - x % 8)) & 1; }
};

/// Where a glyph of a font lies in its bit buffer: what a font reader hands the font.
struct ClientGlyphBox {
    char16_t unit = 0;
    std::int8_t offsetX = 0;
    std::int8_t offsetY = 0;
    std::uint8_t width = 0;
    std::uint8_t height = 0;
    std::uint32_t bitsAt = 0; ///< the first byte of its rows in the bit buffer
};

/// A Unicode font of the client: the advance of every UTF-16 code unit (what the client measures),
/// and, when it was read from a player's font file, the glyphs themselves.
class ClientFont {
public:
    static constexpr std::int8_t kNoGlyph = -128;
    /// The advance of a space, which has no glyph in the client's fonts and always moves the pen this far.
    static constexpr int kSpaceAdvance = 8;

    /// The font the program knows without any file: Unicode font 1 as today's client ships it.
    static std::shared_ptr<const ClientFont> builtIn();

    /// A font of the given advances (kNoGlyph for none), indexed by code unit; code units past the
    /// end have no glyph.
    ClientFont(std::vector<std::int8_t> advances);
    /// The same with glyphs: their boxes, and the rows of them all in one buffer. A box of a unit
    /// without an advance, of no size, or whose rows do not fit in `bits` is left out; a unit's
    /// first box counts.
    ClientFont(std::vector<std::int8_t> advances, std::vector<ClientGlyphBox> boxes, std::vector<std::uint8_t> bits);

    /// True when the code unit has a glyph; the space counts as one (it takes room) though it draws nothing.
    bool takesRoom(char16_t unit) const { return unit == u' ' || glyphAdvance(unit) != kNoGlyph; }
    /// The pixels a code unit takes on a line: a unit without a glyph none, the space 8 (or its glyph's
    /// advance where a font has a wider one: the client measures a space both ways, and a line must
    /// fit by either).
    int advance(char16_t unit) const
    {
        const int a = glyphAdvance(unit);
        if (unit == u' ')
            return a == kNoGlyph || a < kSpaceAdvance ? kSpaceAdvance : a;
        return a == kNoGlyph ? 0 : a;
    }
    /// The advance of a code unit's glyph, kNoGlyph when it has none (the space has none).
    int glyphAdvance(char16_t unit) const { return unit < m_advances.size() ? m_advances[unit] : kNoGlyph; }

    /// The glyph of a code unit when the font came with glyphs and has one for it; valid as long as the font.
    std::optional<ClientGlyph> glyph(char16_t unit) const;
    bool hasGlyphs() const { return !m_boxes.empty(); }
    std::size_t glyphCount() const { return m_boxes.size(); }

private:
    std::vector<std::int8_t> m_advances;
    std::vector<ClientGlyphBox> m_boxes; ///< sorted by unit
    std::vector<std::uint8_t> m_bits;
};

} // namespace qm
