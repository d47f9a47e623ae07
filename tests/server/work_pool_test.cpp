#include "server/work_pool.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace qm {
namespace {

// Jobs of very different lengths finish out of order; each wait still sees its own job's result.
TEST(WorkPool, EachWaitSeesItsJobDone)
{
    constexpr std::size_t kJobs = 300;
    std::vector<std::string> results(kJobs);
    WorkPool pool(kJobs, [&](std::size_t i) { results[i] = std::string((kJobs - i) * 100 % 7919, 'x'); });
    for (std::size_t i = 0; i < kJobs; ++i) {
        pool.wait(i);
        EXPECT_EQ(results[i].size(), (kJobs - i) * 100 % 7919) << i;
    }
}

TEST(WorkPool, AJobThatThrowsStopsThePool)
{
    WorkPool pool(1000, [](std::size_t i) {
        if (i == 7)
            throw std::runtime_error("job 7");
    });
    for (const std::size_t i : { 7, 999 }) {
        try {
            pool.wait(i);
            ADD_FAILURE() << "job " << i << " was waited for without the failure";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "job 7");
        }
    }
}

} // namespace
} // namespace qm
