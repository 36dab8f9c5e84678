#include "analysis/IdentificationMethods.h"

#include "analysis/IdentificationFit.h"
#include "analysis/IdentificationShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace identification {

namespace {

using std::numbers::pi;

// Strejc's table of n equal lags: n, Tu/T, Tg/T, Tu/Tg.
struct StrejcRow {
    int n;
    double tuT;
    double tgT;
    double ratio;
};
constexpr std::array<StrejcRow, 9> StrejcTable{{
    {2, 0.2817, 2.7183, 0.1036},
    {3, 0.8055, 3.6945, 0.2180},
    {4, 1.4254, 4.4635, 0.3194},
    {5, 2.1002, 5.1186, 0.4103},
    {6, 2.8113, 5.6991, 0.4933},
    {7, 3.5489, 6.2258, 0.5700},
    {8, 4.3069, 6.7113, 0.6417},
    {9, 5.0810, 7.1640, 0.7092},
    {10, 5.8685, 7.5898, 0.7732},
}};

// A first-order-plus-dead-time row from T and L, with its RMS.
MethodValues firstOrderRow(const StepCurve &c, double T, double L)
{
    MethodValues row;
    if (!(T > 0.0) || !std::isfinite(T) || !std::isfinite(L))
        return row;
    // A response cannot start before its step.
    row.deadTimeClipped = L < 0.0;
    L = std::max(L, 0.0);
    row.gain = c.step;
    row.timeConstant = T;
    row.deadTime = L;
    row.rms = rmsAgainst(c.y, [&](double t) { return c.y.front() + c.step * firstOrderUnit(t - L, T); });
    return row;
}

} // namespace

StepCurve::StepCurve(std::span<const double> samples)
    : y(samples)
    , step(samples.back() - samples.front())
    , size(std::abs(step))
    , z{samples, step > 0 ? 1.0 : -1.0}
{
}

MethodValues smith(const StepCurve &c)
{
    const double t28 = c.reach(0.283), t63 = c.reach(0.632);
    const double T = 1.5 * (t63 - t28);
    return firstOrderRow(c, T, t63 - T);
}

MethodValues sundaresanKrishnaswamy(const StepCurve &c)
{
    const double t35 = c.reach(0.353), t85 = c.reach(0.853);
    return firstOrderRow(c, 0.67 * (t85 - t35), 1.3 * t35 - 0.29 * t85);
}

MethodValues broida(const StepCurve &c)
{
    const double t28 = c.reach(0.28), t40 = c.reach(0.40);
    return firstOrderRow(c, 5.5 * (t40 - t28), 2.8 * t28 - 1.8 * t40);
}

// The slope at a sample is that of the quartic through it and two neighbours on each side (the
// five-point central difference, exact to the fourth order, so a sharp bend does not flatten
// it); where the curve leaves its initial rest on a sample, the corner of an ending dead time,
// it is the slope of the parabola through that sample and the next two, which sees the full
// slope after the corner.
std::optional<Tangent> steepestTangent(const StepCurve &c)
{
    const std::size_t n = c.y.size();
    if (n < 5)
        return std::nullopt;
    double slope = 0.0;
    std::size_t at = 0;
    auto consider = [&](std::size_t k, double s) {
        if (s > slope) {
            slope = s;
            at = k;
        }
    };
    const StepTravel &z = c.z;
    for (std::size_t k = 2; k + 2 < n; ++k)
        consider(k, (z(k - 2) - 8.0 * z(k - 1) + 8.0 * z(k + 1) - z(k + 2)) / 12.0);
    std::size_t rest = 0;
    while (rest + 1 < n && z(rest + 1) == 0.0)
        ++rest;
    if (rest > 0 && rest + 2 < n)
        consider(rest, 0.5 * (-3.0 * z(rest) + 4.0 * z(rest + 1) - z(rest + 2)));
    if (!(slope > 0.0))
        return std::nullopt;
    return Tangent{static_cast<double>(at) - z(at) / slope, c.size / slope};
}

MethodValues kupfmuller(const StepCurve &c)
{
    const auto tangent = steepestTangent(c);
    return tangent ? firstOrderRow(c, tangent->tg, tangent->tu) : MethodValues{};
}

MethodValues strejc(const StepCurve &c)
{
    const auto tangent = steepestTangent(c);
    if (!tangent)
        return {};
    const double ratio = tangent->tu / tangent->tg;
    if (ratio < StrejcTable.front().ratio) {
        MethodValues row = firstOrderRow(c, tangent->tg, tangent->tu);
        row.order = 1.0;
        return row;
    }
    const StrejcRow *nearest = &StrejcTable.front();
    for (const StrejcRow &row : StrejcTable) {
        if (std::abs(row.ratio - ratio) < std::abs(nearest->ratio - ratio))
            nearest = &row;
    }
    const double T = tangent->tg / nearest->tgT;
    const double formula = tangent->tu - nearest->tuT * T;
    const double L = std::max(formula, 0.0);
    MethodValues row;
    row.deadTimeClipped = formula < 0.0;
    row.gain = c.step;
    row.timeConstant = T;
    row.deadTime = L;
    row.order = nearest->n;
    row.rms = rmsAgainst(c.y, [&](double t) { return c.y.front() + c.step * lagsUnit(t - L, T, nearest->n); });
    return row;
}

Peak peakOf(const StepCurve &c)
{
    const StepTravel &z = c.z;
    const std::size_t peak = peakSample(z);
    Peak p{static_cast<double>(peak), z(peak)};
    if (peak > 0 && peak + 1 < c.y.size()) {
        const double a = z(peak - 1), b = z(peak), d = z(peak + 1);
        const double curvature = a - 2.0 * b + d;
        if (curvature < 0.0) {
            const double offset = 0.5 * (a - d) / curvature;
            p.time += offset;
            p.travel = b - 0.25 * (a - d) * offset;
        }
    }
    return p;
}

// Only for an overshoot Mp the formula reads (0 < Mp < 1): a curve whose last sample lies in a
// trough can pass yf by more than its whole step.
MethodValues overshootPeak(const StepCurve &c)
{
    const Peak peak = peakOf(c);
    const double mp = (peak.travel - c.size) / c.size;
    if (!(mp > OvershootThreshold / 100.0 && mp < 1.0 && peak.time > 0.0))
        return {};
    const double lnMp = std::log(mp);
    const double zeta = -lnMp / std::sqrt(pi * pi + lnMp * lnMp);
    const double wn = pi / (peak.time * std::sqrt(1.0 - zeta * zeta));
    MethodValues row;
    row.gain = c.step;
    row.damping = zeta;
    row.naturalFrequency = wn;
    row.rms = rmsAgainst(c.y, [&](double t) { return c.y.front() + c.step * secondOrderUnit(t, zeta, wn); });
    return row;
}

} // namespace identification
