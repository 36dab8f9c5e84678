#include "analysis/IdentificationNotes.h"

#include "analysis/IdentificationMethods.h"
#include "analysis/StepTravel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace identification {

using stepresponse::SettlingBand;

// The noise is read from the whole curve's third differences, which the step and a slow ringing
// hardly move, with a count's rounding added.
double noiseLevel(std::span<const double> y)
{
    const std::size_t n = y.size();
    std::vector<double> jerks;
    for (std::size_t k = 3; k < n; ++k)
        jerks.push_back(std::abs(y[k] - 3.0 * y[k - 1] + 3.0 * y[k - 2] - y[k - 3]));
    // The mean of the smaller three quarters: a median of whole counts would jump by a count.
    // For white noise of deviation s that mean is 0.5149 s sqrt 20 (a third difference has
    // sqrt 20 times the noise's deviation).
    double sigma = 0.0;
    if (!jerks.empty()) {
        const std::size_t kept = std::max<std::size_t>(1, jerks.size() * 3 / 4);
        std::nth_element(jerks.begin(), jerks.begin() + static_cast<std::ptrdiff_t>(kept - 1), jerks.end());
        double sum = 0.0;
        for (std::size_t i = 0; i < kept; ++i)
            sum += jerks[i];
        sigma = sum / static_cast<double>(kept) / (0.5149 * std::sqrt(20.0));
    }
    return std::sqrt(sigma * sigma + 1.0 / 12.0);
}

// The tail moves by the rise of the line fitted to it when its slope is beyond four standard
// errors, and by its farthest sample from that line (ringing that a line misses) when that is
// beyond five standard deviations.
bool unsettled(std::span<const double> y, double size)
{
    const std::size_t n = y.size();
    const double noise = noiseLevel(y);
    const std::size_t m = std::min(n, std::max<std::size_t>(3, n / 10));
    const std::span<const double> tail = y.last(m);
    const double tm = 0.5 * static_cast<double>(m - 1);
    double ym = 0.0;
    for (double v : tail)
        ym += v / static_cast<double>(m);
    double sxx = 0.0, sxy = 0.0;
    for (std::size_t k = 0; k < m; ++k) {
        sxx += (static_cast<double>(k) - tm) * (static_cast<double>(k) - tm);
        sxy += (static_cast<double>(k) - tm) * (tail[k] - ym);
    }
    const double slope = sxy / sxx;
    const double band = SettlingBand * size;
    if (std::abs(slope) * static_cast<double>(m - 1) > band && std::abs(slope) > 4.0 * noise / std::sqrt(sxx))
        return true;
    double farthest = 0.0;
    for (std::size_t k = 0; k < m; ++k)
        farthest = std::max(farthest, std::abs(tail[k] - ym - slope * (static_cast<double>(k) - tm)));
    return farthest > band && farthest > 5.0 * noise;
}

bool clipped(std::span<const double> y)
{
    auto atRail = [](double v) { return v <= 0.0 || v >= 255.0; };
    // The run the curve starts with, at rest on a rail, is not clipping.
    std::size_t k = 1;
    while (k < y.size() && y[k] == y.front())
        ++k;
    return std::any_of(y.begin() + static_cast<std::ptrdiff_t>(k), y.end(), atRail);
}

bool fasterThanSampling(const StepCurve &curve)
{
    return curve.reach(0.9) - curve.reach(0.1) <= 1.0;
}

bool movingAtTrigger(const StepCurve &curve)
{
    const double start = curve.reach(0.1);
    double against = 0.0;
    for (std::size_t k = 1; k < curve.y.size() && static_cast<double>(k) < start; ++k)
        against = std::max(against, -curve.z(k));
    return against > 0.1 * curve.size && against > 6.0 * noiseLevel(curve.y);
}

// A response from rest speeds up from its start to its steepest point and only slows after it,
// up to half its travel and beyond. A curve that already travels over its first two samples
// (by eight times the noise), does not speed up beyond that, and then speeds up sharply (the
// travel over two samples, one sample on, beyond the two before by eight times the noise) with
// 5 % of its step behind it, was moving before its response began. Noise of a count lets a
// curve from rest that accelerates from its first sample (an oscillating second order without
// dead time) through in about one case in two hundred; a first order never.
bool movingWithStep(const StepCurve &curve)
{
    const std::size_t n = curve.y.size();
    if (n < 6)
        return false;
    const double noise = noiseLevel(curve.y);
    const double start = curve.z(2);
    if (!(start > 8.0 * noise))
        return false;
    const double half = curve.reach(0.5);
    for (std::size_t c = 3; c + 3 < n && static_cast<double>(c) <= half; ++c) {
        const double before = curve.z(c) - curve.z(c - 2);
        const double after = curve.z(c + 3) - curve.z(c + 1);
        if (before > start + 2.0 * noise)
            return false; // it speeds up from its start: a rise from rest
        if (after - before > 8.0 * noise && curve.z(c) > 0.05 * curve.size)
            return true;
    }
    return false;
}

bool unsettledModel(const ProcessModel &model, std::size_t samples)
{
    if (model.kind == ProcessModel::Kind::Integrating)
        return true;
    const double last = model.at(static_cast<double>(samples - 1));
    return std::abs(model.initialValue + model.gain - last) > SettlingBand * std::abs(model.gain);
}

} // namespace identification
