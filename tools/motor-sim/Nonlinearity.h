#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace motorsim {

// What makes a real motor more than one linear model: a deadband on the set-point, a gain
// that changes with the operating point and an output that saturates. With the defaults it
// is no nonlinearity at all.
struct Nonlinearity {
    // Set-points below it give no motion; above it the motor sees u - deadband.
    double deadband = 0.0;
    // The output never exceeds it, in counts.
    std::optional<double> limit;
    // (set-point, gain) points, set-points rising; between them the gain is interpolated
    // linearly, beyond the ends it stays at the end's. Empty: the motor's own gain.
    std::vector<std::pair<double, double>> gainCurve;

    // The output the motor settles at for set-point u, before the limit.
    double target(double u, double gain) const;
    double saturate(double y) const;
    double gainAt(double u, double gain) const;
};

// "u:K,u:K,..." with at least one point and the set-points rising; nullopt when it is not.
std::optional<std::vector<std::pair<double, double>>> parseGainCurve(const std::string& text);

} // namespace motorsim
