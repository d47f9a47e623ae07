/*
 * Compares texts folded for search, byte for byte, with case and accents gone in Latin, Greek and
 * Cyrillic.
 */
#include "text/fold.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace qm {
namespace {

TEST(Fold, LowerCaseWithoutDiacritics)
{
    // Ł and Ø have no Unicode decomposition, so dropping combining marks alone would not reach
    // "lodz" and "ore". A lone \xC3 passes through unchanged.
    const std::vector<std::pair<std::string, std::string>> cases = {
        { "Kůň", "kun" },
        { "ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY", "zlutoucky kun upel dabelske ody" },
        { "Łódź Øre Straße", "lodz ore straße" },
        { "Ελληνικά ΆΈΉ", "ελληνικα αεη" },
        { "Привет ЁЙ", "привет еи" },
        { "Ｆｕｌｌ", "full" },
        { "tab\tand ∑ stay", "tab\tand ∑ stay" },
        { std::string("bad \xC3 byte"), std::string("bad \xC3 byte") },
    };
    for (const auto& [text, folded] : cases)
        EXPECT_EQ(foldedForSearch(text), folded) << text;
}

} // namespace
} // namespace qm
