#pragma once

#include "analysis/Identification.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

// The least-squares fits of the first- and second-order models: gain and offset in closed form
// for each trial of the rest, which Levenberg-Marquardt searches from a coarse scan's best points
// and from the starts the caller gives.
namespace identification {

// A model's nonlinear parameters: T, L for the first order, zeta, wn, L for the second.
using Shape = std::array<double, 3>;

struct Fit {
    ProcessModel model;
    double rms = 0.0;
};

// `starts` are estimates of the same model from elsewhere (the classical methods'); the best two
// of them are searched from beside the scan's.
std::optional<Fit> fitFirstOrder(std::span<const double> y, const std::vector<Shape> &starts);
// The scan's dead times stop a few samples past `firstDeadTime`, the first-order fit's.
std::optional<Fit> fitSecondOrder(std::span<const double> y, double firstDeadTime, const std::vector<Shape> &starts);
// y = y0 + K (t - L) for t >= L, y0 before.
std::optional<Fit> fitIntegrating(std::span<const double> y);

// Whether a fit's parameter lies within a thousandth (of its range, on a logarithmic scale for
// what is positive) of a bound: T, L for the first order, zeta, wn, L for the second (where it
// is overdamped, its longer lag's bound in both zeta's and wn's place); a dead time at 0 is not at
// a bound (no dead time is a value), nor is an overdamped shorter lag at its lower one.
struct AtBound {
    bool lower = false;
    bool upper = false;
};
std::array<AtBound, 3> atBounds(const ProcessModel &model);

// The root mean square of y against model(k), in counts.
double rmsAgainst(std::span<const double> y, auto &&model)
{
    double sum = 0.0;
    for (std::size_t k = 0; k < y.size(); ++k) {
        const double r = y[k] - model(static_cast<double>(k));
        sum += r * r;
    }
    return std::sqrt(sum / static_cast<double>(y.size()));
}

} // namespace identification
