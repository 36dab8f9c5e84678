#pragma once

#include <span>

// The readings behind the identification's notes about the curve itself.
namespace identification {

// Whether the last tenth still moves by more than the settling band (of `size`, |step|) and by
// more than the noise explains.
bool unsettled(std::span<const double> y, double size);
// Whether the curve reaches 0 or 255 after the run it starts with.
bool clipped(std::span<const double> y);

} // namespace identification
