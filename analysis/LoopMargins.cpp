#include "analysis/LoopMargins.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace {

using std::numbers::pi;

constexpr int BisectionSteps = 60;
// In log w: a crossing's frequency to 1e-13 relative, well past what the figures show.
constexpr double RootWidth = 1e-13;
constexpr int GoldenSteps = 80;
// |S| is flat at its peak: an error e in log w moves it by e^2 relative, so 1e-7 leaves it exact
// to the last digits while golden section takes 30 steps instead of 70.
constexpr double PeakWidth = 1e-7;

struct Sample {
    double w = 0.0;
    LoopPoint l;
};

double sensitivity(const LoopPoint &l)
{
    // |1 + L|^2 = 1 + 2 |L| cos(phase) + |L|^2
    const double d = 1.0 + 2.0 * l.magnitude * std::cos(l.phase) + l.magnitude * l.magnitude;
    return d > 0.0 ? 1.0 / std::sqrt(d) : std::numeric_limits<double>::infinity();
}

// The frequency in (lo, hi) where f changes sign, f(lo) and f(hi) of opposite signs; in log w. Regula
// falsi with the Illinois step (the end that stays has its value halved): f is smooth in log w, so
// this reaches the bisection's accuracy in a handful of evaluations instead of fifty; a step that
// shrinks the bracket too little falls back to halving it, so it never does worse than bisection.
template <typename F>
double bisect(const F &f, double lo, double hi)
{
    double a = std::log(lo), b = std::log(hi);
    double fa = f(lo), fb = f(hi);
    int side = 0; // the end kept the last time: -1 a, +1 b
    for (int i = 0; i < BisectionSteps && b - a > RootWidth; ++i) {
        const double width = b - a;
        double m = fa != fb ? a - fa * width / (fb - fa) : 0.5 * (a + b);
        if (!(m > a && m < b))
            m = 0.5 * (a + b);
        const double fm = f(std::exp(m));
        if (fm == 0.0)
            return std::exp(m);
        if ((fm < 0.0) == (fa < 0.0)) {
            a = m;
            fa = fm;
            if (side == 1)
                fb *= 0.5;
            side = 1;
        } else {
            b = m;
            fb = fm;
            if (side == -1)
                fa *= 0.5;
            side = -1;
        }
        if (b - a > 0.5 * width) { // too slow: halve instead
            const double h = 0.5 * (a + b);
            const double fh = f(std::exp(h));
            ((fh < 0.0) == (fa < 0.0) ? a : b) = h;
            ((fh < 0.0) == (fa < 0.0) ? fa : fb) = fh;
            side = 0;
        }
    }
    return std::exp(0.5 * (a + b));
}

} // namespace

