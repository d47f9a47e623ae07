#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text/client_font.h"

// The font files of a player's game installation, read from their bytes: a Unicode font
// (unifont*.mul) and the ASCII fonts (fonts.mul). Both are hostile input: a file either reads
// whole or is refused with a message naming it and the first place that is wrong, never half-read
// (a font missing part of its glyphs would measure every book wrong without a word).

namespace qm {

/// Larger files are refused unread: the largest real font files are a few megabytes, and a valid
/// Unicode font cannot need more than its table and 65,536 glyphs of 127 × 127 pixels (133 MB).
inline constexpr std::size_t kMaxFontFileBytes = std::size_t(32) << 20;
/// A Unicode font file begins with one little-endian 32-bit offset for every code unit.
inline constexpr std::size_t kUnicodeFontTableBytes = 0x10000 * 4;

/// A Unicode font file as read: the font, or why the file was refused.
struct UnicodeFontRead {
    std::shared_ptr<const ClientFont> font; ///< null when refused
    std::string error;                      ///< names the file and what is wrong (language of messages)
};

/// Reads a Unicode font file from its bytes; `fileName` is the file as messages show it.
/// Each glyph's advance is its x offset + width + 1, as the client computes it, kept within -126..127
/// (only an x offset and a width that add up to 127 or more are cut; kNoGlyph stays free); a glyph
/// whose width or height is not positive is none. Two code units may share one glyph's bytes (they
/// share its bits). Refused: a file too short for its table, an offset into the table or past the
/// end, a glyph cut by the file's end, glyphs whose bytes overlap, and a file without any glyph.
UnicodeFontRead readUnicodeFont(std::string_view bytes, std::string_view fileName);

/// One character of an ASCII font; its pixels are `width` × `height` bytes of AsciiFonts::mask.
struct AsciiGlyph {
    std::uint8_t width = 0;
    std::uint8_t height = 0;
    std::uint32_t maskAt = 0;
};

/// One ASCII font: the characters 0x20–0xFF.
struct AsciiFont {
    std::uint8_t header = 0;
    std::array<AsciiGlyph, 224> glyphs {};
};

/// The ASCII fonts of fonts.mul. Old clients (up to 2.0.0) drew books in font 4.
struct AsciiFonts {
    static constexpr unsigned kFirstCharacter = 0x20;
    static constexpr std::size_t kBookFont = 4;
    /// The client names a font by a byte: fonts past these are checked but not kept.
    static constexpr std::size_t kMaxFonts = 256;

    std::vector<AsciiFont> fonts;
    /// Every kept glyph's pixels row by row, 1 where the file has a colour, 0 where it is transparent.
    std::vector<std::uint8_t> mask;
    /// How many whole fonts the file holds (kept or not).
    std::size_t fontsInFile = 0;

    /// The font old clients drew books in, null when the file has fewer than five fonts.
    const AsciiFont* bookFont() const { return fonts.size() > kBookFont ? &fonts[kBookFont] : nullptr; }
    /// The glyph the client takes for byte `c`: a control character (below 0x20) takes the first one.
    static const AsciiGlyph& glyphOf(const AsciiFont& font, unsigned char c)
    {
        return font.glyphs[c < kFirstCharacter ? 0 : c - kFirstCharacter];
    }
    /// The pixel advance of byte `c` in `font` (no space between characters); 0 for a font not kept.
    int width(std::size_t font, unsigned char c) const
    {
        return font < fonts.size() ? glyphOf(fonts[font], c).width : 0;
    }
    bool pixel(const AsciiGlyph& glyph, int x, int y) const
    {
        return mask[glyph.maskAt + std::size_t(y) * glyph.width + std::size_t(x)] != 0;
    }
};

/// fonts.mul as read: its fonts, or why the file was refused.
struct AsciiFontsRead {
    std::shared_ptr<const AsciiFonts> fonts; ///< null when refused
    std::string error;
};

/// Reads fonts.mul from its bytes: fonts one after another, each a header byte and 224 glyphs (width,
/// height, an unused byte, then width × height 16-bit colours, 0 transparent). The file must hold at
/// least one font and end where a font ends; one cut short (a remnant after the last, or no whole
/// font at all) is refused naming the font and the character it ends in.
AsciiFontsRead readAsciiFonts(std::string_view bytes, std::string_view fileName);

} // namespace qm
