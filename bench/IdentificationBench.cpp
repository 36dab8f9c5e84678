// Identification: the time to identify both curves of a measurement, and how close the fits
// come to the plant behind noisy byte curves, with Smith's two points beside them.
#include "analysis/Identification.h"
#include "MedianReporter.h"
#include "SimulatorMeasurement.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <numeric>
#include <optional>
#include <span>
#include <tuple>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;

// Both curves of motor-sim's answer from rest to set-points 100 and 150.
void BM_IdentifyMeasurement(benchmark::State &state)
{
    const Measurement m = simulatorMeasurement(100, 150);
    for (auto _ : state) {
        MeasurementIdentification id = identifyMeasurement(m);
        benchmark::DoNotOptimize(id);
    }
}
BENCHMARK(BM_IdentifyMeasurement);

// The plants of the accuracy rows, in samples.
constexpr double FirstT = 8.0, FirstL = 3.0;
constexpr double Zeta = 0.3, Wn = 0.25, SecondL = 2.0;
constexpr int Curves = 200;
constexpr double Span = 200.0, Base = 20.0;

double firstOrder(double t)
{
    return t <= FirstL ? 0.0 : 1.0 - std::exp(-(t - FirstL) / FirstT);
}

double secondOrder(double t)
{
    if (t <= SecondL)
        return 0.0;
    const double u = t - SecondL;
    const double root = std::sqrt(1.0 - Zeta * Zeta);
    return 1.0 - std::exp(-Zeta * Wn * u) * (std::cos(Wn * root * u) + Zeta / root * std::sin(Wn * root * u));
}

struct RmsError {
    double sum = 0.0;
    int count = 0;
    void add(double value, double truth)
    {
        sum += std::pow((value - truth) / truth, 2);
        ++count;
    }
    double percent() const { return 100.0 * std::sqrt(sum / count); }
};

// The reference the fits are held against: the same two models written from their textbook
// formulas, offset and gain solved by least squares, the rest searched by Nelder-Mead from the
// best points of a dense grid and restarted where it stops. Slow on purpose, and shares no code
// with the identification.
double firstOrderUnit(double t, const std::array<double, 3> &p) // T, L
{
    const double u = t - p[1];
    return u > 0.0 ? 1.0 - std::exp(-u / p[0]) : 0.0;
}

double secondOrderUnit(double t, const std::array<double, 3> &p) // zeta, wn, L
{
    const double u = t - p[2];
    if (u <= 0.0)
        return 0.0;
    const double z = p[0], w = p[1];
    if (std::abs(z - 1.0) < 1e-6)
        return 1.0 - std::exp(-w * u) * (1.0 + w * u);
    if (z < 1.0) {
        const double r = std::sqrt(1.0 - z * z);
        return 1.0 - std::exp(-z * w * u) * (std::cos(w * r * u) + z / r * std::sin(w * r * u));
    }
    // Two real poles p1 < p2.
    const double r = std::sqrt(z * z - 1.0);
    const double p1 = w * (z - r), p2 = w * (z + r);
    return 1.0 - (p2 * std::exp(-p1 * u) - p1 * std::exp(-p2 * u)) / (p2 - p1);
}

struct ReferenceFit {
    std::span<const double> y;
    bool second;

    // The fit's parameters from the search's: logarithms of what is positive, within the
    // identification's bounds; outside them the cost is infinite.
    std::optional<std::array<double, 3>> parameters(const std::array<double, 3> &x) const
    {
        if (!second) {
            const double T = std::exp(x[0]);
            if (!(T >= 1e-2 && T <= 1e4 && x[1] >= 0.0 && x[1] < 40.0))
                return std::nullopt;
            return std::array<double, 3>{T, x[1], 0.0};
        }
        const double z = std::exp(x[0]), w = std::exp(x[1]);
        if (!(z >= 1e-2 && z <= 50.0 && w >= 1e-4 && w <= 3.0 && x[2] >= 0.0 && x[2] < 40.0))
            return std::nullopt;
        return std::array<double, 3>{z, w, x[2]};
    }