namespace {

std::vector<Sample> logGrid(const FrequencyResponse &loop, FrequencyRange range)
{
    const double decades = std::log10(range.max / range.min);
    const auto n = static_cast<std::size_t>(std::max(2.0, std::ceil(decades * margins::PointsPerDecade) + 1.0));
    // Each frequency the one before times the ratio: a pow per point costs as much as the loop.
    const double ratio = std::pow(10.0, decades / static_cast<double>(n - 1));
    std::vector<Sample> grid(n);
    double w = range.min;
    for (std::size_t i = 0; i < n; ++i, w *= ratio)
        grid[i] = {w, loop(w)};
    grid.back() = {range.max, loop(range.max)};
    return grid;
}

// The crossings between grid neighbours, refined by bisection; returns the grid index of the
// largest |S|.
std::size_t crossings(const FrequencyResponse &loop, const std::vector<Sample> &grid, LoopMargins &m)
{
    auto phaseAbove = [&](double w) { return loop(w).phase + pi; };
    auto gainAbove = [&](double w) { return std::log(loop(w).magnitude); };
    double leastPm = std::numeric_limits<double>::infinity();
    double leastDm = std::numeric_limits<double>::infinity();
    std::size_t peak = 0;
    double peakS = sensitivity(grid[0].l);
    for (std::size_t i = 0; i + 1 < grid.size(); ++i) {
        const Sample &a = grid[i];
        const Sample &b = grid[i + 1];
        if (!m.phaseCrossover && a.l.phase > -pi && b.l.phase <= -pi) {
            const double w = b.l.phase == -pi ? b.w : bisect(phaseAbove, a.w, b.w);
            m.phaseCrossover = w;
            m.gainMargin = 1.0 / loop(w).magnitude;
        }
        if ((a.l.magnitude >= 1.0) != (b.l.magnitude >= 1.0)) {
            const double w = bisect(gainAbove, a.w, b.w);
            const double pm = pi + loop(w).phase;
            if (pm < leastPm) {
                leastPm = pm;
                m.phaseMargin = pm;
                m.crossover = w;
            }
            leastDm = std::min(leastDm, pm > 0.0 ? pm / w : 0.0);
        }
        // |S| <= 1 / | |L| - 1 |: where that bound is no higher than the peak so far, the cosine is
        // spared.
        const double bound = std::abs(b.l.magnitude - 1.0);
        if (bound * peakS >= 1.0 + 1e-12) // less a hair for round-off
            continue;
        const double s = sensitivity(b.l);
        if (s > peakS) {
            peakS = s;
            peak = i + 1;
        }
    }
    if (m.crossover)
        m.delayMargin = leastDm;
    // Judged on the unwrapped phase: a margin of -200 degrees is not one of +160.
    m.stable = !(m.gainMargin && *m.gainMargin <= 1.0) && !(m.phaseMargin && *m.phaseMargin <= 0.0);
    if (m.phaseMargin)
        m.phaseMargin = wrappedAngle(*m.phaseMargin);
    m.maxSensitivity = peakS;
    m.maxSensitivityFrequency = grid[peak].w;
    return peak;
}

// Golden section on log w between the grid neighbours of the largest |S|.
void refinePeak(const FrequencyResponse &loop, const std::vector<Sample> &grid, std::size_t peak, LoopMargins &m)
{
    const std::size_t n = grid.size();
    double a = std::log(grid[peak == 0 ? 0 : peak - 1].w);
    double b = std::log(grid[std::min(peak + 1, n - 1)].w);
    const double g = (std::sqrt(5.0) - 1.0) / 2.0;
    auto s = [&](double x) { return sensitivity(loop(std::exp(x))); };
    double c = b - g * (b - a), d = a + g * (b - a);
    double sc = s(c), sd = s(d);
    for (int i = 0; i < GoldenSteps && b - a > PeakWidth; ++i) {
        if (sc > sd) {
            b = d;
            d = c;
            sd = sc;
            c = b - g * (b - a);
            sc = s(c);
        } else {
            a = c;
            c = d;
            sc = sd;
            d = a + g * (b - a);
            sd = s(d);
        }
    }
    const double best = std::max(sc, sd);
    if (best > m.maxSensitivity) {
        m.maxSensitivity = best;
        m.maxSensitivityFrequency = std::exp(sc > sd ? c : d);
    }
}

} // namespace

double wrappedAngle(double radians)
{
    const double a = std::remainder(radians, 2.0 * pi);
    return a <= -pi ? a + 2.0 * pi : a;
}

LoopMargins loopMargins(const FrequencyResponse &loop, FrequencyRange range)
{
    LoopMargins m;
    const std::vector<Sample> grid = logGrid(loop, range);
    refinePeak(loop, grid, crossings(loop, grid, m), m);
    // |S| -> 1 where |L| -> 0, past the range for a strictly proper loop.
    if (m.maxSensitivity < 1.0) {
        m.maxSensitivity = 1.0;
        m.maxSensitivityFrequency = std::numeric_limits<double>::infinity();
    }
    if (!m.stable)
        m.delayMargin.reset();
    return m;
}

