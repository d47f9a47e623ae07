// The player's font files read from their bytes: a generated font reads back exactly as it was made,
// and every kind of broken file is refused with its message.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "text/client_font_file.h"
#include "text/font_file_maker.h"
#include "text/messages.h"

namespace qm {
namespace {

using test::MadeAsciiGlyph;
using test::MadeGlyph;

// Glyphs written out of code point order, two of them at one offset, and boxes at the edges of what
// the file can say.
const std::vector<MadeGlyph> kGlyphs = {
    { u'\u4E00', 0, 1, 16, 16, {} },      // rows of exactly two bytes
    { u'A', 0, 2, 7, 12, {} },            // advance 8
    { u'j', -2, 3, 4, 14, {} },           // a glyph that reaches left: advance 3
    { u'W', 1, 0, 9, 12, {} },            // rows of two bytes, seven bits unused
    { u'\u010D', 0, 0, 6, 12, {} },       // č
    { u'\0', 0, 0, 3, 3, {} },            // code unit 0
    { u'\uFFFF', 0, 0, 1, 1, {} },        // the last code unit
    { char16_t(0xD800), 0, 0, 5, 5, {} }, // a lone surrogate: the client looks up code units
    { u' ', 0, 0, 2, 2, {} },             // a space with a glyph still advances 8
    { u'x', 127, 0, 127, 1, {} },         // 255 does not fit: 127
    { u'y', -128, 0, 1, 1, {} },          // the lowest advance there is: -126
    { u'z', -10, 0, 2, 1, {} },           // a negative advance stays
    { u'0', 0, 0, 0, 12, {} },            // no width: no glyph
    { u'1', 0, 0, 5, 0, {} },             // no height: no glyph
    { u'2', 0, 0, -5, 12, {} },           // negative width: no glyph
    { u'3', 0, 0, 5, -1, {} },            // negative height: no glyph
};

TEST(UnicodeFontFile, GeneratedFontReadsBackItsAdvancesAndBits)
{
    std::string file = test::makeUnicodeFontFile(kGlyphs);
    test::setOffset(file, u'B', test::offsetOf(file, u'A')); // B shares A's bytes

    const UnicodeFontRead read = readUnicodeFont(file, "unifont1.mul");
    ASSERT_TRUE(read.font) << read.error;
    const ClientFont& font = *read.font;

    std::vector<int> expected(0x10000, ClientFont::kNoGlyph);
    std::vector<const MadeGlyph*> made(0x10000, nullptr);
    for (const MadeGlyph& g : kGlyphs)
        if (g.width > 0 && g.height > 0) {
            expected[g.unit] = std::min(g.offsetX + g.width + 1, 127);
            made[g.unit] = &g;
        }
    expected[u'B'] = expected[u'A'];
    made[u'B'] = made[u'A'];
    EXPECT_EQ(expected[u'A'], 8);
    EXPECT_EQ(expected[u'j'], 3);
    EXPECT_EQ(expected[u'x'], 127);
    EXPECT_EQ(expected[u'y'], -126);
    EXPECT_EQ(expected[u'z'], -7);

    std::size_t glyphs = 0;
    for (unsigned u = 0; u < 0x10000; ++u) {
        const auto unit = static_cast<char16_t>(u);
        SCOPED_TRACE(u);
        ASSERT_EQ(font.glyphAdvance(unit), expected[u]);
        const std::optional<ClientGlyph> glyph = font.glyph(unit);
        ASSERT_EQ(glyph.has_value(), made[u] != nullptr);
        if (!glyph)
            continue;
        ++glyphs;
        const MadeGlyph& g = *made[u];
        EXPECT_EQ(glyph->offsetX, g.offsetX);
        EXPECT_EQ(glyph->offsetY, g.offsetY);
        EXPECT_EQ(glyph->width, g.width);
        EXPECT_EQ(glyph->height, g.height);
        const std::vector<std::uint8_t> bits = test::patternBits(g);
        ASSERT_EQ(std::vector<std::uint8_t>(glyph->bits, glyph->bits + bits.size()), bits);
        // Pixels most significant bit first.
        EXPECT_EQ(glyph->pixel(0, 0), (bits[0] & 0x80) != 0);
        EXPECT_EQ(glyph->pixel(g.width - 1, g.height - 1), ((bits.back() >> (7 - (g.width - 1) % 8)) & 1) != 0);
    }
    EXPECT_EQ(glyphs, font.glyphCount());
    EXPECT_EQ(font.advance(u' '), ClientFont::kSpaceAdvance);
    EXPECT_EQ(font.advance(u'0'), 0);
    EXPECT_FALSE(font.takesRoom(u'0'));
    EXPECT_TRUE(font.takesRoom(u'A'));
}

// The glyph bits live in one buffer, in the order of the file: a glyph's pixels read back pixel for
// pixel through the view the painter gets.
TEST(UnicodeFontFile, GlyphPixelsAsDrawn)
{
    // A 10 × 2 glyph: an "L" on its side.
    const MadeGlyph l { u'L', 0, 0, 10, 2, { 0x80, 0x00, 0xFF, 0xC0 } };
    const UnicodeFontRead read = readUnicodeFont(test::makeUnicodeFontFile({ l }), "f");
    ASSERT_TRUE(read.font) << read.error;
    const std::optional<ClientGlyph> g = read.font->glyph(u'L');
    ASSERT_TRUE(g);
    EXPECT_EQ(g->rowBytes(), 2);
    std::string drawn;
    for (int y = 0; y < g->height; ++y) {
        for (int x = 0; x < g->width; ++x)
            drawn += g->pixel(x, y) ? '#' : '.';
        drawn += '\n';
    }
    EXPECT_EQ(drawn, "#.........\n##########\n");
}

// What each kind of broken file says; every message names the file, and a file is never half-read.
TEST(FontFiles, BrokenFilesAreRefusedWithTheirMessage)
{
    const std::string name = "/games/uo/unifont1.mul";
    const MadeGlyph a { u'A', 0, 2, 7, 12, {} };
    const MadeGlyph b { u'B', 0, 2, 7, 12, {} };
    const MadeGlyph last { u'\u4E00', 0, 1, 16, 16, {} };
    const std::string good = test::makeUnicodeFontFile({ a, b, last });
    const std::uint32_t atA = test::offsetOf(good, u'A');
    const std::uint32_t atB = test::offsetOf(good, u'B');
    const std::uint32_t atLast = test::offsetOf(good, u'\u4E00');
    const std::string size = std::to_string(good.size());
    const std::string table = std::to_string(kUnicodeFontTableBytes);
    const std::string cap = std::to_string(kMaxFontFileBytes);
    const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0", 29);
    const std::string text = "Dear diary, today the font would not load.\n";
    std::string longText;
    while (longText.size() < kUnicodeFontTableBytes + 1000)
        longText += "lorem ipsum dolor sit amet ";
    const auto with = [&](const std::function<void(std::string&)>& change) {
        std::string file = good;
        change(file);
        return file;
    };

    // Fonts of the usual shape, and the offset of glyph `index` of font `font` in them.
    const std::string tenFonts = test::makeAsciiFontsFile(10, test::plainAsciiGlyph);
    const auto asciiAt = [](int font, int index) {
        const std::string before = test::makeAsciiFontsFile(font, test::plainAsciiGlyph);
        std::size_t at = before.size() + 1;
        for (int i = 0; i < index; ++i) {
            const MadeAsciiGlyph g = test::plainAsciiGlyph(font, i);
            at += 3 + std::size_t(g.width) * g.height * 2;
        }
        return at;
    };

    enum class Reader { Unicode, Ascii };
    struct Case {
        const char* what;
        Reader reader;
        std::string bytes;
        std::string expected;
    };
    const Case cases[] = {
        // Files of another kind, or none.
        { "empty", Reader::Unicode, "", message(Msg::FontFileEmpty, { name }) },
        { "a text file", Reader::Unicode, text,
          message(Msg::FontUnicodeTableCut, { name, std::to_string(text.size()), table }) },
        { "a PNG", Reader::Unicode, png, message(Msg::FontUnicodeTableCut, { name, "29", table }) },
        { "fonts.mul for a Unicode font", Reader::Unicode, tenFonts,
          message(Msg::FontUnicodeOffsetPastEnd,
                  { name, "0000", std::to_string(test::offsetOf(tenFonts, 0)), std::to_string(tenFonts.size()) }) },
        { "the table one byte short", Reader::Unicode, std::string(kUnicodeFontTableBytes - 1, '\0'),
          message(Msg::FontUnicodeTableCut, { name, std::to_string(kUnicodeFontTableBytes - 1), table }) },
        { "a long text file", Reader::Unicode, longText,
          message(Msg::FontUnicodeOffsetPastEnd,
                  { name, "0000", std::to_string(test::offsetOf(longText, 0)), std::to_string(longText.size()) }) },
        { "a table without glyphs", Reader::Unicode, std::string(kUnicodeFontTableBytes, '\0'),
          message(Msg::FontUnicodeNoGlyph, { name }) },
        { "only empty glyphs", Reader::Unicode, test::makeUnicodeFontFile({ { u'A', 1, 1, 0, 0, {} } }),
          message(Msg::FontUnicodeNoGlyph, { name }) },
        { "over the size limit", Reader::Unicode, std::string(kMaxFontFileBytes + 1, '\0'),
          message(Msg::FontFileTooLarge, { name, cap }) },
        // Offsets that lead nowhere.
        { "an offset at the end", Reader::Unicode, with([&](std::string& f) { test::setOffset(f, u'B', f.size()); }),
          message(Msg::FontUnicodeOffsetPastEnd, { name, "0042", size, size }) },
        { "a header cut by the end", Reader::Unicode,
          with([&](std::string& f) { test::setOffset(f, u'B', f.size() - 2); }),
          message(Msg::FontUnicodeOffsetPastEnd, { name, "0042", std::to_string(good.size() - 2), size }) },
        { "an absurd offset", Reader::Unicode, with([](std::string& f) { test::setOffset(f, u'B', 0xFFFFFFFF); }),
          message(Msg::FontUnicodeOffsetPastEnd, { name, "0042", "4294967295", size }) },
        { "an offset negative to the client", Reader::Unicode,
          with([](std::string& f) { test::setOffset(f, u'\uFFFF', 0x80000000); }),
          message(Msg::FontUnicodeOffsetPastEnd, { name, "FFFF", "2147483648", size }) },
        { "an offset into the table", Reader::Unicode, with([](std::string& f) { test::setOffset(f, u'B', 4); }),
          message(Msg::FontUnicodeOffsetInTable, { name, "0042", "4" }) },
        { "a glyph in the table's last bytes", Reader::Unicode,
          with([](std::string& f) { test::setOffset(f, u'A', kUnicodeFontTableBytes - 4); }),
          message(Msg::FontUnicodeOffsetInTable, { name, "0041", std::to_string(kUnicodeFontTableBytes - 4) }) },
        { "the first bad code point is named", Reader::Unicode, with([](std::string& f) {
              test::setOffset(f, u'B', 8);
              test::setOffset(f, u'A', 0xFFFFFFF0);
          }),
          message(Msg::FontUnicodeOffsetPastEnd, { name, "0041", "4294967280", size }) },
        // Glyphs cut short or overlapping.
        { "the last glyph a byte short", Reader::Unicode, good.substr(0, good.size() - 1),
          message(Msg::FontUnicodeGlyphCut, { name, "4E00", std::to_string(atLast), "36" }) },
        { "a glyph taller than the file", Reader::Unicode, with([&](std::string& f) { f[atLast + 3] = 127; }),
          message(Msg::FontUnicodeGlyphCut, { name, "4E00", std::to_string(atLast), std::to_string(4 + 2 * 127) }) },
        { "a glyph running into the next", Reader::Unicode, with([&](std::string& f) { f[atA + 3] = 13; }),
          message(Msg::FontUnicodeOverlap, { name, "0041", "0042" }) },
        { "a glyph inside another's bits", Reader::Unicode, with([&](std::string& f) {
              test::setOffset(f, u'C', atB + 4);
              f.replace(atB + 4, 4, std::string("\0\0\x02\x02", 4)); // a 2 × 2 glyph's header
          }),
          message(Msg::FontUnicodeOverlap, { name, "0042", "0043" }) },
        { "a glyph inside another's bits, stored before it", Reader::Unicode, with([&](std::string& f) {
              test::setOffset(f, u'0', atB + 4);
              f.replace(atB + 4, 4, std::string("\0\0\x02\x02", 4));
          }),
          message(Msg::FontUnicodeOverlap, { name, "0030", "0042" }) },
        // fonts.mul
        { "fonts.mul empty", Reader::Ascii, "", message(Msg::FontFileEmpty, { name }) },
        { "fonts.mul over the size limit", Reader::Ascii, std::string(kMaxFontFileBytes + 1, '\0'),
          message(Msg::FontFileTooLarge, { name, cap }) },
        { "a header byte alone", Reader::Ascii, std::string(1, '\0'), message(Msg::FontAsciiCut, { name, "0", "20" }) },
        { "a glyph's header cut", Reader::Ascii, std::string(3, '\0'),
          message(Msg::FontAsciiCut, { name, "0", "20" }) },
        { "a PNG as fonts.mul", Reader::Ascii, png, message(Msg::FontAsciiCut, { name, "0", "20" }) },
        { "a text file as fonts.mul", Reader::Ascii, text, message(Msg::FontAsciiCut, { name, "0", "20" }) },
        { "cut in the colours of a character", Reader::Ascii, tenFonts.substr(0, asciiAt(1, 0x21) + 3 + 5),
          message(Msg::FontAsciiCut, { name, "1", "41" }) },
        { "cut after the last character's header", Reader::Ascii, tenFonts.substr(0, asciiAt(9, 223) + 3),
          message(Msg::FontAsciiCut, { name, "9", "FF" }) },
        { "a byte after the last font", Reader::Ascii, tenFonts + '\x07',
          message(Msg::FontAsciiCut, { name, "10", "20" }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.reader == Reader::Unicode) {
            const UnicodeFontRead read = readUnicodeFont(c.bytes, name);
            EXPECT_FALSE(read.font);
            EXPECT_EQ(read.error, c.expected);
        } else {
            const AsciiFontsRead read = readAsciiFonts(c.bytes, name);
            EXPECT_FALSE(read.fonts);
            EXPECT_EQ(read.error, c.expected);
        }
    }
    // The base the cases break reads, and a unit at another's offset only shares its bits.
    EXPECT_TRUE(readUnicodeFont(good, name).font);
    EXPECT_TRUE(readUnicodeFont(with([&](std::string& f) { test::setOffset(f, u'C', atB); }), name).font);
}

TEST(AsciiFontsFile, WidthsAndPixelsOfEveryFont)
{
    // Font 4, the book font of old clients, has its own widths; one glyph is drawn by hand.
    const auto glyph = [](int font, int index) {
        if (font == 4 && index == 'A' - 0x20)
            return MadeAsciiGlyph { 3, 2, { 0, 0x7FFF, 0, 0x0001, 0, 0x8000 } };
        if (font == 4)
            return MadeAsciiGlyph { static_cast<std::uint8_t>(index % 7), 11, {} };
        return test::plainAsciiGlyph(font, index);
    };
    const AsciiFontsRead read = readAsciiFonts(test::makeAsciiFontsFile(10, glyph), "fonts.mul");
    ASSERT_TRUE(read.fonts) << read.error;
    const AsciiFonts& fonts = *read.fonts;
    EXPECT_EQ(fonts.fontsInFile, 10u);
    ASSERT_EQ(fonts.fonts.size(), 10u);
    ASSERT_TRUE(fonts.bookFont());
    for (int f = 0; f < 10; ++f)
        for (int c = 0x20; c <= 0xFF; ++c) {
            SCOPED_TRACE(testing::Message() << "font " << f << " character " << c);
            EXPECT_EQ(fonts.width(std::size_t(f), static_cast<unsigned char>(c)), glyph(f, c - 0x20).width);
            const AsciiGlyph& g = fonts.fonts[std::size_t(f)].glyphs[std::size_t(c - 0x20)];
            EXPECT_EQ(g.height, glyph(f, c - 0x20).height);
            if (f == 4 && c == 'A')
                continue;
            for (int y = 0; y < g.height; ++y)
                for (int x = 0; x < g.width; ++x)
                    ASSERT_EQ(fonts.pixel(g, x, y), test::patternColour(f, x, y) != 0);
        }
    const AsciiGlyph& a = AsciiFonts::glyphOf(*fonts.bookFont(), 'A');
    std::string drawn;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            drawn += fonts.pixel(a, x, y) ? '#' : '.';
    EXPECT_EQ(drawn, ".#.#.#");
    // A control character measures as the first glyph (the space's); a font the file lacks, as nothing.
    EXPECT_EQ(fonts.width(4, '\t'), fonts.width(4, ' '));
    EXPECT_EQ(fonts.width(10, 'A'), 0);
}

TEST(AsciiFontsFile, FewFontsAndMoreThanTheClientCanName)
{
    const auto empty = [](int, int) { return MadeAsciiGlyph {}; };
    const AsciiFontsRead four = readAsciiFonts(test::makeAsciiFontsFile(4, test::plainAsciiGlyph), "fonts.mul");
    ASSERT_TRUE(four.fonts) << four.error;
    EXPECT_FALSE(four.fonts->bookFont());

    // Fonts past the 256th are checked (a cut one still refuses the file), not kept.
    const std::string many = test::makeAsciiFontsFile(300, empty);
    const AsciiFontsRead read = readAsciiFonts(many, "fonts.mul");
    ASSERT_TRUE(read.fonts) << read.error;
    EXPECT_EQ(read.fonts->fontsInFile, 300u);
    EXPECT_EQ(read.fonts->fonts.size(), AsciiFonts::kMaxFonts);
    EXPECT_FALSE(readAsciiFonts(many.substr(0, many.size() - 1), "fonts.mul").fonts);
}

} // namespace
} // namespace qm
