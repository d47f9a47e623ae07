#include "text/ascii.h"

#include <gtest/gtest.h>

#include <string>

namespace qm {
namespace {

// Names the server tells apart by their bytes must stay apart here: a locale's upper-casing could
// turn Latin-1 "á" (E1) into "Á" (C1), and clearing bit 5 of every byte turns "`" into "@".
TEST(Ascii, OnlyAsciiLettersChangeCase)
{
    EXPECT_EQ(asciiUpper(std::string("kniha_1 [book] \xE1\x9A\xC3\xA1 z{")), "KNIHA_1 [BOOK] \xE1\x9A\xC3\xA1 Z{");
    struct Case {
        std::string a, b;
        bool same;
    };
    const Case cases[] = {
        { "SpHeReTaBlEs", "SPHERETABLES", true },
        { "", "", true },
        { "\xE1", "\xC1", false },
        { "`", "@", false }, // the bytes beside the letters
        { "{", "[", false },
        { "a.scp", "a.scpx", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(equalsIgnoringAsciiCase(c.a, c.b), c.same) << c.a << " / " << c.b;
}

} // namespace
} // namespace qm
