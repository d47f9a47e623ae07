/*
 * Checks how text becomes a 32-bit signed integer, in decimal and in hexadecimal. A table drives
 * the parser that returns an optional, and a separate test covers the converter that reports
 * failures through a message and writes to a caller's variable.
 */
#include <climits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "store/number.h"
#include "store/result.h"

namespace qm {
namespace {

struct NumberCase {
    std::string text;
    // Empty when the text must be refused.
    std::optional<std::int32_t> value;
};

class ParseInt32 : public ::testing::TestWithParam<NumberCase> { };

TEST_P(ParseInt32, ConvertsLikeTheSettingsFields)
{
    EXPECT_EQ(parseInt32(GetParam().text), GetParam().value) << "text: \"" << GetParam().text << "\"";
}

// Leading spaces are skipped, but a trailing space or a leading tab is refused. Leading zeros do
// not count towards the 32 bits: $00000000FF is 255, while $100000000 needs a 33rd bit and has no
// value.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseInt32,
    ::testing::Values(NumberCase { "110", 110 }, NumberCase { "   -5", -5 }, NumberCase { "+7", 7 },
                      NumberCase { "0005", 5 }, NumberCase { "2147483647", INT_MAX },
                      NumberCase { "-2147483648", INT_MIN }, NumberCase { "2147483648", {} },
                      NumberCase { "-2147483649", {} }, NumberCase { "99999999999999999999", {} },
                      // hexadecimal: 32 bits, two's complement, then the sign
                      NumberCase { "$10", 16 }, NumberCase { "0x1f", 31 }, NumberCase { "0XFF", 255 },
                      NumberCase { "$FFFFFFFF", -1 }, NumberCase { "0x80000000", INT_MIN }, NumberCase { "-$10", -16 },
                      NumberCase { "$00000000FF", 255 }, NumberCase { "$100000000", {} },
                      // not numbers
                      NumberCase { "", {} }, NumberCase { "   ", {} }, NumberCase { "-", {} }, NumberCase { "$", {} },
                      NumberCase { "0x", {} }, NumberCase { "12 ", {} }, NumberCase { "\t5", {} },
                      NumberCase { "1a", {} }, NumberCase { "abc", {} }, NumberCase { "--5", {} },
                      NumberCase { "- 5", {} }, NumberCase { "$-5", {} }, NumberCase { "$g", {} },
                      NumberCase { "1.5", {} }, NumberCase { "x10", {} }));

TEST(ConvertInt32, FailureNamesTheTextAndLeavesTheTargetAlone)
{
    // A value no conversion here yields, so a write on failure would show.
    std::int32_t out = 42;
    const Result bad = convertInt32("ab\xE8", out); // "abč" in Windows-1250
    EXPECT_EQ(bad.failure, Failure::Invalid);
    // The byte E8 from the input appears in the message as UTF-8.
    EXPECT_EQ(bad.message, "„abč“ není platné celé číslo");
    EXPECT_EQ(out, 42);

    EXPECT_TRUE(convertInt32(" 12", out));
    EXPECT_EQ(out, 12);
}

} // namespace
} // namespace qm
