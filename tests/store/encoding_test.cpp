/*
 * Checks the conversions between UTF-8, code points and Windows-1250 bytes, along with the UTF-8
 * validity check, the stripping of diacritics and the replacement of malformed sequences. Known
 * cases stand in tables of rows: a parameterised test runs once for each row and takes its name
 * from the row. Longer texts are put together from pieces by generators with fixed seeds, so a
 * failing round comes back in the next run. Their expected results come from a second way to the
 * same answer: the same converter fed in short pieces, or Qt. The lenient conversion is in turn
 * the measure for the strict one and for the one that works in place.
 */
#include "text/encoding.h"

#include "utf8_pieces.h"

#include <gtest/gtest.h>

#include <QString>

#include <random>
#include <string>
#include <vector>

namespace qm {
namespace {

// Windows-1250 bytes written by name, so the expectations read as text.
constexpr char kCLower = '\xE8';   // č
constexpr char kRUpper = '\xD8';   // Ř
constexpr char kURing = '\xF9';    // ů
constexpr char kODouble = '\xF5';  // ő
constexpr char kSharpS = '\xDF';   // ß
constexpr char kTimes = '\xD7';    // ×
constexpr char kLowQuote = '\x84'; // „
constexpr char kEuro = '\x80';     // €

TEST(Cp1250, EveryByteSurvivesTheTripThroughUtf8)
{
    // Holds NUL and the bytes without a character too; the trip back is exact only if no two bytes
    // share a code point.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf8 = cp1250ToUtf8(all);
    EXPECT_TRUE(isValidUtf8(utf8));
    EXPECT_EQ(utf8ToCp1250(utf8), all);
    // Compared as numbers from 0 to 255, so a result that came back as a negative char would fail
    // for the upper half.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(unicodeToCp1250(cp1250ToUnicode(static_cast<unsigned char>(b))), b) << b;
}

TEST(Cp1250, DecodesKnownBytes)
{
    EXPECT_EQ(cp1250ToUnicode(0x41), U'A');
    EXPECT_EQ(cp1250ToUnicode(0x80), U'€');
    EXPECT_EQ(cp1250ToUnicode(0x8A), U'Š');
    EXPECT_EQ(cp1250ToUnicode(0xE8), U'č');
    EXPECT_EQ(cp1250ToUnicode(0xF9), U'ů');
    // Windows-1250 has no character for these five bytes. Each becomes the code point of the same
    // number, 0x81 giving U+0081, which lets them survive the trip through UTF-8. The loop
    // variable is unsigned because '\x81' is negative where char is signed.
    for (const unsigned char undefined : { '\x81', '\x83', '\x88', '\x90', '\x98' })
        EXPECT_EQ(cp1250ToUnicode(undefined), char32_t { undefined });
    // The literal is split after \x9A because a hex escape takes every hex digit that follows, and
    // the "e" of "ern" is one.
    EXPECT_EQ(cp1250ToUtf8("P\xF8\xED\x9A"
                           "ern\xEC \x84z\x93 \x80"),
              "Příšerně „z“ €");
}

// The name becomes part of the test's name, so it has to be unique in its suite and made of
// letters and digits. The texts are std::string so that a row can hold a NUL.
struct ConversionRow {
    const char* name;
    std::string utf8;
    std::string cp1250;
};

class Utf8ToCp1250 : public testing::TestWithParam<ConversionRow> { };

TEST_P(Utf8ToCp1250, Converts)
{
    EXPECT_EQ(utf8ToCp1250(GetParam().utf8), GetParam().cp1250);
}

// A character that Windows-1250 has is kept, one with a plain letter beneath it becomes that
// letter, and another becomes a single "?", however many bytes it took: the four of the emoji give
// one mark. So "Crème brûlée" loses the accents of è and û but keeps é as 0xE9. Two rows guard
// against going too far: "≠" must not turn into "=", which would reverse the meaning, and a "c"
// followed by a combining caron is not joined into "č". The Nul row gives its length, as the text
// would otherwise end after "a".
INSTANTIATE_TEST_SUITE_P(BestFit, Utf8ToCp1250,
                         testing::Values(ConversionRow { "Ascii", "plain text\r\n\t~", "plain text\r\n\t~" },
                                         ConversionRow { "Czech", "Žluťoučký kůň", "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2" },
                                         ConversionRow { "GraveE", "è", "e" }, ConversionRow { "TildeN", "ñ", "n" },
                                         ConversionRow { "CircumflexY", "ŷ", "y" },
                                         ConversionRow { "DoubleAcuteKept", "ő", { kODouble } },
                                         ConversionRow { "EuroAndLowQuote", "€„", { kEuro, kLowQuote } },
                                         ConversionRow { "FrenchWord", "Crème brûlée",
                                                         "Creme brul\xE9"
                                                         "e" },
                                         ConversionRow { "Cjk", "中", "?" },
                                         ConversionRow { "EmojiIsOneMark", "a😀b", "a?b" },
                                         ConversionRow { "NotEqualIsNotEquals", "a≠b", "a?b" },
                                         ConversionRow { "LoneCombiningMark", "c\u030C", "c?" },
                                         ConversionRow { "UndefinedByteCodePoint", "\u0081", "\x81" },
                                         ConversionRow { "Nul", std::string("a\0b", 3), std::string("a\0b", 3) }),
                         [](const auto& info) { return std::string(info.param.name); });

// The number of marks follows how far a sequence could still have been good. E2 82 is the start of
// a three-byte character, so cut short it gives one "?". In E0 80 AF the 80 can't follow E0, so
// each of the three bytes gives its own. A byte that breaks a sequence off is read afresh: in C3
// C3 A8 the first C3 gives "?", and C3 A8 is then "è", which becomes "e".
INSTANTIATE_TEST_SUITE_P(Malformed, Utf8ToCp1250,
                         testing::Values(ConversionRow { "LoneContinuation", "a\x80z", "a?z" },
                                         ConversionRow { "TwoContinuations", "\x80\xBF", "??" },
                                         ConversionRow { "TruncatedAtEnd", "ab\xE2\x82", "ab?" },
                                         ConversionRow { "TruncatedBeforeAscii", "\xE2\x82z", "?z" },
                                         ConversionRow { "TruncatedBeforeLead", "\xC3\xC3\xA8", "?e" },
                                         ConversionRow { "OverlongSlash", "\xC0\xAF", "??" },
                                         ConversionRow { "OverlongThreeBytes", "\xE0\x80\xAF", "???" },
                                         ConversionRow { "Surrogate", "\xED\xA0\x80", "???" },
                                         ConversionRow { "AboveMaximum", "\xF4\x90\x80\x80", "????" },
                                         ConversionRow { "InvalidLead", "\xFF\xFE", "??" }),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Cp1250, LongMixedTextConvertsBothWays)
{
    // Long enough for the eight-byte ASCII steps, with non-ASCII at every offset within a word.
    std::string utf8;
    std::string cp1250;
    for (int i = 0; i < 200; ++i) {
        // The runs of "x" go from 0 to 10 letters. Eleven of them with their two-byte "č" take 77
        // bytes, five more than a multiple of eight, so each further round puts the "č" at other
        // offsets.
        utf8 += std::string(static_cast<std::size_t>(i % 11), 'x') + "č";
        cp1250 += std::string(static_cast<std::size_t>(i % 11), 'x') + kCLower;
    }
    EXPECT_EQ(utf8ToCp1250(utf8), cp1250);
    EXPECT_EQ(cp1250ToUtf8(cp1250), utf8);
    // A lead byte at the very end has nothing after it: it gives one mark and leaves the text
    // before it as it was.
    EXPECT_EQ(utf8ToCp1250(utf8 + "\xC3"), cp1250 + "?");
}

TEST(Cp1250, UnicodeToCp1250OutsideTheRange)
{
    EXPECT_EQ(unicodeToCp1250(U'è'), 'e');
    EXPECT_EQ(unicodeToCp1250(U'Å'), 'A');
    // For a single code point the answer is empty where the conversion of a text would write "?",
    // so the caller can tell the two apart.
    EXPECT_EQ(unicodeToCp1250(U'中'), std::nullopt);
    EXPECT_EQ(unicodeToCp1250(0xD800), std::nullopt);
    EXPECT_EQ(unicodeToCp1250(0x1F600), std::nullopt);
    // The low sixteen bits are those of "e". A lookup that cut the value down to them would answer
    // 'e' for a number beyond Unicode.
    EXPECT_EQ(unicodeToCp1250(0x110000 + U'e'), std::nullopt);
}

struct ValidityRow {
    const char* name;
    std::string bytes;
    bool valid;
};

class IsValidUtf8 : public testing::TestWithParam<ValidityRow> { };

TEST_P(IsValidUtf8, Judges)
{
    EXPECT_EQ(isValidUtf8(GetParam().bytes), GetParam().valid);
    // The one-pass strict conversion agrees with the check, and with the lenient one when valid.
    const auto strict = strictUtf8ToCp1250(GetParam().bytes);
    EXPECT_EQ(strict.has_value(), GetParam().valid);
    // Valid does not mean that Windows-1250 has every character: the AllLengths row holds an
    // emoji, and the strict conversion must still give a text, with the same "?" as the lenient
    // one.
    if (strict) {
        EXPECT_EQ(*strict, utf8ToCp1250(GetParam().bytes));
    }
}

// Most rows sit at a limit. E0 A0 80 is U+0800, the lowest code point that needs three bytes, ED
// 9F BF is U+D7FF, just before the surrogates, and F4 8F BF BF is U+10FFFF, the last of all. F4 90
// 80 80 would be the one after it, while C1 BF and F0 8F BF BF spell U+007F and U+FFFF with a byte
// too many. The last row hides its bad byte behind forty letters, where a check that skips over
// ASCII in larger steps has to stop in time.
INSTANTIATE_TEST_SUITE_P(
    Cases, IsValidUtf8,
    testing::Values(ValidityRow { "Empty", "", true }, ValidityRow { "Ascii", "hello, world", true },
                    ValidityRow { "Czech", "Příliš žluťoučký kůň úpěl ďábelské ódy", true },
                    ValidityRow { "AllLengths", "a\u00E9\u20AC\U0001F600", true },
                    ValidityRow { "LowestThreeByte", "\xE0\xA0\x80", true },
                    ValidityRow { "LastBeforeSurrogates", "\xED\x9F\xBF", true },
                    ValidityRow { "MaximumCodePoint", "\xF4\x8F\xBF\xBF", true },
                    ValidityRow { "Windows1250Text",
                                  "P\xF8\xED\x9A"
                                  "e",
                                  false },
                    ValidityRow { "LoneContinuation", "abc\x80", false },
                    ValidityRow { "Truncated", "\xE2\x82", false },
                    ValidityRow { "OverlongTwoByte", "\xC1\xBF", false },
                    ValidityRow { "OverlongFourByte", "\xF0\x8F\xBF\xBF", false },
                    ValidityRow { "Surrogate", "\xED\xB0\x80", false },
                    ValidityRow { "AboveMaximum", "\xF4\x90\x80\x80", false },
                    ValidityRow { "FiveByteLead", "\xF8\x88\x80\x80\x80", false },
                    ValidityRow { "BadByteAfterLongAsciiRun", std::string(40, 'a') + "\xFF" + "bc", false }),
    [](const auto& info) { return std::string(info.param.name); });

// Both texts are Windows-1250 bytes, not UTF-8.
struct StripRow {
    const char* name;
    std::string text;
    std::string stripped;
};

class StripDiacritics : public testing::TestWithParam<StripRow> { };

TEST_P(StripDiacritics, Strips)
{
    EXPECT_EQ(stripDiacritics(GetParam().text), GetParam().stripped);
}

// Letters with a stroke, such as "Ł" and "đ", have no decomposition in Unicode, so they need a row
// of their own. What has no plain letter, such as "ß" or "€", stays as it is. The Sentence row
// gets its bytes from utf8ToCp1250 and so depends on that conversion too.
INSTANTIATE_TEST_SUITE_P(Cases, StripDiacritics,
                         testing::Values(StripRow { "CLower", { kCLower }, "c" },
                                         StripRow { "RUpper", { kRUpper }, "R" }, StripRow { "URing", { kURing }, "u" },
                                         StripRow { "ODouble", { kODouble }, "o" },
                                         StripRow { "Strokes", "\xA3\xB3\xD0\xF0", "LlDd" },
                                         StripRow { "Sentence", utf8ToCp1250("Příliš žluťoučký kůň úpěl ďábelské ódy"),
                                                    "Prilis zlutoucky kun upel dabelske ody" },
                                         StripRow { "NoPlainForm",
                                                    { kSharpS, kTimes, kLowQuote, kEuro },
                                                    { kSharpS, kTimes, kLowQuote, kEuro } },
                                         StripRow { "Ascii", "Az09 ~&?\r\n", "Az09 ~&?\r\n" }),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Cp1250, StrippingChangesOnlyLettersAndKeepsAscii)
{
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        const char plain = stripDiacritics(std::string(1, byte))[0];
        if (b < 0x80) {
            EXPECT_EQ(plain, byte) << b;
        } else if (plain != byte) {
            // A byte that changes may only become an ASCII letter, so a sign can't turn into
            // another sign and no new byte above 0x7F can appear.
            EXPECT_TRUE((plain >= 'A' && plain <= 'Z') || (plain >= 'a' && plain <= 'z')) << b;
        }
    }
}

TEST(Utf8ToCp1250, LongTextsGiveWhatShortPiecesGive)
{
    // Long runs go sixteen bytes at a time; pieces of at most sixteen bytes, cut where no sequence
    // is split, go character by character. Letters, three- and four-byte characters, malformed
    // and cut sequences fall on every offset of the blocks.
    std::mt19937 rng(9);
    // The order matters: the even rounds draw from the first five pieces only, so these have to
    // stay well-formed. Neighbours can also join, C3 and a following 80 making one whole
    // character, so the expected text can't be put together piece by piece.
    const std::vector<std::string> pieces
        = { "a",    "Hello world, ", "\xC5\x99", "\xC3\xAD", "\xC4\x9B",     "\xE2\x80\x9E", "\xF0\x9F\x98\x80",
            "\xC3", "\x80",          "\xFF",     "\xC0\xAF", "\xED\xA0\x80", "\xDF" };
    for (int round = 0; round < 400; ++round) {
        std::string text;
        const int count = static_cast<int>(rng() % 120);
        for (int k = 0; k < count; ++k)
            text += pieces[rng() % (round % 2 ? pieces.size() : 5)]; // every other text well-formed
        const std::string expected = utf8ToCp1250InPieces(text);
        EXPECT_EQ(utf8ToCp1250(text), expected) << round;
        std::string inPlace = text;
        // The call writes the result over the start of its own input and returns the new length.
        // That works because no character takes more bytes in Windows-1250 than in UTF-8; resize
        // then cuts off what is left of the old text.
        inPlace.resize(utf8ToCp1250InPlace(inPlace));
        EXPECT_EQ(inPlace, expected) << round;
        EXPECT_EQ(strictUtf8ToCp1250(text).has_value(), isValidUtf8(text)) << round;
    }
}

TEST(ReplaceMalformedUtf8, ReplacesWhatQtReplaces)
{
    // Messages go out without Qt in some runs and through QString in others: the same bytes
    // either way. Random texts of letters, cut and overlong sequences, surrogates, stray bytes.
    std::mt19937 rng(11);
    // Beside cut and overlong sequences there are characters that are valid but special: the byte
    // order mark EF BB BF and the noncharacter U+FFFE, EF BF BE. The NUL is built with a length,
    // since the literal "\0" would give an empty string.
    const std::vector<std::string> pieces = { "a",
                                              "\xC5\x99",
                                              "\xE2\x80\x9E",
                                              "\xF0\x9F\x98\x80",
                                              "\xC3",
                                              "\x80",
                                              "\xFF",
                                              "\xC0\xAF",
                                              "\xED\xA0\x80",
                                              "\xE2\x80",
                                              "\xF0\x9F\x98",
                                              "\xF4\x90\x80\x80",
                                              "\xEF\xBB\xBF",
                                              "\xEF\xBF\xBE",
                                              std::string(1, '\0'),
                                              "\xE0\x80\x80",
                                              "\xF8\x88\x80\x80\x80" };
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // At most eleven pieces, and now and then none, so that cut sequences often stand at the
        // very end of a text.
        const int count = static_cast<int>(rng() % 12);
        for (int k = 0; k < count; ++k)
            text += pieces[rng() % pieces.size()];
        // The size is passed along because a text may hold a NUL, at which QString would otherwise
        // stop reading.
        const QByteArray viaQt = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUtf8();
        EXPECT_EQ(replaceMalformedUtf8(text), viaQt.toStdString()) << round;
    }
    // C8 opens a two-byte sequence but "e" can't continue it, and FD is never valid in UTF-8. Each
    // becomes U+FFFD, EF BF BD, and the letters between them stay.
    EXPECT_EQ(replaceMalformedUtf8("\xC8"
                                   "esk\xFD"),
              "\xEF\xBF\xBD"
              "esk\xEF\xBF\xBD"); // "Český" in Windows-1250
}

} // namespace
} // namespace qm
