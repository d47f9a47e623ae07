/*
 * Turns the bytes of font files into fonts in memory, or into a message saying why a file was
 * refused. The Unicode reader first checks the offsets and glyph headers, then looks for
 * overlapping glyphs in file order, and copies the bitmaps last, so a refusal comes before any
 * bitmap is copied. The ASCII reader walks its file once from front to back, because a glyph's
 * place is known only from the sizes of those before it. Both return a null font with the message
 * on refusal.
 */
#include "text/client_font_file.h"

#include <algorithm>
#include <cstdio>

#include "text/messages.h"

namespace qm {

namespace {

std::uint32_t le32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::string hex(unsigned value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

std::string codePoint(unsigned unit)
{
    return hex(unit, 4);
}

/// A refusal both readers share: a file too large, or empty.
std::string sizeProblem(std::size_t size, std::string_view fileName)
{
    if (size > kMaxFontFileBytes)
        return message(Msg::FontFileTooLarge, { fileName, std::to_string(kMaxFontFileBytes) });
    if (size == 0)
        return message(Msg::FontFileEmpty, { fileName });
    return {};
}

UnicodeFontRead refuse(std::string error)
{
    return { nullptr, std::move(error) };
}

} // namespace

UnicodeFontRead readUnicodeFont(std::string_view bytes, std::string_view fileName)
{
    const std::size_t size = bytes.size();
    if (std::string problem = sizeProblem(size, fileName); !problem.empty())
        return refuse(std::move(problem));
    if (size < kUnicodeFontTableBytes)
        return refuse(message(Msg::FontUnicodeTableCut,
                              { fileName, std::to_string(size), std::to_string(kUnicodeFontTableBytes) }));
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());

    // One entry for every UTF-16 code unit; units skipped below keep kNoGlyph.
    std::vector<std::int8_t> advances(0x10000, ClientFont::kNoGlyph);
    // Each box holds its glyph's offset in the file (bitsAt) until its bits are copied.
    std::vector<ClientGlyphBox> boxes;
    // Counts the nonzero offsets first, an upper limit for the boxes, so that the vector does not
    // grow while it is filled.
    std::size_t offsets = 0;
    for (std::uint32_t unit = 0; unit < 0x10000; ++unit)
        offsets += le32(data + unit * 4) != 0;
    boxes.reserve(offsets);
    bool ascending = true; // glyphs stored in code point order, as font files usually have them
    // In code point order, so that the message names the first bad one.
    for (std::uint32_t unit = 0; unit < 0x10000; ++unit) {
        const std::uint32_t at = le32(data + unit * 4);
        if (at == 0)
            continue;
        if (at < kUnicodeFontTableBytes)
            return refuse(message(Msg::FontUnicodeOffsetInTable, { fileName, codePoint(unit), std::to_string(at) }));
        // The four header bytes read below must lie within the file. size is at least the table's
        // size here, so the subtraction cannot wrap around.
        if (at > size - 4)
            return refuse(message(Msg::FontUnicodeOffsetPastEnd,
                                  { fileName, codePoint(unit), std::to_string(at), std::to_string(size) }));
        const auto offsetX = static_cast<std::int8_t>(data[at]);
        const auto offsetY = static_cast<std::int8_t>(data[at + 1]);
        // Width and height are signed, so a byte of 0x80 or more is negative and ends as no glyph.
        const auto width = static_cast<std::int8_t>(data[at + 2]);
        const auto height = static_cast<std::int8_t>(data[at + 3]);
        if (width <= 0 || height <= 0)
            continue; // the client's "no glyph"
        // Header plus padded rows: 9 by 12 pixels need 4 + 2 * 12 = 28 bytes. The division rounds
        // up correctly because width is at least 1 here.
        const std::size_t need = 4 + std::size_t((width - 1) / 8 + 1) * std::size_t(height);
        if (need > size - at)
            return refuse(message(Msg::FontUnicodeGlyphCut,
                                  { fileName, codePoint(unit), std::to_string(at), std::to_string(need) }));
        // At least -126 (x offset -128, width 1); kNoGlyph stays free.
        advances[unit] = static_cast<std::int8_t>(std::min(offsetX + width + 1, 127));
        // Equal offsets still count as ascending, since units may share a glyph.
        ascending = ascending && (boxes.empty() || boxes.back().bitsAt <= at);
        boxes.push_back({ static_cast<char16_t>(unit), offsetX, offsetY, static_cast<std::uint8_t>(width),
                          static_cast<std::uint8_t>(height), at });
    }
    if (boxes.empty())
        return refuse(message(Msg::FontUnicodeNoGlyph, { fileName }));

