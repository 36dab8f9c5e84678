// Tuning: every rule (the target-Ms one too) for both motors of a motor-sim measurement with its margins and predicted
// loop, the time that takes, how close the margins come to a dense sweep, and how close the predicted loop at a small
// period comes to a continuous simulation of the same controller.
#include "analysis/TuningEvaluation.h"
#include "MedianReporter.h"
#include "SimulatorMeasurement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <span>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;

constexpr std::array<ControllerType, 2> Both{ControllerType::PI, ControllerType::PID};
constexpr double InputStep = 150.0;

const MeasurementIdentification &measured()
{
    static const MeasurementIdentification id = identifyMeasurement(simulatorMeasurement(150, 150));
    return id;
}

void BM_TuneBothMotors(benchmark::State &state)
{
    const MeasurementIdentification &id = measured();
    for (auto _ : state) {
        auto a = evaluateTunings(id.a, InputStep, AllTuningRules, Both);
        auto b = evaluateTunings(id.b, InputStep, AllTuningRules, Both);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_TuneBothMotors)->Unit(benchmark::kMillisecond);

// The same without the target-Ms rows, and those alone: where the time goes.
void tuneBoth(benchmark::State &state, std::span<const TuningRule> rules)
{
    const MeasurementIdentification &id = measured();
    for (auto _ : state) {
        auto a = evaluateTunings(id.a, InputStep, rules, Both);
        auto b = evaluateTunings(id.b, InputStep, rules, Both);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
    }
}
void BM_TuneBothMotorsPublishedRules(benchmark::State &state)
{
    tuneBoth(state, std::span(AllTuningRules).subspan(1));
}
void BM_TuneBothMotorsRobustRows(benchmark::State &state)
{
    tuneBoth(state, std::span(AllTuningRules).first(1));
}
BENCHMARK(BM_TuneBothMotorsPublishedRules)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TuneBothMotorsRobustRows)->Unit(benchmark::kMillisecond);

// The margins read off a sweep of 2,000 points a decade, crossings by linear interpolation.
LoopMargins denseMargins(const FrequencyResponse &loop, FrequencyRange range)
{
    LoopMargins m;
    const double decades = std::log10(range.max / range.min);
    const auto n = static_cast<std::size_t>(decades * 2000.0);
    LoopPoint prev = loop(range.min);
    double prevW = range.min;
    double leastPm = 1e300;
    m.maxSensitivity = 0.0;
    for (std::size_t i = 1; i <= n; ++i) {
        const double w = range.min * std::pow(10.0, decades * static_cast<double>(i) / static_cast<double>(n));
        const LoopPoint l = loop(w);
        if (!m.gainMargin && prev.phase > -pi && l.phase <= -pi) {
            const double f = (-pi - prev.phase) / (l.phase - prev.phase);
            m.gainMargin = 1.0 / (prev.magnitude + f * (l.magnitude - prev.magnitude));
        }
        if ((prev.magnitude >= 1.0) != (l.magnitude >= 1.0)) {
            const double f = (1.0 - prev.magnitude) / (l.magnitude - prev.magnitude);
            const double pm = pi + prev.phase + f * (l.phase - prev.phase);
            if (pm < leastPm) {
                leastPm = pm;
                m.phaseMargin = pm;
                m.crossover = prevW + f * (w - prevW);
            }
        }
        m.maxSensitivity = std::max(m.maxSensitivity, 1.0 / std::abs(1.0 + std::polar(l.magnitude, l.phase)));
        prev = l;
        prevW = w;
    }
    return m;
}

double relative(std::optional<double> a, std::optional<double> b)
{
    if (!a || !b)
        return a || b ? 1.0 : 0.0;
    return std::abs(*a - *b) / std::abs(*b);
}

