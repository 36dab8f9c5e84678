#pragma once

#include "cli/CliOptions.h"

#include <QString>

#include <optional>

// Whether the outputs of a run would destroy each other or its input: an output that is the same
// file as the input, as another output, or (with --repeat) a numbered file that exists already.
// Checked before anything is sent to the controller; the message names both paths.
std::optional<QString> outputCollision(const CliOptions &options);
