#include <gtest/gtest.h>

#include <vector>

#include "text/progress.h"

namespace qm {
namespace {

/// One call at a time, as the counter is defined.
void literalCalls(std::uint32_t& count, std::int32_t step, int& gauge, std::uint64_t calls)
{
    for (std::uint64_t k = 0; k < calls; ++k) {
        count += 1;
        if (count == static_cast<std::uint32_t>(step) && step != 0) {
            count = 0;
            gauge = std::min(gauge + 1, 100);
        }
    }
}

struct BulkCase {
    std::uint32_t count;
    std::uint64_t backupLength;
    std::uint64_t calls;
};

class ProgressBulk : public ::testing::TestWithParam<BulkCase> { };

TEST_P(ProgressBulk, MatchesOneCallAtATime)
{
    const BulkCase& c = GetParam();
    ProgressCounter bulk;
    bulk.setCount(c.count);
    bulk.startRun(c.backupLength);
    std::vector<int> shown;
    bulk.setGaugeCallback([&](int value) { shown.push_back(value); });
    bulk.advanceVisibly(c.calls);

    std::uint32_t count = c.count;
    int gauge = 0;
    literalCalls(count, static_cast<std::int32_t>(c.backupLength / 50), gauge, c.calls);
    EXPECT_EQ(bulk.count(), count);
    EXPECT_EQ(bulk.gauge(), gauge);
    // Every move of the gauge is reported once, in order.
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(gauge));
    for (int k = 0; k < gauge; ++k)
        EXPECT_EQ(shown[k], k + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgressBulk,
                         ::testing::Values(BulkCase { 0, 1000, 2001 },         // the gauge reaches 100
                                           BulkCase { 0, 49, 5000 },           // step 0: never moves
                                           BulkCase { 7, 1000, 2001 },         // count kept from an earlier run
                                           BulkCase { 25, 1000, 100000 },      // count above step: no move
                                           BulkCase { 0xFFFFFFF0u, 1000, 40 }, // wraps around 2^32, then meets step
                                           BulkCase { 0, 100, 1000 }));

TEST(Progress, GaugeClampsAndReportsOnlyChanges)
{
    ProgressCounter progress;
    std::vector<int> shown;
    progress.setGaugeCallback([&](int value) { shown.push_back(value); });
    progress.setGauge(-5);
    progress.setGauge(150);
    progress.setGauge(100);
    progress.startRun(0);
    EXPECT_EQ(shown, (std::vector<int> { 100, 0 }));
}

} // namespace
} // namespace qm