    double rms(const std::array<double, 3> &x) const
    {
        const auto p = parameters(x);
        if (!p)
            return std::numeric_limits<double>::infinity();
        const auto n = static_cast<double>(y.size());
        std::vector<double> f(y.size());
        double fm = 0.0, ym = 0.0;
        for (std::size_t k = 0; k < y.size(); ++k) {
            f[k] = second ? secondOrderUnit(static_cast<double>(k), *p) : firstOrderUnit(static_cast<double>(k), *p);
            fm += f[k] / n;
            ym += y[k] / n;
        }
        double sff = 0.0, sfy = 0.0;
        for (std::size_t k = 0; k < y.size(); ++k) {
            sff += (f[k] - fm) * (f[k] - fm);
            sfy += (f[k] - fm) * (y[k] - ym);
        }
        const double gain = sff > 1e-12 * n ? sfy / sff : 0.0;
        double sum = 0.0;
        for (std::size_t k = 0; k < y.size(); ++k) {
            const double r = y[k] - ym - gain * (f[k] - fm);
            sum += r * r;
        }
        return std::sqrt(sum / n);
    }

    // Nelder-Mead in the first `dims` coordinates.
    std::pair<double, std::array<double, 3>> search(std::array<double, 3> x, int dims) const
    {
        std::vector<std::array<double, 3>> simplex{x};
        for (int i = 0; i < dims; ++i) {
            auto v = x;
            const bool deadTime = i == dims - 1;
            v[std::size_t(i)] += deadTime ? (v[std::size_t(i)] < 1.0 ? 1.0 : -1.0) : 0.2;
            simplex.push_back(v);
        }
        std::vector<double> cost;
        for (const auto &v : simplex)
            cost.push_back(rms(v));
        auto along = [&](const std::array<double, 3> &from, const std::array<double, 3> &to, double a) {
            std::array<double, 3> r{};
            for (int i = 0; i < dims; ++i)
                r[std::size_t(i)] = from[std::size_t(i)] + a * (to[std::size_t(i)] - from[std::size_t(i)]);
            return r;
        };
        for (int iteration = 0; iteration < 600; ++iteration) {
            std::vector<std::size_t> order(simplex.size());
            std::iota(order.begin(), order.end(), 0);
            std::sort(order.begin(), order.end(), [&](auto a, auto b) { return cost[a] < cost[b]; });
            const std::size_t best = order.front(), worst = order.back(), next = order[order.size() - 2];
            if (cost[worst] - cost[best] <= 1e-13 * (1.0 + cost[best]))
                break;
            std::array<double, 3> centre{};
            for (std::size_t i : order) {
                if (i == worst)
                    continue;
                for (int d = 0; d < dims; ++d)
                    centre[std::size_t(d)] += simplex[i][std::size_t(d)] / dims;
            }
            const auto reflected = along(centre, simplex[worst], -1.0);
            const double fr = rms(reflected);
            if (fr < cost[best]) {
                const auto expanded = along(centre, simplex[worst], -2.0);
                const double fe = rms(expanded);
                std::tie(simplex[worst], cost[worst]) = fe < fr ? std::pair(expanded, fe) : std::pair(reflected, fr);
            } else if (fr < cost[next]) {
                simplex[worst] = reflected;
                cost[worst] = fr;
            } else {
                const auto contracted = along(centre, fr < cost[worst] ? reflected : simplex[worst], 0.5);
                const double fc = rms(contracted);
                if (fc < std::min(fr, cost[worst])) {
                    simplex[worst] = contracted;
                    cost[worst] = fc;
                } else {
                    for (std::size_t i = 0; i < simplex.size(); ++i) {
                        if (i == best)
                            continue;
                        simplex[i] = along(simplex[best], simplex[i], 0.5);
                        cost[i] = rms(simplex[i]);
                    }
                }
            }
        }
        const auto at = std::min_element(cost.begin(), cost.end()) - cost.begin();
        return {cost[std::size_t(at)], simplex[std::size_t(at)]};
    }

