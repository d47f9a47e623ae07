/*
 * Measures text in pixels by feeding its bytes one by one to a LinePen, which works from a table
 * of widths. The table is either the font's, built on first use and then shared, or a uniform one;
 * a measurer keeps its own copy.
 */
#include "text_width.h"

#include "glyph_widths_data.h"
#include "line_pen.h"

namespace qm {

const GlyphWidths& msSansSerifWidths()
{
    static const GlyphWidths widths = [] {
        GlyphWidths w;
        for (int byte = 0; byte < 256; ++byte) {
            // The font's table starts at the space, so 'A' (0x41) reads entry 0x21.
            w.advance[byte] = byte >= 0x20 ? detail::kSansSerifAdvance[byte - 0x20] : detail::kSansSerifDefaultAdvance;
        }
        w.advance['\t'] = 0; // tabs jump to stops, see LinePen
        w.advance['\r'] = 0;
        w.advance['\n'] = 0;
        w.tabStep = 8 * 5; // eight average character widths
        return w;
    }();
    return widths;
}

GlyphWidths uniformWidths(int width, int tabStep)
{
    GlyphWidths w;
    w.advance.fill(static_cast<std::uint16_t>(width));
    w.advance['\t'] = 0;
    w.advance['\r'] = 0;
    w.advance['\n'] = 0;
    w.tabStep = tabStep;
    return w;
}

int TextWidthMeasurer::lineWidth(std::string_view line) const
{
    LinePen pen;
    for (char c : line)
        pen.feed(static_cast<unsigned char>(c), m_widths);
    return pen.x;
}

int TextWidthMeasurer::measure(std::string_view text) const
{
    if (text.empty() || text == "&")
        return m_widths.advance[' '];
    int widest = 0;
    LinePen pen;
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            if (pen.x > widest)
                widest = pen.x;
            // Each line starts with a fresh pen. CR LF ends two lines, but the empty one between
            // them has width 0 and cannot be the widest.
            pen = LinePen {};
        } else {
            pen.feed(static_cast<unsigned char>(c), m_widths);
        }
    }
    // The last line may lack a line end, so it is compared here.
    return pen.x > widest ? pen.x : widest;
}

} // namespace qm