std::vector<BodePoint> bodeData(const FrequencyResponse &loop, FrequencyRange range, std::size_t points)
{
    points = std::max<std::size_t>(points, 2);
    std::vector<BodePoint> data(points);
    const double decades = std::log10(range.max / range.min);
    for (std::size_t i = 0; i < points; ++i) {
        const double w = range.min * std::pow(10.0, decades * static_cast<double>(i) / static_cast<double>(points - 1));
        const LoopPoint l = loop(w);
        data[i] = {w, l.magnitude, l.phase};
    }
    return data;
}

FrequencyResponse pidLoop(const ProcessModel &model, const PidGains &gains, double period)
{
    const double theta = model.deadTime + std::max(period, 0.0) / 2.0;
    const double kpk = std::abs(gains.kp * model.gain);
    const double ti = gains.ti;
    const double td = gains.td;
    const double n = tuning::DerivativeFilter;
    const ProcessModel m = model;
    return [=](double w) -> LoopPoint {
        // The controller over Kp: 1 + 1/(j w Ti) + j w Td / (1 + j w Td / N), written out in its
        // real and imaginary parts (with a = w Td: (a^2 / N + j a) / (1 + a^2 / N^2)). Its real part
        // is at least 1, so its argument lies in (-90, 90) degrees. The lag's factor is multiplied
        // in as a complex number, so one atan2 and one square root give the whole loop.
        double re = 1.0, im = -1.0 / (w * ti);
        if (td > 0.0) {
            const double a = w * td, q = 1.0 + a * a / (n * n);
            re += a * a / n / q;
            im += a / q;
        }
        double magnitude = 0.0, phase = 0.0;
        if (m.kind == ProcessModel::Kind::Integrating) {
            magnitude = kpk * std::sqrt(re * re + im * im) / w;
            phase = std::atan2(im, re) - pi / 2.0;
        } else if (m.kind == ProcessModel::Kind::FirstOrder) {
            // c (1 - j x): its argument arg c - atan x lies in (-180, 90) degrees, within atan2's.
            const double x = w * m.timeConstant;
            const double zr = re + im * x, zi = im - re * x;
            magnitude = kpk * std::sqrt((re * re + im * im) / (1.0 + x * x));
            phase = std::atan2(zi, zr);
        } else {
            // c conj(D), D = wn^2 - w^2 + j 2 zeta wn w: arg c - arg D lies in (-270, 90) degrees,
            // so an atan2 above 90 degrees stands for one a turn lower.
            const double wn = m.naturalFrequency;
            const double dr = wn * wn - w * w, di = 2.0 * m.damping * wn * w;
            const double zr = re * dr + im * di, zi = im * dr - re * di;
            magnitude = kpk * wn * wn * std::sqrt((re * re + im * im) / (dr * dr + di * di));
            phase = std::atan2(zi, zr);
            if (phase > pi / 2.0)
                phase -= 2.0 * pi;
        }
        return {magnitude, phase - w * theta};
    };
}

FrequencyRange pidLoopRange(const ProcessModel &model, const PidGains &gains, double period)
{
    const double theta = model.deadTime + std::max(period, 0.0) / 2.0;
    std::vector<double> times{gains.ti};
    if (theta > 0.0)
        times.push_back(theta);
    if (gains.td > 0.0)
        times.push_back(gains.td / tuning::DerivativeFilter);
    if (model.kind == ProcessModel::Kind::Integrating) {
        times.push_back(1.0 / std::abs(model.gain * gains.kp)); // where the loop's gain alone is 1
    } else if (model.kind == ProcessModel::Kind::FirstOrder) {
        times.push_back(model.timeConstant);
    } else {
        const double z = model.damping, wn = model.naturalFrequency;
        times.push_back(1.0 / wn);
        if (z > 1.0) { // the two lags
            const double slow = (z + std::sqrt(z * z - 1.0)) / wn;
            times.push_back(slow);
            times.push_back(1.0 / (wn * wn * slow));
        }
    }
    const auto [fast, slow] = std::minmax_element(times.begin(), times.end());
    return {1e-3 / *slow, 1e3 / *fast};
}
