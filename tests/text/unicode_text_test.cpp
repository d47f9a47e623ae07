/*
 * Fixes what becomes of letters a target encoding lacks: they fall back to a plain letter, or to a
 * question mark where there is none. Stripping diacritics from UTF-8 has no such limit and leaves
 * characters like 中 as they are.
 */
#include <gtest/gtest.h>

#include "text/cp1252.h"
#include "text/encoding.h"
#include "text/unicode_text.h"

namespace qm {
namespace {

struct FitCase {
    const char* utf8;
    const char* cp1252;
};

TEST(Cp1252, BestFitOfCzechAndWhatHasNone)
{
    const FitCase cases[] = {
        { "čřěůďťňĺľ",
          "cre"
          "udtnll" },
        { "ČŘĚŮĎŤŇ", "CREUDTN" },
        { "Šš Žž Ýý Áá", "\x8A\x9A \x8E\x9E \xDD\xFD \xC1\xE1" },
        { "€ „“ – …", "\x80 \x84\x93 \x96 \x85" },
        { "ŷ ő ű", "y o u" }, // no ő in Windows-1252
        { "中 ≠ 😀", "? ? ?" },
        { "\xC3", "?" }, // malformed
    };
    for (const FitCase& c : cases)
        EXPECT_EQ(utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
    // Every byte survives the way to UTF-8 and back.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    // Windows-1252 assigns no character to five bytes, 0x81 among them; these too need code points
    // of their own, or the way back would lose them.
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
    EXPECT_TRUE(isValidUtf8(cp1252ToUtf8(all)));
}

TEST(UnicodeText, StripDiacritics)
{
    EXPECT_EQ(stripDiacriticsUtf8("Příliš žluťoučký kůň è ł Đ ő 中 „x“"), "Prilis zlutoucky kun e l D o 中 „x“");
}

TEST(UnicodeText, ConvertText)
{
    EXPECT_EQ(convertText("\x9A\x9D", TextEncoding::Windows1250, TextEncoding::Utf8), "šť");
    // 0x9A is š in both code pages, but 0x9D is ť only in Windows-1250 and falls back to t.
    EXPECT_EQ(convertText("\x9A\x9D", TextEncoding::Windows1250, TextEncoding::Windows1252), "\x9At");
    EXPECT_EQ(convertText("čè", TextEncoding::Utf8, TextEncoding::Windows1250),
              "\xE8"
              "e");
}

} // namespace
} // namespace qm
