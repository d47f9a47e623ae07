/*
 * Holds the conversions that work inside a buffer against those that return a new string. A
 * hand-written table first fixes what NormalizeLineBreaks must give; that function then supplies
 * the expected text for the piecewise writer and for TextBuffer. The encoding and diacritics
 * conversions are only compared with their copying twins here, so a mistake shared by both would
 * not show.
 */
#include <gtest/gtest.h>

#include <random>

#include "text/encoding.h"
#include "text/line_breaks.h"
#include "text/line_ends.h"
#include "text/text_buffer.h"

namespace qm {
namespace {

struct BreakCase {
    std::string text;
    std::string expected;
};

TEST(LineBreaks, EveryLineEndBecomesCrLf)
{
    const std::vector<BreakCase> cases = {
        { "", "" },
        { "plain", "plain" },
        { "a\r\nb", "a\r\nb" },
        { "a\rb", "a\r\nb" },
        { "a\nb", "a\r\nb" },
        { "a\n\rb", "a\r\n\r\nb" }, // LF then CR: two line ends
        { "\r\r\n\n", "\r\n\r\n\r\n" },
        { "end\r", "end\r\n" },
        { std::string("x\0\x1A\r", 4), std::string("x\0\x1A\r\n", 5) }, // other bytes copied as they are
        { "0123456789abcdef\r0123456789abcdef\n01234567", "0123456789abcdef\r\n0123456789abcdef\r\n01234567" },
    };
    for (const BreakCase& c : cases) {
        EXPECT_EQ(NormalizeLineBreaks(c.text), c.expected) << c.text;
        // The in-place call overwrites its argument and the table is const, so the case is
        // converted in a copy.
        std::string own = c.text;
        NormalizeLineBreaksInPlace(own);
        EXPECT_EQ(own, c.expected) << c.text;
    }
}

TEST(LineBreaks, WriterPairsCrAndLfAcrossPieces)
{
    std::string out;
    LineEndWriter writer(out, LineEnds::CrLf);
    // The cuts fall where state must carry over: the CR of "a\r" and the LF opening the next piece
    // are one line end, while "c\n" and "\n" are two. No closing call follows, so the last CR must
    // already have its LF in the output.
    for (const char* piece : { "a\r", "\nb\r", "c\n", "\n", "d\r" })
        writer.append(piece);
    EXPECT_EQ(out, NormalizeLineBreaks("a\r\nb\rc\n\nd\r"));
}

} // namespace
} // namespace qm

namespace qm {
namespace {

TEST(TextBuffer, InPlaceConversionsGiveWhatTheCopiesGive)
{
    std::mt19937 rng(7);
    // Chance joins matter as much as the pieces: "\r" before "\n" makes one line end, "\xC3"
    // before "\x80" a valid letter.
    const std::vector<std::string> pieces = { "a",
                                              "\r",
                                              "\n",
                                              "\r\n",
                                              "\n\r",
                                              " ",
                                              "\xC5\x99",
                                              "\xE2\x80\x9E",
                                              "\xF0\x9F\x98\x80",
                                              "\xC3",
                                              "\x80",
                                              "\xFF",
                                              "abcdefghijklmnopq" };
    // Small texts live in ordinary memory; from a few megabytes on the buffer is mapped on its own.
    for (const std::size_t size :
         { std::size_t { 0 }, std::size_t { 1 }, std::size_t { 100 }, std::size_t { 3 } << 20 }) {
        std::string text;
        while (text.size() < size)
            text += pieces[rng() % pieces.size()];

        TextBuffer lines;
        ASSERT_TRUE(lines.append(text));
        ASSERT_TRUE(normalizeLineBreaksInPlace(lines));
        EXPECT_TRUE(lines.view() == NormalizeLineBreaks(text)) << size;

        TextBuffer letters;
        ASSERT_TRUE(letters.append(text));
        // The call returns the converted length; without the resize the old tail would stay in the
        // view.
        letters.resize(utf8ToCp1250InPlace(letters.span()));
        EXPECT_TRUE(letters.view() == utf8ToCp1250(text)) << size;

        std::string stripped = utf8ToCp1250(text);
        stripDiacriticsInPlace(stripped);
        EXPECT_EQ(stripped, stripDiacritics(utf8ToCp1250(text)));
    }
}

} // namespace
} // namespace qm
