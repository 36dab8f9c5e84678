#pragma once

#include "analysis/Identification.h"
#include "analysis/IdentificationMethods.h"

#include <cstddef>
#include <span>

// The readings behind the identification's notes about the curve itself.
namespace identification {

// Whether the last tenth still moves by more than the settling band (of `size`, |step|) and by
// more than the noise explains.
bool unsettled(std::span<const double> y, double size);
// Whether the curve reaches 0 or 255 after the run it starts with.
bool clipped(std::span<const double> y);
// The deviation of the curve's noise, with a count's rounding, in counts.
double noiseLevel(std::span<const double> y);
// From 10 % to 90 % of the step within one sample.
bool fasterThanSampling(const StepCurve &curve);
// Against its step, before it reaches a tenth of it, by more than a tenth and six times the noise.
bool movingAtTrigger(const StepCurve &curve);
// In its step's direction from its first samples without speeding up, then speeding up sharply:
// a motion left from before the trigger, with the response to the step after its dead time.
bool movingWithStep(const StepCurve &curve);
// Whether the model is still more than the settling band of its gain short of its final value at
// the last of `samples` (an integrating model never settles).
bool unsettledModel(const ProcessModel &model, std::size_t samples);

} // namespace identification
