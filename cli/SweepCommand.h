#pragma once

#include "cli/CliOptions.h"

#include "link/CommandMessages.h"

#include <vector>

// The set-points of each step of a sweep: the levels in turn, then with `down` back down them to
// the first; a motor not among `motors` is held at 0.
std::vector<Setpoints> sweepSetpoints(const std::vector<int> &levels, bool down, const std::vector<Motor> &motors);

// prechodovka-cli sweep: the steps on the port, each kept in the one CSV as it comes, a line per
// step on standard error, then the operating range of each motor stepped; the exit status.
int sweepCommand(const CliOptions &options);
