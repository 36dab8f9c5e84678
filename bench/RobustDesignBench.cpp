// The target-Ms design: one model and five at once, PI and PID, in ms; and its integral gain
// against brute-force references (tests/analysis/robust_reference.py, Ms held on 20,000 points).
#include "analysis/RobustDesign.h"
#include "MedianReporter.h"
#include "ProcessModels.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Motor-like models in samples, a controller period of one sample: the design as the tuning
// window would ask for it.
const std::vector<ProcessModel> &fiveModels()
{
    static const std::vector<ProcessModel> m{firstOrder(1.2, 25.0, 4.0), firstOrder(0.8, 30.0, 6.0),
                                             secondOrder(1.0, 0.5, 0.08, 3.0), firstOrder(1.5, 18.0, 3.0),
                                             twoLags(1.1, 20.0, 5.0, 2.0)};
    return m;
}

void design(benchmark::State &state, ControllerType controller, std::size_t models)
{
    const std::span<const ProcessModel> m(fiveModels().data(), models);
    for (auto _ : state) {
        RobustDesign d = designRobust(controller, m, 1.0);
        benchmark::DoNotOptimize(d);
    }
}
void BM_RobustPiOne(benchmark::State &state)
{
    design(state, ControllerType::PI, 1);
}
void BM_RobustPidOne(benchmark::State &state)
{
    design(state, ControllerType::PID, 1);
}
void BM_RobustPiFive(benchmark::State &state)
{
    design(state, ControllerType::PI, 5);
}
void BM_RobustPidFive(benchmark::State &state)
{
    design(state, ControllerType::PID, 5);
}
BENCHMARK(BM_RobustPiOne)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RobustPidOne)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RobustPiFive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RobustPidFive)->Unit(benchmark::kMillisecond);

PlantResponse lags(double K, double T, int n, double L)
{
    PlantResponse p;
    p.gain = K;
    p.deadTime = L;
    p.lags.assign(static_cast<std::size_t>(n), T);
    return p;
}

struct Reference {
    const char *name;
    ControllerType controller;
    std::vector<PlantResponse> plants;
    double ms;
    double ki; // brute force, as in tests/analysis/RobustDesignTest.cpp
};

} // namespace

int main(int argc, char **argv)
{
    MedianReporter reporter;
    if (!runForMedians(argc, argv, reporter))
        return 1;
    const auto ms = [&](const char *name) { return reporter.at(name).nsPerIteration / 1e6; };
    std::printf("| target-Ms design (Ms ≤ 1.4), PI, one motor model | %.2f ms | | | ≤ 5 ms |\n", ms("BM_RobustPiOne"));
    std::printf("| the same, PID | %.2f ms | | | ≤ 5 ms |\n", ms("BM_RobustPidOne"));
    std::printf("| target-Ms design, PI, five models at once | %.2f ms | | | ≤ 50 ms |\n", ms("BM_RobustPiFive"));
    std::printf("| the same, PID | %.2f ms | | | ≤ 50 ms |\n", ms("BM_RobustPidFive"));

    const std::vector<Reference> refs{
        {"PI, 1/(s+1)^4, Ms ≤ 1.4", ControllerType::PI, {lags(1.0, 1.0, 4, 0.0)}, 1.4, 0.19197},
        {"PI, 1/(s+1)^4, Ms ≤ 2.0", ControllerType::PI, {lags(1.0, 1.0, 4, 0.0)}, 2.0, 0.37788},
        {"PI, e^(-0.3s)/(s+1), Ms ≤ 1.4", ControllerType::PI, {lags(1.0, 1.0, 1, 0.3)}, 1.4, 1.46917},
        {"PI, four first orders jointly, Ms ≤ 1.4",
         ControllerType::PI,
         {lags(2.0, 0.5, 1, 0.2), lags(1.0, 1.0, 1, 0.6), lags(0.5, 2.0, 1, 0.4), lags(1.5, 1.0, 1, 0.3)},
         1.4,
         0.64218},
        // A lower bound: the brute force climbs the PID's ridge only so far (RobustDesignTest.cpp).
        {"PID, 1/(s+1)^4, Ms ≤ 1.4", ControllerType::PID, {lags(1.0, 1.0, 4, 0.0)}, 1.4, 0.69779},
        {"PID, e^(-0.3s)/(s+1), Ms ≤ 1.4", ControllerType::PID, {lags(1.0, 1.0, 1, 0.3)}, 1.4, 3.15437},
    };
    for (const Reference &r : refs) {
        const RobustDesign d = designRobust(r.controller, r.plants, {r.ms, std::nullopt});
        double worst = 0.0;
        for (const RobustCheck &c : d.checks)
            worst = std::max(worst, c.margins.maxSensitivity);
        std::printf("| ki of the target-Ms design against brute force, %s: %.5g against %.5g (re-checked Ms %.4f) "
                    "| %+.3f %% | | | within 1 %% |\n",
                    r.name, d.integralGain, r.ki, worst, 100.0 * (d.integralGain / r.ki - 1.0));
    }
    return 0;
}
