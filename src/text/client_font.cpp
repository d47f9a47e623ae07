/*
 * Holds a font's advances and, when given, its glyph boxes with one shared bit buffer. The
 * constructor that takes boxes drops unusable ones, then sorts them and removes duplicates;
 * glyph() needs that work done for its binary search and its pointers into the buffer.
 */
#include "client_font.h"

#include <algorithm>

#include "text/client_font_data.h"

namespace qm {

ClientFont::ClientFont(std::vector<std::int8_t> advances)
    : m_advances(std::move(advances))
{
}

ClientFont::ClientFont(std::vector<std::int8_t> advances, std::vector<ClientGlyphBox> boxes,
                       std::vector<std::uint8_t> bits)
    : m_advances(std::move(advances))
    , m_boxes(std::move(boxes))
    , m_bits(std::move(bits))
{
    // glyph() trusts every box it finds: one that would read outside the buffer never stays.
    std::erase_if(m_boxes, [this](const ClientGlyphBox& b) {
        // Rows fill whole bytes: a glyph 9 wide and 12 high needs 2 * 12 = 24. bitsAt is tested
        // before the subtraction, which would wrap around for a start past the end.
        const std::size_t size = std::size_t((b.width + 7) / 8) * b.height;
        return glyphAdvance(b.unit) == kNoGlyph || b.width == 0 || b.height == 0 || b.bitsAt > m_bits.size()
            || size > m_bits.size() - b.bitsAt;
    });
    const auto byUnit = [](const ClientGlyphBox& a, const ClientGlyphBox& b) { return a.unit < b.unit; };
    if (!std::is_sorted(m_boxes.begin(), m_boxes.end(), byUnit)) // a reader hands them sorted
        std::stable_sort(m_boxes.begin(), m_boxes.end(), byUnit);
    // Equal units are still in the order given, so the first usable box of a unit stays.
    m_boxes.erase(std::unique(m_boxes.begin(), m_boxes.end(),
                              [](const ClientGlyphBox& a, const ClientGlyphBox& b) { return a.unit == b.unit; }),
                  m_boxes.end());
}

std::optional<ClientGlyph> ClientFont::glyph(char16_t unit) const
{
    const auto it = std::lower_bound(m_boxes.begin(), m_boxes.end(), unit,
                                     [](const ClientGlyphBox& b, char16_t u) { return b.unit < u; });
    if (it == m_boxes.end() || it->unit != unit)
        return std::nullopt;
    return ClientGlyph { it->offsetX, it->offsetY, it->width, it->height, m_bits.data() + it->bitsAt };
}

std::shared_ptr<const ClientFont> ClientFont::builtIn()
{
    // Built on the first call and shared afterwards, with advances but no boxes.
    static const auto font = std::make_shared<const ClientFont>(
        std::vector<std::int8_t>(kClientFontAdvances.begin(), kClientFontAdvances.end()));
    return font;
}

} // namespace qm
