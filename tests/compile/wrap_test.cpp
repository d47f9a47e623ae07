#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>

#include "compile/wrap.h"
#include "literal_wrap.h"
#include "text/progress.h"
#include "text/text_width.h"

namespace qm {
namespace {

struct MeasureCase {
    const char* text;
    int expected;
};

class UniformMeasure : public ::testing::TestWithParam<MeasureCase> { };

TEST_P(UniformMeasure, WidestLineInPixels)
{
    const TextWidthMeasurer measurer(uniformWidths(5));
    EXPECT_EQ(measurer.measure(GetParam().text), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Rules, UniformMeasure,
                         ::testing::Values(MeasureCase { "", 5 },      // empty text: one space
                                           MeasureCase { "&", 5 },     // lone prefix: one space
                                           MeasureCase { "&&", 5 },    // draws one "&"
                                           MeasureCase { "&a", 5 },    // prefix not drawn
                                           MeasureCase { "a&", 5 },    // trailing prefix draws nothing
                                           MeasureCase { "&&&a", 10 }, // "&" then prefixed "a"
                                           MeasureCase { "ab\r\nabcd\rx", 20 },
                                           MeasureCase { "abc\nab", 15 }, // LF ends a line too
                                           MeasureCase { "\r\n", 0 },     // only empty lines
                                           MeasureCase { "a\tb", 45 },    // tab to the stop at 40
                                           MeasureCase { "\t\t", 80 }, MeasureCase { "&\tx", 45 }));

TEST(SansSerifMeasure, KnownGlyphs)
{
    const TextWidthMeasurer measurer;
    EXPECT_EQ(measurer.measure("a"), 6);
    EXPECT_EQ(measurer.measure("W"), 11);
    EXPECT_EQ(measurer.measure(" "), 3);
    EXPECT_EQ(measurer.measure("\xE8"), 6);                                        // č
    EXPECT_EQ(measurer.measure("\xF8"), 4);                                        // ř
    EXPECT_EQ(measurer.measure("\x8A"), 7);                                        // Š
    EXPECT_EQ(measurer.measure(std::string("\x01", 1)), measurer.measure("\x80")); // default glyph
    EXPECT_EQ(measurer.measure("a\tb"), 46);
}

struct WrapCase {
    const char* source;
    int width;
    const char* expected;
};

class UniformWrap : public ::testing::TestWithParam<WrapCase> { };

TEST_P(UniformWrap, BreaksAtMostRecentSpace)
{
    const TextWidthMeasurer measurer(uniformWidths(5));
    const WrapCase& c = GetParam();
    EXPECT_EQ(wrapText(c.source, c.width, measurer), c.expected);
    EXPECT_EQ(literalWrap(c.source, c.width, measurer), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Examples, UniformWrap,
                         ::testing::Values(WrapCase { "aaa bbb ccc", 30, "aaa\rbbb\rccc" },
                                           WrapCase { "abcdefgh ij kl", 30, "abcdefgh\rij\rkl" }, // overlong first word
                                           WrapCase { "ab cd\r\nefghijkl", 30,
                                                      "ab\rcd\r\nefghijkl" },    // break lands in the paragraph before
                                           WrapCase { "aaaaa ", 25, "aaaaa\r" }, // the space itself is the break
                                           WrapCase { "short\r\nlines", 30, "short\r\nlines" }, // fits: unchanged
                                           WrapCase { "a b c", -4, "a\rb\rc" },                 // every space breaks
                                           WrapCase { "a\nb c d", 10, "a\nb\rc\rd" },
                                           WrapCase { "&&a b", 10, "&&a\rb" }, WrapCase { "&a&b c", 10, "&a&b\rc" }));

TEST(WrapOracle, LinearWrapEqualsLiteralRuleOnRandomTexts)
{
    std::mt19937 rng(20261216);
    const char alphabet[] = { 'a', 'b', 'W', 'i', ' ', ' ', ' ', '\t', '&', '\r', '\n', '\xE8', '\x01' };
    const TextWidthMeasurer sansSerif;
    const TextWidthMeasurer uniform(uniformWidths(5));
    for (int round = 0; round < 4000; ++round) {
        std::string text;
        const int length = std::uniform_int_distribution<int>(0, 60)(rng);
        for (int k = 0; k < length; ++k) {
            const int pick = std::uniform_int_distribution<int>(0, 19)(rng);
            if (pick < static_cast<int>(sizeof alphabet))
                text += alphabet[pick];
            else if (pick == 19)
                text += "\r\n";
            else
                text += std::string(std::uniform_int_distribution<int>(1, 12)(rng), 'm'); // long word
        }
        const int width = std::uniform_int_distribution<int>(-5, 200)(rng);
        const TextWidthMeasurer& measurer = round % 2 ? sansSerif : uniform;
        const std::string expected = literalWrap(text, width, measurer);
        ASSERT_EQ(wrapText(text, width, measurer), expected) << "width " << width << " text [" << text << "]";
        // The count the pagination takes its page count from.
        ASSERT_EQ(wrapTextInPlace(text, width, measurer),
                  static_cast<std::uint64_t>(std::ranges::count(expected, '\r')));
    }
}

TEST(WrapOracle, ChunksOfTheProgressGaugeWrapAsOnePass)
{
    // With a gauge to move, the wrap goes in chunks that end where it moves next, a byte or two on
    // these short texts: the state handed from chunk to chunk ("&" prefixes, spaces, tabs, the
    // candidate line) must give what one pass gives.
    std::mt19937 rng(161226);
    const char alphabet[] = { 'a', 'W', 'i', ' ', ' ', '\t', '&', '&', '\r', '\n' };
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int length = std::uniform_int_distribution<int>(0, 80)(rng);
        for (int k = 0; k < length; ++k)
            text += alphabet[std::uniform_int_distribution<std::size_t>(0, sizeof alphabet - 1)(rng)];
        const int width = std::uniform_int_distribution<int>(1, 60)(rng);
        ProgressCounter progress;
        progress.startRun(text.size());
        ASSERT_EQ(wrapText(text, width, TextWidthMeasurer(), &progress), wrapText(text, width, TextWidthMeasurer()))
            << "width " << width << " text [" << text << "]";
    }
}

// A line wider than 2^31 pixels: with the widest glyphs and tab stops allowed it takes tens of
// thousands of bytes, where the real font needs hundreds of millions.
struct WideCase {
    const char* name;
    std::string source;
    int tabStep;
    std::string expected;
};

class WideLine : public ::testing::TestWithParam<WideCase> { };

TEST_P(WideLine, BreaksBeyondThirtyTwoBits)
{
    const WideCase& c = GetParam();
    const TextWidthMeasurer measurer(uniformWidths(65535, c.tabStep));
    EXPECT_EQ(wrapText(c.source, INT32_MAX, measurer), c.expected);
}

const std::string kWide(40000, 'c'); // 40000 x 65535 px, about 2.6 x 10^9

INSTANTIATE_TEST_SUITE_P(Cases, WideLine,
                         ::testing::Values(WideCase { "Letters", "a b" + kWide, 40, "a\rb" + kWide },
                                           WideCase { "Tabs", "a b\t\t\t", 1 << 30,
                                                      "a\rb\t\t\t" }, // the second tab reaches 2^31
                                           WideCase { "TabsAfterBreak", "a b c\t\t\t", 1 << 30, "a b\rc\t\t\t" },
                                           WideCase { "FinishedLine", kWide + "\r\nx y", 40, kWide + "\r\nx\ry" }),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WrapProgress, MakesOneCallPerCharacterPlusOne)
{
    // A first run on 1000 characters with a backup of the same text: step 20, 2001 calls in all with
    // the pagination's 1000, and the gauge full at the end.
    const std::string source(1000, 'x');
    ProgressCounter progress;
    progress.startRun(source.size());
    wrapText(source, 110, TextWidthMeasurer(), &progress);
    EXPECT_EQ(progress.gauge(), 50);
    EXPECT_EQ(progress.count(), 1u);
}

} // namespace
} // namespace qm
