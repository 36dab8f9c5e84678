#pragma once

#include "analysis/Identification.h"
#include "analysis/LoopMargins.h"

#include <complex>
#include <optional>
#include <vector>

// A plant's frequency response as a rational function with an exact dead time,
//   G(s) = K e^(-theta s) / (s^n  prod (T s + 1)  prod (s^2 / wn^2 + 2 zeta s / wn + 1)),
// which holds the identification's models and any test plant of higher order. The magnitude takes
// |K| (a design for a negative gain is the same design with the sign turned) and the phase is summed
// from the parts, so it never wraps: -n 90 deg - sum atan(w T) - sum of each resonance's arg in
// [0, 180) deg - w theta. Times in samples, frequencies in radians per sample.
struct PlantResponse {
    struct Resonance {
        double damping = 1.0;          // zeta > 0
        double naturalFrequency = 1.0; // wn > 0
    };

    double gain = 1.0;        // K
    double deadTime = 0.0;    // theta, the hold's h/2 already in
    int integrators = 0;      // n
    std::vector<double> lags; // T > 0
    std::vector<Resonance> resonances;

    LoopPoint at(double w) const;
    // Where the phase first falls to `phase` (radians), by bisection; absent when it never does
    // below wMax.
    std::optional<double> frequencyOfPhase(double phase, double wMax = 1e6) const;
};

// The model with the controller's hold: theta = L + h/2, as the margins take it. Absent for a
// model whose parameters are not finite, a negative lag or dead time, or a damping or natural
// frequency that is not positive.
std::optional<PlantResponse> plantResponse(const ProcessModel &model, double period);
