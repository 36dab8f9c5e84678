#pragma once

#include <vector>

// The levels of a staircase sweep in the order it steps them: up the list as given, then with
// `down` back down it to the first (the top not twice), so that each level is reached from both
// sides. The command line's sweep and the window's "Pracovní rozsah" step in this one order.
std::vector<int> sweepOrder(const std::vector<int> &levels, bool down);
