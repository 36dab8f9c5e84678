// Identification: the time to identify both curves of a measurement, and how close the fits
// come to the plant behind noisy byte curves, with Smith's two points beside them.
#include "analysis/Identification.h"
#include "MedianReporter.h"

#include "SimulatorMeasurement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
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

} // namespace

int main(int argc, char **argv)
{
    MedianReporter reporter;
    if (!runForMedians(argc, argv, reporter))
        return 1;
    std::printf("| identification of both curves of a measurement (motor-sim, set-points 100 and 150; median of 5) "
                "| %.2f ms | | | ≤ 2 ms |\n",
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
    return 0;
}
