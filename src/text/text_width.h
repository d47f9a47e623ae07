#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qm {

/// Advance widths in pixels of every Windows-1250 byte, plus the tab stop spacing.
struct GlyphWidths {
    std::array<std::uint16_t, 256> advance {};
    int tabStep = 40;
};

/// Widths of MS Sans Serif at 11-pixel characters (the 13-pixel bitmap face): tab stops every
/// eight average character widths (8 x 5 px); control bytes draw as the default glyph.
const GlyphWidths& msSansSerifWidths();

/// Every byte the same width (tests and examples).
GlyphWidths uniformWidths(int width, int tabStep = 40);

/// Pixel width of the widest line of a text as the window font draws it: lines end at CR, LF or
/// CR LF; a tab moves to the next tab stop; "&" is an unseen prefix except that "&&" draws one "&";
/// an empty text and a lone "&" measure as one space.
class TextWidthMeasurer {
public:
    explicit TextWidthMeasurer(const GlyphWidths& widths = msSansSerifWidths())
        : m_widths(widths)
    {
    }

    int measure(std::string_view text) const;

    /// Width of one line (no CR or LF inside), without the empty-text rule.
    int lineWidth(std::string_view line) const;

    const GlyphWidths& widths() const { return m_widths; }

private:
    GlyphWidths m_widths;
};

/// Text turned into the Windows-1250 bytes the width table measures, one byte a character: how a
/// UTF-8 book text is measured (measuringText). Where none is given, the bytes are measured as they are.
using MeasuringText = std::string (*)(std::string_view text);

} // namespace qm
