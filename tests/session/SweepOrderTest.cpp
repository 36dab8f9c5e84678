// The order a sweep steps its levels in, worked by hand: up the list, then back down it without
// the top twice.
#include "session/SweepOrder.h"

#include <gtest/gtest.h>

namespace {

TEST(SweepOrder, UpThenBackDownWithoutTheTopTwice)
{
    struct Case {
        const char *name;
        std::vector<int> levels;
        bool down;
        std::vector<int> order;
    };
    const Case cases[] = {
        {"up only", {50, 90, 130}, false, {50, 90, 130}},
        {"up and down", {50, 90, 130}, true, {50, 90, 130, 90, 50}},
        {"two levels", {0, 255}, true, {0, 255, 0}},
        // The list's own order, not a sorted one: a descending list goes down first.
        {"given falling", {200, 100}, true, {200, 100, 200}},
        {"none", {}, true, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sweepOrder(c.levels, c.down), c.order) << c.name;
}

} // namespace