    // Glyphs at one offset share their bits; glyphs whose bytes overlap otherwise are a damaged file,
    // and refusing them keeps the copy within the file's size. Boxes taken in the order of their
    // offsets (through `order` when the file stores them otherwise).
    std::vector<std::uint32_t> order;
    // Sorts indexes and leaves the boxes in unit order, the order in which ClientFont can skip its
    // own sort.
    if (!ascending) {
        order.resize(boxes.size());
        for (std::uint32_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return boxes[a].bitsAt < boxes[b].bitsAt; });
    }
    const auto byOffset = [&](std::size_t i) -> ClientGlyphBox& { return boxes[order.empty() ? i : order[i]]; };
    const auto bitsSize = [](const ClientGlyphBox& b) { return std::size_t((b.width + 7) / 8) * b.height; };
    std::size_t total = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const ClientGlyphBox& box = byOffset(i);
        if (i > 0) {
            const ClientGlyphBox& before = byOffset(i - 1);
            // The same offset means the same header and so the same size, which is why comparing
            // neighbours is enough to find an overlap.
            if (box.bitsAt == before.bitsAt)
                continue;
            // The end of the glyph before, header included: one at 262144 with 24 bitmap bytes
            // ends at 262172, so the next may start there but not at 262171.
            if (box.bitsAt < before.bitsAt + 4 + bitsSize(before)) {
                const unsigned a = std::min(before.unit, box.unit);
                const unsigned b = std::max(before.unit, box.unit);
                return refuse(message(Msg::FontUnicodeOverlap, { fileName, codePoint(a), codePoint(b) }));
            }
        }
        // Shared bitmaps are counted once, as the copy below stores them once.
        total += bitsSize(box);
    }
    std::vector<std::uint8_t> bits;
    bits.reserve(total); // at most the file's size, the glyphs apart
    std::uint32_t lastAt = 0;
    std::uint32_t lastBits = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        ClientGlyphBox& box = byOffset(i);
        const std::uint32_t at = box.bitsAt;
        // The comparison uses lastAt because the previous box's bitsAt has already been changed to
        // a place in the buffer.
        if (i == 0 || at != lastAt) {
            lastAt = at;
            lastBits = static_cast<std::uint32_t>(bits.size());
            bits.insert(bits.end(), data + at + 4, data + at + 4 + bitsSize(box));
        }
        // From here on bitsAt counts from the start of bits, as ClientFont expects, and no longer
        // from the start of the file.
        box.bitsAt = lastBits;
    }
    return { std::make_shared<const ClientFont>(std::move(advances), std::move(boxes), std::move(bits)), {} };
}

AsciiFontsRead readAsciiFonts(std::string_view bytes, std::string_view fileName)
{
    const std::size_t size = bytes.size();
    if (std::string problem = sizeProblem(size, fileName); !problem.empty())
        return { nullptr, std::move(problem) };
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());

    auto fonts = std::make_shared<AsciiFonts>();
    std::size_t at = 0;
    while (at < size) {
        // Decided before the font is read. Fonts past the limit still go through the same checks
        // and the count, so a cut in a later one refuses the file too.
        const bool keep = fonts->fontsInFile < AsciiFonts::kMaxFonts;
        AsciiFont font;
        font.header = data[at++];
        for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
            // With fewer than three bytes left the size bytes are not read, and the zero is a
            // placeholder for the test below.
            const std::size_t pixels = size - at < 3 ? 0 : std::size_t(data[at]) * data[at + 1];
            // The first test also keeps the second subtraction from wrapping around. A glyph of 3
            // by 2 pixels needs 3 + 12 = 15 bytes; one of no size needs just the 3.
            if (size - at < 3 || pixels * 2 > size - at - 3)
                return { nullptr,
                         message(Msg::FontAsciiCut,
                                 { fileName, std::to_string(fonts->fontsInFile),
                                   hex(unsigned(AsciiFonts::kFirstCharacter + i), 2) }) };
            AsciiGlyph& glyph = font.glyphs[i];
            glyph.width = data[at];
            glyph.height = data[at + 1];
            at += 3; // width, height and a byte the client skips
            if (keep) {
                // An index, not a pointer, because later glyphs make the mask grow and may move
                // it.
                glyph.maskAt = static_cast<std::uint32_t>(fonts->mask.size());
                fonts->mask.resize(fonts->mask.size() + pixels);
                std::uint8_t* mask = fonts->mask.data() + glyph.maskAt;
                // Two colour bytes become one mask byte. Either one being nonzero makes the pixel
                // drawn, so their order does not matter.
                for (std::size_t p = 0; p < pixels; ++p)
                    mask[p] = (data[at + 2 * p] | data[at + 2 * p + 1]) != 0;
            }
            // Skips the colours of fonts that are not kept as well, or the next glyph would be
            // read from the wrong place.
            at += pixels * 2;
        }
        if (keep)
            fonts->fonts.push_back(font);
        ++fonts->fontsInFile;
    }
    return { std::move(fonts), {} };
}

} // namespace qm
