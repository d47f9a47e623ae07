#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// The game client's Unicode font as book pages are measured and drawn in it: today's client (newer
// than 2.0.0) draws every book in Unicode font 1 of its own font files.

namespace qm {

/// One glyph of a font file: its box and its bitmap (rows of (width + 7) / 8 bytes, one bit a
/// pixel, most significant bit first), as the font file holds them.
struct ClientGlyph {
    std::int8_t offsetX = 0;
    std::int8_t offsetY = 0;
    std::uint8_t width = 0;
    std::uint8_t height = 0;
    std::vector<std::uint8_t> bits;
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
    /// end have no glyph. Glyphs, when given, are indexed the same way.
    ClientFont(std::vector<std::int8_t> advances, std::vector<ClientGlyph> glyphs = {});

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

    /// The glyph of a code unit when the font came with glyphs and has one for it.
    const ClientGlyph* glyph(char16_t unit) const
    {
        return unit < m_glyphs.size() && m_glyphs[unit].width > 0 ? &m_glyphs[unit] : nullptr;
    }
    bool hasGlyphs() const { return !m_glyphs.empty(); }

private:
    std::vector<std::int8_t> m_advances;
    std::vector<ClientGlyph> m_glyphs;
};

} // namespace qm
