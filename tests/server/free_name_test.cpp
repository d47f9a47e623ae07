/*
 * Checks the renaming plan that gives numbered names consecutive numbers from 1. The plan is an
 * ordered list of old and new names, and its order matters: a name may be taken only after its
 * holder has moved away.
 */
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "server/library.h"

namespace qm {
namespace {

TEST(RenumberPlan, ClosesTheGapsInAnOrderThatNeverTakesAName)
{
    struct Case {
        const char* name;
        std::vector<std::string> names;
        std::vector<std::pair<std::string, std::string>> plan;
    };
    const std::vector<Case> cases = {
        { "gaps closed, other names left alone",
          { "Kniha_004_kestrin", "Jina", "Kniha_001_kestrin", "kniha_009_KESTRIN", "Kniha_x_kestrin" },
          { { "Kniha_004_kestrin", "Kniha_002_kestrin" }, { "kniha_009_KESTRIN", "Kniha_003_kestrin" } } },
        { "nothing to close", { "Kniha_001_kestrin", "Kniha_002_kestrin" }, {} },
        { "one number spelled twice: the second spelling moves up, the highest first",
          { "Kniha_001_kestrin", "Kniha_01_kestrin", "Kniha_002_kestrin" },
          { { "Kniha_002_kestrin", "Kniha_003_kestrin" }, { "Kniha_01_kestrin", "Kniha_002_kestrin" } } },
    };
    // In the last case "Kniha_01" needs number 2, so "Kniha_002" must first move to 3.
    for (const Case& c : cases)
        EXPECT_EQ(renumberPlan(c.names, "Kniha_{NNN}_kestrin"), c.plan) << c.name;
}

TEST(RenumberPlan, RenamedInOrderNoNameIsEverHeldTwice)
{
    std::vector<std::string> names = { "K_5", "K_05", "K_005", "K_3", "K_1", "K_03", "K_8" };
    // Plays the plan on a set of names: the old one must be held, and the new one free once it is
    // gone.
    std::set<std::string> held(names.begin(), names.end());
    for (const auto& [from, to] : renumberPlan(names, "K_{N}")) {
        EXPECT_TRUE(held.erase(from)) << from;
        EXPECT_TRUE(held.insert(to).second) << to << " is taken when " << from << " is renamed";
    }
    // The numbers 1, 3, 3, 5, 5, 5, 8 become 1 to 7, so no name is lost.
    EXPECT_EQ(held, (std::set<std::string> { "K_1", "K_2", "K_3", "K_4", "K_5", "K_6", "K_7" }));
}

} // namespace
} // namespace qm
