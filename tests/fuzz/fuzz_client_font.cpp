// The player's font files on any bytes: the input as it is (fonts.mul, and the short files a Unicode
// font must refuse), and a Unicode font built from it (a table of up to 64 offsets, the rest the
// glyph area) so that offsets, headers and glyph bytes are reached at all. Whatever the bytes, a
// reader refuses with a message or gives exactly what the file says.
#include <algorithm>
#include <string>

#include "fuzz_support.h"
#include "text/client_font_file.h"

namespace {

using qm::fuzz::check;

std::uint32_t le32(const std::string& file, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(file[at + std::size_t(i)]);
    return value;
}

/// Every glyph the font has is the one the file holds at its offset, and every glyph the file holds is there.
void unicodeAgrees(const std::string& file)
{
    const qm::UnicodeFontRead read = qm::readUnicodeFont(file, "f");
    check(!read.font != read.error.empty(), "a Unicode font is read or refused with a message");
    if (!read.font)
        return;
    const qm::ClientFont& font = *read.font;
    for (std::uint32_t u = 0; u < 0x10000; ++u) {
        const auto unit = static_cast<char16_t>(u);
        const std::uint32_t at = le32(file, u * 4);
        const auto header = [&](int i) { return static_cast<std::int8_t>(file[at + std::size_t(i)]); };
        const bool has = at != 0 && header(2) > 0 && header(3) > 0;
        const std::optional<qm::ClientGlyph> glyph = font.glyph(unit);
        check(glyph.has_value() == has, "a glyph where the file has one");
        check((font.glyphAdvance(unit) != qm::ClientFont::kNoGlyph) == has, "an advance where the file has a glyph");
        if (!has)
            continue;
        check(font.glyphAdvance(unit) == std::min(header(0) + header(2) + 1, 127), "the client's advance");
        check(glyph->offsetX == header(0) && glyph->offsetY == header(1) && glyph->width == header(2)
                  && glyph->height == header(3),
              "the glyph's box as the file has it");
        const std::size_t size = std::size_t(glyph->rowBytes()) * glyph->height;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data()) + at + 4;
        check(std::equal(glyph->bits, glyph->bits + size, bytes), "the glyph's bits as the file has them");
    }
}

void asciiAgrees(std::string_view bytes)
{
    const qm::AsciiFontsRead read = qm::readAsciiFonts(bytes, "f");
    check(!read.fonts != read.error.empty(), "fonts.mul is read or refused with a message");
    if (!read.fonts)
        return;
    const qm::AsciiFonts& fonts = *read.fonts;
    check(fonts.fonts.size() == std::min(fonts.fontsInFile, qm::AsciiFonts::kMaxFonts), "whole fonts kept");
    std::size_t at = 0;
    std::size_t pixels = 0;
    for (const qm::AsciiFont& font : fonts.fonts) {
        ++at;
        for (const qm::AsciiGlyph& glyph : font.glyphs) {
            check(glyph.width == static_cast<unsigned char>(bytes[at])
                      && glyph.height == static_cast<unsigned char>(bytes[at + 1]),
                  "a glyph's size as the file has it");
            check(glyph.maskAt == pixels, "masks one after another");
            at += 3;
            for (std::size_t p = 0; p < std::size_t(glyph.width) * glyph.height; ++p, at += 2)
                check(fonts.mask[pixels + p] == (bytes[at] != 0 || bytes[at + 1] != 0), "a pixel as the file has it");
            pixels += std::size_t(glyph.width) * glyph.height;
        }
    }
    check(fonts.mask.size() == pixels, "no mask beyond the glyphs");
    check(fonts.fontsInFile > fonts.fonts.size() || at == bytes.size(), "the fonts end where the file does");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    asciiAgrees(bytes);
    if (size < qm::kUnicodeFontTableBytes)
        check(!qm::readUnicodeFont(bytes, "f").font, "a file shorter than the table is refused");

    // Offsets into the glyph area mostly, some anywhere.
    qm::fuzz::Bytes in(data, size);
    static std::string file; // its room kept from run to run: a fresh 256 KiB each time costs more than the run
    file.assign(qm::kUnicodeFontTableBytes, '\0');
    const int count = in.take() % 64;
    for (int i = 0; i < count; ++i) {
        const auto unit = static_cast<std::uint16_t>(in.take16());
        const std::uint8_t how = in.take();
        const auto near = static_cast<std::uint16_t>(in.take16());
        std::uint32_t offset = how % 4 == 0 ? (std::uint32_t(near) << 16 | std::uint16_t(in.take16()))
                                            : std::uint32_t(qm::kUnicodeFontTableBytes) + near % 4096;
        for (int b = 0; b < 4; ++b)
            file[unit * 4u + unsigned(b)] = static_cast<char>(offset >> (8 * b));
    }
    file += in.rest();
    unicodeAgrees(file);
    return 0;
}
