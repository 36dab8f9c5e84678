#pragma once

#include "analysis/LoopPrediction.h"
#include "link/Measurement.h"
#include "link/Motor.h"

#include <optional>
#include <string>

// The measurement a prediction stands for, as the main chart's reference: the motor tuned as
// predicted in the set-point phase, sampled as `measured` was and rounded to counts, the other
// motor as measured. None for an empty prediction.
std::optional<Measurement> predictedMeasurement(const Measurement &measured, const LoopPrediction &prediction,
                                                Motor motor, std::string source);
