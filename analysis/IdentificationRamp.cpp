#include "analysis/IdentificationFit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace identification {

namespace {

// Offset and slope of y ~ y0 + K max(0, t - L) by least squares, and the sum of squared residuals.
struct RampPart {
    double offset = 0.0;
    double slope = 0.0;
    double cost = std::numeric_limits<double>::infinity();
};

RampPart rampAt(std::span<const double> y, double L)
{
    const auto n = static_cast<double>(y.size());
    double sf = 0.0, sy = 0.0;
    for (std::size_t k = 0; k < y.size(); ++k) {
        sf += std::max(0.0, static_cast<double>(k) - L);
        sy += y[k];
    }
    const double fm = sf / n, ym = sy / n;
    double sff = 0.0, sfy = 0.0, syy = 0.0;
    for (std::size_t k = 0; k < y.size(); ++k) {
        const double f = std::max(0.0, static_cast<double>(k) - L) - fm;
        sff += f * f;
        sfy += f * (y[k] - ym);
        syy += (y[k] - ym) * (y[k] - ym);
    }
    if (!(sff > 1e-12 * n))
        return {};
    const double slope = sfy / sff;
    return {ym - slope * fm, slope, syy - slope * sfy};
}

} // namespace

// The dead time from a scan of half samples, refined by golden section within half a sample of
// the best (the cost is smooth between samples and has a corner at each).
std::optional<Fit> fitIntegrating(std::span<const double> y)
{
    const double last = std::min(MaxDeadTime - 1.0, static_cast<double>(y.size()) - 4.0);
    if (!(last > 0.0))
        return std::nullopt;
    double bestL = 0.0;
    double bestCost = std::numeric_limits<double>::infinity();
    for (double L = 0.0; L <= last; L += 0.5) {
        if (const double c = rampAt(y, L).cost; c < bestCost) {
            bestCost = c;
            bestL = L;
        }
    }
    if (!std::isfinite(bestCost))
        return std::nullopt;
    const double ratio = 0.5 * (std::sqrt(5.0) - 1.0);
    double lo = std::max(0.0, bestL - 0.5), hi = std::min(last, bestL + 0.5);
    double a = hi - ratio * (hi - lo), b = lo + ratio * (hi - lo);
    double ca = rampAt(y, a).cost, cb = rampAt(y, b).cost;
    for (int i = 0; i < 40; ++i) {
        if (ca < cb) {
            hi = b;
            b = a;
            cb = ca;
            a = hi - ratio * (hi - lo);
            ca = rampAt(y, a).cost;
        } else {
            lo = a;
            a = b;
            ca = cb;
            b = lo + ratio * (hi - lo);
            cb = rampAt(y, b).cost;
        }
    }
    const double L = rampAt(y, lo).cost <= bestCost ? lo : bestL;
    const RampPart ramp = rampAt(y, L);
    ProcessModel m;
    m.kind = ProcessModel::Kind::Integrating;
    m.initialValue = ramp.offset;
    m.gain = ramp.slope;
    m.deadTime = L;
    return Fit{m, rmsAgainst(y, [&](double t) { return m.at(t); })};
}

} // namespace identification