// The same controller in continuous time on the same model: RK4 at dt with the delayed input
// interpolated from its history, derivative on the measurement through its filter, the output held
// to the range with integration stopped as the prediction stops it. Samples at every `every` steps.
std::vector<double> continuousLoop(const ProcessModel &m, const PidGains &g, const LoopSetup &s, double dt,
                                   std::size_t samples, std::size_t every)
{
    const double K = m.gain;
    const double u0 = s.initialInput.value_or(std::clamp(s.initialValue / K, s.outputMin, s.outputMax));
    const double r = s.initialValue + s.setpointStep;
    const double n = tuning::DerivativeFilter;
    std::vector<double> history{0.0}; // u - u0 at each step boundary
    auto delayed = [&](double t, double now) {
        const double back = t - m.deadTime;
        if (back <= 0.0)
            return 0.0;
        const double pos = back / dt;
        const auto k = static_cast<std::size_t>(pos);
        if (k + 1 >= history.size())
            return now;
        const double f = pos - static_cast<double>(k);
        return history[k] + f * (history[k + 1] - history[k]);
    };
    using State = std::array<double, 4>; // plant x0, x1, integral, derivative filter
    auto control = [&](const State &x) {
        const double y = s.initialValue + x[0];
        const double e = r - y;
        const double d = g.td > 0.0 ? -g.kp * n * (y - x[3]) : 0.0;
        const double v = g.kp * e + x[2] + d;
        return std::array{v, std::clamp(v, s.outputMin, s.outputMax), e, y};
    };
    auto deriv = [&](double t, const State &x) {
        const auto [v, u, e, y] = control(x);
        const double in = delayed(t, u - u0);
        State dx{};
        if (m.kind == ProcessModel::Kind::FirstOrder) {
            dx[0] = (K * in - x[0]) / m.timeConstant;
        } else {
            const double wn = m.naturalFrequency;
            dx[0] = x[1];
            dx[1] = wn * wn * (K * in - x[0]) - 2.0 * m.damping * wn * x[1];
        }
        const double di = g.kp / g.ti * e;
        const bool held = (v > s.outputMax && di > 0.0) || (v < s.outputMin && di < 0.0);
        dx[2] = held ? 0.0 : di;
        dx[3] = g.td > 0.0 ? n / g.td * (y - x[3]) : 0.0;
        return dx;
    };
    State x{0.0, 0.0, u0, s.initialValue};
    std::vector<double> out;
    double t = 0.0;
    for (std::size_t step = 0; out.size() < samples; ++step) {
        if (step % every == 0)
            out.push_back(s.initialValue + x[0]);
        auto add = [](const State &a, const State &b, double h) {
            State c;
            for (std::size_t i = 0; i < 4; ++i)
                c[i] = a[i] + h * b[i];
            return c;
        };
        const State k1 = deriv(t, x);
        const State k2 = deriv(t + dt / 2, add(x, k1, dt / 2));
        const State k3 = deriv(t + dt / 2, add(x, k2, dt / 2));
        const State k4 = deriv(t + dt, add(x, k3, dt));
        for (std::size_t i = 0; i < 4; ++i)
            x[i] += dt / 6.0 * (k1[i] + 2.0 * k2[i] + 2.0 * k3[i] + k4[i]);
        t += dt;
        history.push_back(control(x)[1] - u0);
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    MedianReporter reporter;
    if (!runForMedians(argc, argv, reporter))
        return 1;
    const auto ms = [&](const char *name) { return reporter.at(name).nsPerIteration / 1e6; };
    std::printf("| every tuning rule with the target-Ms rows, PI and PID, for both motors with margins and predicted "
                "loops (motor-sim, set-points 150; median of 5) | %.2f ms | | | ≤ 5 ms |\n",
                ms("BM_TuneBothMotors"));
    std::printf("| of which the published rules (SIMC to CHR, 16 rows) | %.2f ms | | | |\n",
                ms("BM_TuneBothMotorsPublishedRules"));
    std::printf("| of which the target-Ms rows (Ms ≤ 1.4, 4 rows) | %.2f ms | | | |\n",
                ms("BM_TuneBothMotorsRobustRows"));

    const MeasurementIdentification &id = measured();
    double worstMargin = 0.0, worstOvershoot = 0.0, worstRobust = 0.0, worstHeld = 0.0;
    std::string worstMarginRow, worstOvershootRow, worstHeldRow;
    int compared = 0;
    for (const auto &[name, curve] : {std::pair{"A", &id.a}, std::pair{"B", &id.b}}) {
        std::optional<ProcessModel> plant = curve->model;
        plant->gain /= InputStep;
        for (const TuningEvaluation &row : evaluateTunings(*curve, InputStep, AllTuningRules, Both)) {
            const std::string label = std::string(name) + " " + std::string(tuningRuleKey(row.tuning.rule))
                                    + (row.tuning.controller == ControllerType::PI ? " PI" : " PID");
            if (!row.tuning.gains || !row.margins || !row.prediction) {
                std::printf("| tuning %s | no settings | | | |\n", label.c_str());
                continue;
            }
            const PidGains &g = *row.tuning.gains;
            const LoopMargins &lm = *row.margins;
            const LoopPrediction &p = *row.prediction;
            std::printf("| tuning %s: Kp %.4g, Ti %.4g, Td %.4g samples; GM %.3g, PM %.1f°, Ms %.3g, delay margin "
                        "%.3g samples; overshoot %.1f %%, settling %.1f samples, IAE %.0f, output peak %.0f%s%s | "
                        "%zu notes | | | |\n",
                        label.c_str(), g.kp, g.ti, g.td, lm.gainMargin.value_or(NAN),
                        lm.phaseMargin.value_or(NAN) * 180.0 / pi, lm.maxSensitivity, lm.delayMargin.value_or(NAN),
                        p.shape ? p.shape->overshoot : NAN, p.shape ? p.shape->settlingTime : NAN, p.iae, p.outputPeak,
                        p.saturated ? " (held)" : "", p.notes.empty() ? "" : ", unsettled", row.tuning.notes.size());

            const LoopMargins dense = denseMargins(pidLoop(*plant, g, 1.0), pidLoopRange(*plant, g, 1.0));
            for (double e : {relative(lm.gainMargin, dense.gainMargin), relative(lm.phaseMargin, dense.phaseMargin),
                             relative(lm.maxSensitivity, dense.maxSensitivity)}) {
                if (e > worstMargin) {
                    worstMargin = e;
                    worstMarginRow = label;
                }
            }

            // The predicted loop at h = 0.01 theta against the continuous one, for the loops that settle.
            if (!p.notes.empty())
                continue;
            const double h = 0.01 * row.tuning.deadTime;
            LoopSetup setup;
            setup.initialValue = plant->initialValue;
            setup.setpointStep = plant->gain * InputStep;
            setup.initialInput = 0.0;
            setup.maxSamples = 2000000;
            const std::optional<LoopPrediction> fine = predictLoop(*plant, g, h, setup);
            if (!fine || !fine->shape)
                continue;
            const std::vector<double> reference = continuousLoop(*plant, g, setup, h / 10.0, fine->loadStart, 10);
            const StepFigures rf = stepFigures(reference);
            if (!rf.shape)
                continue;
            ++compared;
            const double e = std::abs(fine->shape->overshoot - rf.shape->overshoot);
            if (lm.maxSensitivity <= 2.0)
                worstRobust = std::max(worstRobust, e);
            if (e >= worstOvershoot) {
                worstOvershoot = e;
                worstOvershootRow = label;
            }
            // The same loop with the hold taken as the dead time's extra h/2, as the margins take it:
            // what is left is the discretisation's own error.
            ProcessModel held = *plant;
            held.deadTime += h / 2.0;
            const StepFigures hf = stepFigures(continuousLoop(held, g, setup, h / 10.0, fine->loadStart, 10));
            if (hf.shape && std::abs(fine->shape->overshoot - hf.shape->overshoot) >= worstHeld) {
                worstHeld = std::abs(fine->shape->overshoot - hf.shape->overshoot);
                worstHeldRow = label;
            }
        }
    }
    std::printf("| margins (GM, PM, Ms) of all rows against a sweep of 2,000 points a decade: largest relative "
                "difference (%s) | %.4f %% | | | ≤ 0.1 %% |\n",
                worstMarginRow.c_str(), 100.0 * worstMargin);
    std::printf("| predicted loop at h = 0.01 θ against a continuous simulation (RK4 at h/10) of the same controller, "
                "%d settling rows: largest overshoot difference (%s) | %.3f points | | | ≤ 0.2 points |\n",
                compared, worstOvershootRow.c_str(), worstOvershoot);
    std::printf("| the same, rows with Ms ≤ 2 | %.3f points | | | ≤ 0.2 points |\n", worstRobust);
    std::printf("| the same against the continuous loop with the hold as a dead time of h/2 (as the margins take "
                "it), every row (%s) | %.3f points | | | ≤ 0.2 points |\n",
                worstHeldRow.c_str(), worstHeld);
    return 0;
}
