#pragma once

#include "session/MeasurementRun.h"

#include <QString>

#include <chrono>
#include <optional>
#include <vector>

// The levels typed into the window as the command line's --levels takes them: integers 0–255
// separated by commas, two at least, none twice in a row (a step without a change). None when the
// text is not that.
std::optional<std::vector<int>> parseSweepLevels(const QString &text);

// Both motors at each level in turn, with `down` back down them to the first: the first step
// from where the motors are, each later one after `settle`; Stop at every ending.
MeasurementRun::Plan sweepPlan(const std::vector<int> &levels, bool down, std::chrono::milliseconds settle);
