#pragma once

#include "cli/CliOptions.h"

// prechodovka-cli measure: the run on the port, each measurement's table and file as it comes,
// the JSON of all at the end however the run ended. Returns the exit status.
int measureCommand(const CliOptions &options);
