#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <vector>

#include "compile/safe_forms.h"
#include "server/server_reader.h"

namespace qm {
namespace {

bool leadsWithBracket(const std::string& line, std::size_t& at)
{
    at = 0;
    while (
        at < line.size()
        && (isServerBlank(static_cast<unsigned char>(line[at])) || isControlByte(static_cast<unsigned char>(line[at]))))
        ++at;
    return at < line.size() && line[at] == '[';
}

/// The safe forms written out plainly. First the brackets: each line that leads with "[" (blanks and
/// control bytes before it aside) gets "(" and, for the "]" that closes it (each "[" after it opening
/// one more), ")", sought on its line and on the lines the wrap made of the rest of its paragraph (those
/// after a lone CR). Then each line on its own, the line ends kept: what the whole text's must be.
std::string safeLiteral(std::string text, std::string_view lineBreak, bool utf8)
{
    struct Line {
        std::size_t start, stop; ///< [start, stop) without its end
    };
    std::vector<Line> lines;
    for (std::size_t start = 0;;) {
        const std::size_t stop = std::min(text.find_first_of("\r\n", start), text.size());
        lines.push_back({ start, stop });
        if (stop == text.size())
            break;
        start = stop + 1;
    }
    for (std::size_t l = 0; l < lines.size(); ++l) {
        std::size_t at = 0;
        if (!leadsWithBracket(text.substr(lines[l].start, lines[l].stop - lines[l].start), at))
            continue;
        text[lines[l].start + at] = '(';
        std::size_t depth = 1;
        for (std::size_t m = l, from = lines[l].start + at + 1; m < lines.size() && depth; ++m) {
            if (m > l) {
                // On to the next line only over a lone CR.
                const std::size_t end = lines[m - 1].stop;
                if (text[end] != '\r' || (end + 1 < text.size() && text[end + 1] == '\n'))
                    break;
                from = lines[m].start;
            }
            for (std::size_t i = from; i < lines[m].stop; ++i) {
                if (text[i] == '[') {
                    ++depth;
                } else if (text[i] == ']' && --depth == 0) {
                    text[i] = ')';
                    break;
                }
            }
        }
    }
    std::string out;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        std::string line = text.substr(lines[l].start, lines[l].stop - lines[l].start);
        makeTextSafe(line, lineBreak, utf8);
        out += line;
        if (lines[l].stop < text.size())
            out += text[lines[l].stop];
    }
    return out;
}

// A leading "[" and the "]" that closes it become round brackets wherever that "]" stands: on the
// line, or on a later line of the same paragraph, where the wrap broke it (a lone CR); the pairs
// inside stay, and a "]" of the next paragraph (after CR LF) is none of its business.
TEST(SafeForms, ALeadingBracketAndTheOneClosingItBecomeRound)
{
    const std::pair<std::string, std::string> cases[] = {
        { "[Editor: this part was lost]", "(Editor: this part was lost)" },
        { "[Editor: this part\rwas lost] and so on", "(Editor: this part\rwas lost) and so on" },
        { "  [a\rb\rc] d", "  (a\rb\rc) d" },
        { "[Editor: [sic] lost]", "(Editor: [sic] lost)" },
        { "[Editor:\r[sic] lost]", "(Editor:\r(sic) lost)" },
        { "[a [b\rc] d] e]", "(a [b\rc] d) e]" },
        { "[unclosed and\rnever] ended [", "(unclosed and\rnever) ended [" },
        { "[unclosed\rto the end", "(unclosed\rto the end" },
        { "[not closed here\r\n]next paragraph", "(not closed here\r\n]next paragraph" },
        { "[a\r\x01[b] c\rd]", "(a\r(b) c\rd)" },
        { "] [x]", "] [x]" },
    };
    for (const auto& [text, safe] : cases) {
        std::string fixed = text;
        makeTextSafe(fixed, "\r", false);
        std::erase(fixed, '\x01');
        EXPECT_EQ(fixed, safe) << text;
        EXPECT_EQ(fixed, [&] {
            std::string literal = safeLiteral(text, "\r", false);
            std::erase(literal, '\x01');
            return literal;
        }()) << text;
    }
}

// The text is made safe where it lies, the safe lines between the unsafe ones moved back over what
// was taken out before them, and moved out into a string of its own from the first safe form that
// needs more room. Wherever those fall, the result is that of the safe forms written out plainly.
TEST(SafeForms, InPlaceAsLineByLine)
{
    std::mt19937 rng(9);
    const std::vector<std::string> pieces
        = { "slovo ", "a", " ", "[", "]", "(x) ", "\r", "\n", "\r\n", "\x01", std::string(1, '\0'), "\xC5\x99", "\t" };
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const int count = static_cast<int>(rng() % 80);
        for (int k = 0; k < count; ++k)
            text += pieces[rng() % pieces.size()];
        // Long lines: of words (a space becomes the break) or of one word (a cut adds a byte).
        if (round % 5 == 0)
            text.insert(rng() % (text.size() + 1), std::string(4090 + rng() % 20, round % 10 ? 'w' : ' '));
        if (round % 15 == 0)
            text.insert(rng() % (text.size() + 1), std::string(4100 + rng() % 3000, 'q'));
        for (const std::string_view lineBreak : { std::string_view("\r"), std::string_view("\r\n") }) {
            const bool utf8 = round % 2 == 0;
            const std::string expected = safeLiteral(text, lineBreak, utf8);
            std::string buffer = text, grown;
            const SafeFormResult result = makeTextSafe(std::span<char>(buffer), lineBreak, utf8, grown);
            const std::string got = result.moved ? grown : buffer.substr(0, result.size);
            ASSERT_EQ(got, expected) << "round " << round << ", break of " << lineBreak.size();
            // Out of the buffer only for want of room, which only a long line makes.
            EXPECT_TRUE(got.size() <= text.size() || result.moved) << round;
            if (round % 5 != 0 && round % 15 != 0) {
                EXPECT_FALSE(result.moved) << round;
            }
            EXPECT_FALSE(needsSafeForm(got)) << round;
        }
    }
}

} // namespace
} // namespace qm
