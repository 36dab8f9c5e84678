#include "analysis/IdentificationFit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace identification {

namespace {

// Offset and slope of y ~ y0 + K max(0, t - L) by least squares, and the sum of squared residuals.
struct RampPart {
    double offset = 0.0;
    double slope = 0.0;
    double cost = std::numeric_limits<double>::infinity();
};

// The sums a ramp fit needs, over the samples from each index to the last, so that each dead time
// the scan and the golden section try costs a few operations instead of two passes over y.
// y is centred first: the sums of its products then stay small, and so does their rounding.
class RampSums {
public:
    explicit RampSums(std::span<const double> y)
        : m_count(y.size())
        , m_k(y.size() + 1, 0.0)
        , m_kk(y.size() + 1, 0.0)
        , m_y(y.size() + 1, 0.0)
        , m_ky(y.size() + 1, 0.0)
    {
        double sy = 0.0;
        for (double v : y)
            sy += v;
        m_mean = sy / static_cast<double>(m_count);
        for (std::size_t k = m_count; k-- > 0;) {
            const double t = static_cast<double>(k), yc = y[k] - m_mean;
            m_k[k] = m_k[k + 1] + t;
            m_kk[k] = m_kk[k + 1] + t * t;
            m_y[k] = m_y[k + 1] + yc;
            m_ky[k] = m_ky[k + 1] + t * yc;
            m_yy += yc * yc;
        }
    }

    // Offset and slope of y ~ y0 + K max(0, t - L) by least squares, and the sum of squared
    // residuals: only the samples past L see the ramp.
    RampPart at(double L) const
    {
        const auto n = static_cast<double>(m_count);
        const auto from = static_cast<std::size_t>(std::max(0.0, std::floor(L) + 1.0));
        if (from >= m_count)
            return {};
        const auto c = static_cast<double>(m_count - from);
        const double sf = m_k[from] - L * c;
        const double sff = m_kk[from] - 2.0 * L * m_k[from] + L * L * c - sf * sf / n;
        const double sfy = m_ky[from] - L * m_y[from];
        if (!(sff > 1e-12 * n))
            return {};
        const double slope = sfy / sff;
        return {m_mean - slope * sf / n, slope, m_yy - slope * sfy};
    }

private:
    std::size_t m_count;
    std::vector<double> m_k, m_kk, m_y, m_ky;
    double m_mean = 0.0;
    double m_yy = 0.0;
};

} // namespace

// The dead time from a scan of half samples, refined by golden section within half a sample of
// the best (the cost is smooth between samples and has a corner at each).
std::optional<Fit> fitIntegrating(std::span<const double> y)
{
    const double last = std::min(MaxDeadTime - 1.0, static_cast<double>(y.size()) - 4.0);
    if (!(last > 0.0))
        return std::nullopt;
    const RampSums sums(y);
    double bestL = 0.0;
    double bestCost = std::numeric_limits<double>::infinity();
    for (double L = 0.0; L <= last; L += 0.5) {
        if (const double c = sums.at(L).cost; c < bestCost) {
            bestCost = c;
            bestL = L;
        }
    }
    if (!std::isfinite(bestCost))
        return std::nullopt;
    const double ratio = 0.5 * (std::sqrt(5.0) - 1.0);
    double lo = std::max(0.0, bestL - 0.5), hi = std::min(last, bestL + 0.5);
    double a = hi - ratio * (hi - lo), b = lo + ratio * (hi - lo);
    double ca = sums.at(a).cost, cb = sums.at(b).cost;
    for (int i = 0; i < 40; ++i) {
        if (ca < cb) {
            hi = b;
            b = a;
            cb = ca;
            a = hi - ratio * (hi - lo);
            ca = sums.at(a).cost;
        } else {
            lo = a;
            a = b;
            ca = cb;
            b = lo + ratio * (hi - lo);
            cb = sums.at(b).cost;
        }
    }
    const double L = sums.at(lo).cost <= bestCost ? lo : bestL;
    const RampPart ramp = sums.at(L);
    ProcessModel m;
    m.kind = ProcessModel::Kind::Integrating;
    m.initialValue = ramp.offset;
    m.gain = ramp.slope;
    m.deadTime = L;
    return Fit{m, rmsAgainst(y, [&](double t) { return m.at(t); })};
}

} // namespace identification