    double best() const
    {
        std::vector<std::pair<double, std::array<double, 3>>> grid;
        if (!second) {
            for (double T = 0.3; T < 300.0; T *= 1.4)
                for (double L = 0.0; L < 40.0; L += 1.0)
                    grid.push_back({0.0, {std::log(T), L, 0.0}});
        } else {
            for (double z : {0.03, 0.07, 0.12, 0.2, 0.3, 0.45, 0.65, 0.9, 1.3, 2.0, 3.5, 7.0})
                for (double w = 0.012; w < 3.0; w *= 1.35)
                    for (double L = 0.0; L < 30.0; L += 2.0)
                        grid.push_back({0.0, {std::log(z), std::log(w), L}});
        }
        for (auto &[cost, x] : grid)
            cost = rms(x);
        std::partial_sort(grid.begin(), grid.begin() + 8, grid.end(),
                          [](const auto &a, const auto &b) { return a.first < b.first; });
        const int dims = second ? 3 : 2;
        double best = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < 8; ++i) {
            auto found = grid[i];
            for (int restart = 0; restart < 3; ++restart)
                found = search(found.second, dims);
            best = std::min(best, found.first);
        }
        return best;
    }
};

// The grid of curves the fits are held to the reference on: 80 samples of a first order
// (T 1-32, L 0-25) or a second order (zeta 0.1-2.5, wn 0.05-0.8, L 0-9) spanning 20, 100 or 230
// counts from its first sample to its farthest, exact or rounded to bytes with Gaussian noise of
// 1 or 3 counts, rising from 20 or falling from 250.
std::vector<std::vector<double>> referenceCurves()
{
    std::vector<std::function<double(double)>> plants;
    for (double T : {1.0, 2.0, 4.0, 8.0, 16.0, 32.0})
        for (double L : {0.0, 2.5, 9.0, 25.0})
            plants.push_back([=](double t) { return firstOrderUnit(t, {T, L, 0.0}); });
    for (double z : {0.1, 0.2, 0.3, 0.5, 0.7, 1.0, 1.5, 2.5})
        for (double w : {0.05, 0.1, 0.25, 0.8})
            for (double L : {0.0, 2.5, 9.0})
                plants.push_back([=](double t) { return secondOrderUnit(t, {z, w, L}); });
    std::mt19937 random(7);
    std::vector<std::vector<double>> curves;
    for (const auto &unit : plants) {
        std::vector<double> shape(SampleStore::PairsShown);
        for (std::size_t k = 0; k < shape.size(); ++k)
            shape[k] = unit(static_cast<double>(k));
        const double farthest = *std::max_element(shape.begin(), shape.end());
        for (double span : {20.0, 100.0, 230.0})
            for (double sigma : {0.0, 1.0, 3.0})
                for (double direction : {1.0, -1.0}) {
                    std::normal_distribution<double> noise(0.0, sigma);
                    std::vector<double> y;
                    for (double s : shape) {
                        const double v = (direction > 0 ? 20.0 : 250.0) + direction * span * s / farthest;
                        y.push_back(sigma > 0.0 ? std::clamp(std::round(v + noise(random)), 0.0, 255.0) : v);
                    }
                    curves.push_back(std::move(y));
                }
    }
    return curves;
}

// Each fit's RMS over the reference's, both raised by a hundredth of a count so that two fits
// of an exact curve that both lie on it compare as equal.
struct AgainstReference {
    int within = 0, cases = 0, missing = 0;
    double worst = 0.0;
    void add(std::optional<double> rms, double reference)
    {
        ++cases;
        if (!rms) {
            ++missing;
            worst = std::numeric_limits<double>::infinity();
            return;
        }
        const double ratio = (*rms + 0.01) / (reference + 0.01);
        within += ratio <= 1.01;
        worst = std::max(worst, ratio);
    }
};

} // namespace

