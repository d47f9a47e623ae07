#pragma once

// Font files made by the tests themselves (no game file ever enters the repository): a Unicode font
// (unifont*.mul) from a table of glyphs, and fonts.mul from a rule for its glyphs.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qm::test {

/// One glyph to write. Width or height not positive: only its four header bytes, the client's "no glyph".
struct MadeGlyph {
    char16_t unit = 0;
    std::int8_t offsetX = 0;
    std::int8_t offsetY = 0;
    std::int8_t width = 0;
    std::int8_t height = 0;
    std::vector<std::uint8_t> bits; ///< height rows of (width + 7) / 8 bytes; empty: patternBits()
};

inline std::size_t glyphBitsSize(const MadeGlyph& g)
{
    return g.width > 0 && g.height > 0 ? std::size_t((g.width + 7) / 8) * std::size_t(g.height) : 0;
}

/// Bits that differ from unit to unit and from row to row, so that a glyph read from the wrong place shows.
inline std::vector<std::uint8_t> patternBits(const MadeGlyph& g)
{
    std::vector<std::uint8_t> bits(glyphBitsSize(g));
    for (std::size_t i = 0; i < bits.size(); ++i)
        bits[i] = static_cast<std::uint8_t>(g.unit * 37u + i * 11u + 1u);
    return bits;
}

inline void putLe32(std::string& file, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        file[at + std::size_t(i)] = static_cast<char>(value >> (8 * i));
}

inline std::uint32_t offsetOf(const std::string& file, char16_t unit)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(file[unit * 4u + unsigned(i)]);
    return value;
}

inline void setOffset(std::string& file, char16_t unit, std::uint32_t offset)
{
    putLe32(file, unit * 4u, offset);
}

/// A Unicode font file: the table of offsets, then the glyphs in the order given.
inline std::string makeUnicodeFontFile(const std::vector<MadeGlyph>& glyphs)
{
    std::string file(0x10000 * 4, '\0');
    for (const MadeGlyph& g : glyphs) {
        setOffset(file, g.unit, static_cast<std::uint32_t>(file.size()));
        file += static_cast<char>(g.offsetX);
        file += static_cast<char>(g.offsetY);
        file += static_cast<char>(g.width);
        file += static_cast<char>(g.height);
        const std::vector<std::uint8_t> bits = g.bits.empty() ? patternBits(g) : g.bits;
        file.append(bits.begin(), bits.end());
    }
    return file;
}

/// One character of an ASCII font: its colours row by row (0 = transparent); empty: a pattern.
struct MadeAsciiGlyph {
    std::uint8_t width = 0;
    std::uint8_t height = 0;
    std::vector<std::uint16_t> pixels;
};

/// The colours of a pattern glyph: transparent where (x + y + font) is divisible by 3.
inline std::uint16_t patternColour(int font, int x, int y)
{
    return (x + y + font) % 3 == 0 ? 0 : static_cast<std::uint16_t>(0x8000 | (x * 31 + y));
}

/// fonts.mul of `count` fonts, glyph `i` (character 0x20 + i) of font `f` as `glyph(f, i)` says.
inline std::string makeAsciiFontsFile(int count, const std::function<MadeAsciiGlyph(int font, int index)>& glyph)
{
    std::string file;
    for (int f = 0; f < count; ++f) {
        file += static_cast<char>(f); // the header byte, which nothing reads
        for (int i = 0; i < 224; ++i) {
            const MadeAsciiGlyph g = glyph(f, i);
            file += static_cast<char>(g.width);
            file += static_cast<char>(g.height);
            file += '\0';
            for (int y = 0; y < g.height; ++y)
                for (int x = 0; x < g.width; ++x) {
                    const std::uint16_t c = g.pixels.empty() ? patternColour(f, x, y) : g.pixels[y * g.width + x];
                    file += static_cast<char>(c & 0xFF);
                    file += static_cast<char>(c >> 8);
                }
        }
    }
    return file;
}

/// The usual shape of a font: 1 to 10 pixels wide by the character, 12 high, font by font a little different.
inline MadeAsciiGlyph plainAsciiGlyph(int font, int index)
{
    return { static_cast<std::uint8_t>(1 + (index + font) % 10), 12, {} };
}

} // namespace qm::test
