#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <vector>

#include "compile/safe_forms.h"
#include "server/server_reader.h"

namespace qm {
namespace {

/// The safe form of each line of `text` on its own, the line ends kept: what the whole text's must be.
std::string safeLineByLine(const std::string& text, std::string_view lineBreak, bool utf8)
{
    std::string out;
    std::size_t start = 0;
    while (true) {
        const std::size_t stop = std::min(text.find_first_of("\r\n", start), text.size());
        std::string line = text.substr(start, stop - start);
        makeTextSafe(line, lineBreak, utf8);
        out += line;
        if (stop == text.size())
            return out;
        out += text[stop];
        start = stop + 1;
    }
}

// The text is made safe where it lies, the safe lines between the unsafe ones moved back over what
// was taken out before them, and moved out into a string of its own from the first safe form that
// needs more room. Wherever those fall, the result is that of each line made safe on its own.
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
            const std::string expected = safeLineByLine(text, lineBreak, utf8);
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