int main(int argc, char **argv)
{
    // Its goal is a median of 20 repetitions (the others' 5 overruled; a later flag wins).
    static std::string repetitions = "--benchmark_repetitions=20";
    std::vector<char *> args(argv, argv + argc);
    args.insert(args.begin() + 1, repetitions.data());
    int count = static_cast<int>(args.size());
    MedianReporter reporter;
    if (!runForMedians(count, args.data(), reporter))
        return 1;
    std::printf("| identification of both curves of a measurement (motor-sim, set-points 100 and 150; median of 20) "
                "| %.2f ms | | | ≤ 0.5 ms |\n",
                reporter.at("BM_IdentifyMeasurement").nsPerIteration / 1e6);

    // 80 samples rounded to bytes with Gaussian noise of one count; the first order steps by
    // 200 counts, the second order's whole travel (its peak) is 200 counts.
    std::mt19937 random(2026);
    std::normal_distribution<double> noise(0.0, 1.0);
    auto bytes = [&](auto &&unit, double gain) {
        std::vector<std::int32_t> v;
        for (int t = 0; t < SampleStore::PairsShown; ++t)
            v.push_back(
                static_cast<std::int32_t>(std::clamp(std::round(Base + gain * unit(t) + noise(random)), 0.0, 255.0)));
        return v;
    };
    const double peak = 1.0 + std::exp(-Zeta * pi / std::sqrt(1.0 - Zeta * Zeta));
    RmsError fitT, fitL, smithT, smithL, fitZeta, fitWn, osZeta, osWn;
    for (int i = 0; i < Curves; ++i) {
        const CurveIdentification first = identifyCurve(bytes(firstOrder, Span));
        const CurveIdentification second = identifyCurve(bytes(secondOrder, Span / peak));
        if (!first.firstOrder || !second.secondOrder || !first[IdentificationMethod::Smith].timeConstant
            || !second[IdentificationMethod::OvershootPeak].damping) {
            std::fprintf(stderr, "curve %d was not identified\n", i);
            return 1;
        }
        fitT.add(first.firstOrder->timeConstant, FirstT);
        fitL.add(first.firstOrder->deadTime, FirstL);
        smithT.add(*first[IdentificationMethod::Smith].timeConstant, FirstT);
        smithL.add(*first[IdentificationMethod::Smith].deadTime, FirstL);
        fitZeta.add(second.secondOrder->damping, Zeta);
        fitWn.add(second.secondOrder->naturalFrequency, Wn);
        // The peak-time reading includes the dead time, so its wn is compared with what the
        // formula gives for this curve's exact peak.
        const double tp = SecondL + pi / (Wn * std::sqrt(1.0 - Zeta * Zeta));
        osZeta.add(*second[IdentificationMethod::OvershootPeak].damping, Zeta);
        osWn.add(*second[IdentificationMethod::OvershootPeak].naturalFrequency,
                 pi / (tp * std::sqrt(1.0 - Zeta * Zeta)));
    }
    const char *what = "over 200 seeded curves of 80 bytes, Gaussian noise σ = 1 count";
    std::printf("| first-order fit, T = 8, L = 3 samples, step 200 counts, %s: RMS relative error of T | %.2f %% | "
                "Smith %.2f %% | | ≤ 1 %% |\n",
                what, fitT.percent(), smithT.percent());
    std::printf("| the same: RMS relative error of L | %.2f %% | Smith %.2f %% | | ≤ 2 %% |\n", fitL.percent(),
                smithL.percent());
    std::printf("| second-order fit, ζ = 0.3, ωn = 0.25 rad a sample, L = 2, travel 200 counts, %s: RMS relative "
                "error of ζ | %.2f %% | overshoot and peak time %.2f %% | | ≤ 1 %% |\n",
                what, fitZeta.percent(), osZeta.percent());
    std::printf("| the same: RMS relative error of ωn | %.2f %% | overshoot and peak time %.2f %% | | ≤ 0.5 %% |\n",
                fitWn.percent(), osWn.percent());

    AgainstReference firstFits, secondFits;
    int tooSmall = 0;
    const auto curves = referenceCurves();
    for (const auto &y : curves) {
        const CurveIdentification id = identifyCurve(std::span<const double>(y));
        if (id.has(IdentificationNote::StepTooSmall)) {
            ++tooSmall; // nothing to fit by design
            continue;
        }
        firstFits.add(id[IdentificationMethod::FirstOrderFit].rms, ReferenceFit{y, false}.best());
        secondFits.add(id[IdentificationMethod::SecondOrderFit].rms, ReferenceFit{y, true}.best());
    }
    for (const auto &[name, fits] : {std::pair{"first", firstFits}, std::pair{"second", secondFits}})
        std::printf("| %s-order fit on %zu curves (first and second orders, spans 20-230, σ 0-3, rising and falling; "
                    "%d with a step under 2 counts left out): RMS within 1 %% of a multi-start reference fit's "
                    "(+0.01 count each) | %.1f %% of %d | worst ratio %.3f | %d without a fit | 100 %% |\n",
                    name, curves.size(), tooSmall, 100.0 * fits.within / fits.cases, fits.cases, fits.worst,
                    fits.missing);
    return 0;
}
