#pragma once

#include "Options.h"

namespace motorsim {

// Opens the pseudo-terminal, prints its path and serves until a signal or a hang-up.
// Returns the process exit status.
int runSimulator(const Options& options);

} // namespace motorsim
