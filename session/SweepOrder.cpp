/*
 * Builds the sweep's level order: {1, 2, 3} with `down` gives {1, 2, 3, 2, 1}.
 */
#include "session/SweepOrder.h"

std::vector<int> sweepOrder(const std::vector<int> &levels, bool down)
{
    std::vector<int> order = levels;
    if (down && !levels.empty())
        order.insert(order.end(), levels.rbegin() + 1, levels.rend());
    return order;
}
