/*
 * Checks the search for a drop target against a table of cases. The result is an index into the
 * targets, or -1 when no open one lies within reach.
 */
#include <gtest/gtest.h>

#include "game/modes/cooking/CookingShared.h"

namespace {

TEST(NearestOpenTarget, TakesTheNearestOpenTargetInReachAndTheEarlierOneOnATie) {
    // Deliberately not in order of x, so index and distance disagree: from x = 1.2 with a reach of
    // 1, target 2 (0.2 away) beats target 1 (0.8), and target 0 (1.2) is out.
    const std::vector<Engine::Vec3> targets{{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {5, 0, 0}};
    struct Case {
        const char* what;
        Engine::Vec3 from;
        std::vector<bool> open;
        float reach;
        int expected;
    };
    const Case cases[] = {
        {"nearest of several in reach", {1.2f, 0, 0}, {true, true, true, true}, 1, 2},
        {"exactly at the reach counts", {3, 0, 0}, {false, true, false, true}, 1, 1},
        {"a tie goes to the earlier target", {1, 0, 0}, {true, true, false, true}, 1, 0},
        {"closed targets are skipped", {1, 0, 0}, {false, false, false, true}, 1, -1},
        {"nothing in reach", {10, 0, 0}, {true, true, true, true}, 1, -1},
        {"only the plane counts, not z", {5, 0, 9}, {true, true, true, true}, 0.5f, 3},
        {"a shorter open list closes the rest", {5, 0, 0}, {true, true}, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Cooking::NearestOpenTarget(c.from, targets, c.open, c.reach), c.expected);
    }
}

}  // namespace
