/*
 * Checks that CR, LF and CR LF all end up as CR LF, in a returned copy, in place and through a
 * writer fed piece by piece.
 */
#include <gtest/gtest.h>

#include "compile/line_ends.h"
#include "store/line_breaks.h"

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
        { "a\n\rb", "a\r\n\r\nb" },       // LF then CR: two line ends
        { "\r\r\n\n", "\r\n\r\n\r\n" },
        { "end\r", "end\r\n" },
        { std::string("x\0\x1A\r", 4), std::string("x\0\x1A\r\n", 5) }, // other bytes copied as they are
        { "0123456789abcdef\r0123456789abcdef\n01234567", "0123456789abcdef\r\n0123456789abcdef\r\n01234567" },
    };
    for (const BreakCase& c : cases) {
        EXPECT_EQ(NormalizeLineBreaks(c.text), c.expected) << c.text;
        // The table entry is const and the in-place variant changes its argument, so it works on a
        // copy.
        std::string own = c.text;
        NormalizeLineBreaksInPlace(own);
        EXPECT_EQ(own, c.expected) << c.text;
    }
}

TEST(LineBreaks, WriterPairsCrAndLfAcrossPieces)
{
    std::string out;
    LineEndWriter writer(out, LineEnds::CrLf);
    // The first piece ends in CR and the second opens with LF, which must give one line end, not
    // two. No closing call follows, so the CR ending the last piece must already be written out as
    // CR LF.
    for (const char* piece : { "a\r", "\nb\r", "c\n", "\n", "d\r" })
        writer.append(piece);
    EXPECT_EQ(out, NormalizeLineBreaks("a\r\nb\rc\n\nd\r"));
}

} // namespace
} // namespace qm
