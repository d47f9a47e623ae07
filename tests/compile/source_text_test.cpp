/*
 * Checks the conversion of source text against slower or hand-written answers. Two tests build
 * random byte strings, let prepareSource rewrite them inside a TextBuffer, and compare the result
 * with a model that works on copies. For the UTF-8 target the model is copiedUtf8Source; for the
 * mix of targets it is textForTarget followed by NormalizeLineBreaks. A table of fixed cases pins
 * textForTarget itself, so the second model does not rest only on agreement with prepareSource.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "compile/source_text.h"
#include "text/encoding.h"
#include "text/line_breaks.h"
#include "text/text_buffer.h"
#include "text/utf8.h"

namespace qm {
namespace {

/// Today's server's source made by copies, one step at a time: what the in-place decoding must give.
std::string copiedUtf8Source(std::string_view bytes, std::optional<TextEncoding> encoding)
{
    // Without a declared encoding the mark goes before the validity check, so it is dropped even
    // when the rest then reads as Windows-1250.
    if (encoding != TextEncoding::Windows1250 && bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    std::string text;
    // An undeclared text is judged as a whole: a lone C5 byte makes all of it Windows-1250.
    // Declared UTF-8 never falls back, and its malformed parts become question marks.
    if (encoding == TextEncoding::Windows1250 || (!encoding && !isValidUtf8(bytes)))
        text = cp1250ToUtf8(bytes);
    else
        forEachCodePoint(bytes,
                         [&](char32_t ch, std::size_t) { appendUtf8(text, ch == kMalformedCodePoint ? U'?' : ch); });
    // Line breaks come last, on the decoded text, as the in-place result must match both steps
    // together.
    return NormalizeLineBreaks(text);
}

// Random byte soups (malformed and cut sequences, a mark, every line end) and clean texts, in each
// encoding: the source decoded inside its buffer equals the copies.
TEST(PrepareSource, Utf8DecodedInPlaceAsByCopies)
{
    // Order matters: the first eight pieces are well-formed and clean rounds draw only from them.
    // Later pieces can still join into valid text, as C5 followed by 80 does.
    const char* const pieces[] = { "p\xC5\x99\xC3\xAD",
                                   "\xE2\x80\x9E",
                                   "\xF0\x9F\x98\x80",
                                   "a",
                                   " ",
                                   "\r\n",
                                   "\n",
                                   "\r",
                                   "\xEF\xBB\xBF",
                                   "\xC5",
                                   "\xE2\x80",
                                   "\x80",
                                   "\xED\xA0\x80",
                                   "\xC0\xAF",
                                   "\xF4\x90\x80\x80",
                                   "\x9A\xE8" };
    // The fixed seed repeats the same rounds on each run, so a reported round number can be
    // reproduced.
    std::mt19937 rng(7);
    for (int round = 0; round < 600; ++round) {
        const bool clean = round % 3 == 0; // only well-formed pieces
        // The periods 3 and 4 share no factor, so clean and broken texts both occur with and
        // without a leading mark.
        std::string bytes = round % 4 == 0 ? "\xEF\xBB\xBF" : "";
        const std::size_t count = rng() % 40;
        for (std::size_t i = 0; i < count; ++i)
            bytes += pieces[rng() % (clean ? 8 : std::size(pieces))];
        for (const std::optional<TextEncoding> encoding :
             { std::optional<TextEncoding>(), std::optional(TextEncoding::Utf8),
               std::optional(TextEncoding::Windows1250) }) {
            // A new buffer for each encoding, because prepareSource overwrites the bytes it is
            // given.
            TextBuffer text;
            ASSERT_TRUE(text.append(bytes));
            ASSERT_TRUE(prepareSource(text, encoding, TextEncoding::Utf8));
            EXPECT_EQ(std::string(text.view()), copiedUtf8Source(bytes, encoding))
                << "round " << round << ", encoding " << (encoding ? static_cast<int>(*encoding) : -1);
        }
    }
}

struct TargetCase {
    const char* name;
    std::string text;
    // Empty means the encoding is found from the bytes.
    std::optional<TextEncoding> from;
    TextEncoding to;
    bool ascii;
    std::string made;
    // Counts characters, not bytes: the three bytes of 中 give one question mark and a count of 1.
    // A best fit is not counted, as with ť written as t.
    std::size_t unfitted;
};

// Fields and option texts: the window's Windows-1250 fields, the command line's UTF-8 arguments
// (Windows-1250 bytes when they are not UTF-8), into each target's book and scroll bytes.
TEST(TextForTarget, EachEncodingIntoEachTarget)
{
    const std::vector<TargetCase> cases = {
        { "UTF-8 argument, old target", "K\xC5\xAF\xC5\x88 \xE4\xB8\xAD", std::nullopt, TextEncoding::Windows1250,
          false, "K\xF9\xF2 ?", 1 },
        { "Windows-1250 argument kept", "K\xF9\xF2", std::nullopt, TextEncoding::Windows1250, false, "K\xF9\xF2", 0 },
        { "plain letters, old target", "\xC5\x99\xC3\xA8", std::nullopt, TextEncoding::Windows1250, true, "re", 0 },
        { "Windows-1250 argument to a UTF-8 book", "K\xF9\xF2", std::nullopt, TextEncoding::Utf8, false,
          "K\xC5\xAF\xC5\x88", 0 },
        { "UTF-8 book keeps what the client shows", "\xE4\xB8\xAD\xC5\x99", std::nullopt, TextEncoding::Utf8, false,
          "\xE4\xB8\xAD\xC5\x99", 0 },
        { "plain letters, UTF-8 book", "\xC5\x99\xC5\x82", TextEncoding::Utf8, TextEncoding::Utf8, true, "rl", 0 },
        { "Windows-1252 scroll by the best fit", "\xC5\xA1\xC5\x99 \xE4\xB8\xAD", std::nullopt,
          TextEncoding::Windows1252, false, "\x9Ar ?", 1 },
        { "window field to a Windows-1252 scroll", "\x9A\x9D", TextEncoding::Windows1250, TextEncoding::Windows1252,
          false, "\x9At", 0 },
        { "plain letters, Windows-1252 scroll", "\x9A\xE9", TextEncoding::Windows1252, TextEncoding::Windows1252, true,
          "se", 0 },
        { "window field kept for the old target", "\x9A\x9D\r", TextEncoding::Windows1250, TextEncoding::Windows1250,
          false, "\x9A\x9D\r", 0 },
    };
    for (const TargetCase& c : cases) {
        Unfitted unfitted;
        EXPECT_EQ(textForTarget(c.text, c.from, c.to, c.ascii, &unfitted), c.made) << c.name;
        EXPECT_EQ(unfitted.count, c.unfitted) << c.name;
    }
}

// The whole source in its buffer gives what the text's conversion and its line breaks give.
TEST(PrepareSource, InPlaceAsTextForTarget)
{
    // Here too the first eight pieces must stay the well-formed ones, since the clean rounds index
    // by that number.
    const char* const pieces[]
        = { "p\xC5\x99\xC3\xAD", "\xE2\x80\x9E", "\xF0\x9F\x98\x80", "a", " ", "\r\n", "\n", "\r", "\xC5", "\x80",
            "\x9A\xE8" };
    std::mt19937 rng(11);
    for (int round = 0; round < 300; ++round) {
        const bool clean = round % 2 == 0;
        std::string bytes = round % 3 == 0 ? "\xEF\xBB\xBF" : "";
        // The length, 0 to 29, is drawn once in the initializer; drawing it in the condition would
        // change it at each step.
        for (std::size_t i = rng() % 30; i > 0; --i)
            bytes += pieces[rng() % (clean ? 8 : std::size(pieces))];
        for (const std::optional<TextEncoding> from :
             { std::optional<TextEncoding>(), std::optional(TextEncoding::Windows1250) }) {
            // With two sources and the plain-letters switch, each round runs 2 x 3 x 2 = 12
            // conversions of the same bytes.
            for (const TextEncoding to : { TextEncoding::Windows1250, TextEncoding::Windows1252, TextEncoding::Utf8 }) {
                for (const bool ascii : { false, true }) {
                    // The old target keeps the mark of a text it reads as Windows-1250.
                    std::string_view body = bytes;
                    // For a mark followed by 80, no declared encoding and the Windows-1250 target,
                    // the remainder is not UTF-8, so the mark stays in the expected text. The
                    // other two targets drop it.
                    if (from != TextEncoding::Windows1250 && body.starts_with("\xEF\xBB\xBF")
                        && (to != TextEncoding::Windows1250 || isValidUtf8(body.substr(3))))
                        body.remove_prefix(3);
                    // Separate counters let the number of replaced characters be compared as well
                    // as the text.
                    Unfitted expectedUnfitted, unfitted;
                    const std::string expected
                        = NormalizeLineBreaks(textForTarget(body, from, to, ascii, &expectedUnfitted));
                    TextBuffer text;
                    ASSERT_TRUE(text.append(bytes));
                    ASSERT_TRUE(prepareSource(text, from, to, ascii, &unfitted));
                    EXPECT_EQ(std::string(text.view()), expected)
                        << "round " << round << ", to " << static_cast<int>(to) << (ascii ? ", plain" : "");
                    EXPECT_EQ(unfitted.count, expectedUnfitted.count) << "round " << round;
                }
            }
        }
    }
}

} // namespace
} // namespace qm
