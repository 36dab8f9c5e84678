// Tuning: every rule (the target-Ms one too) for both motors of a motor-sim measurement with its margins and predicted
// loop, the time that takes, how close the margins come to a dense sweep, and how close the predicted loop at a small
// period comes to the same sampled loop simulated apart, and to the continuous one.
#include "analysis/TuningEvaluation.h"
#include "appcore/TuningTexts.h"
#include "LoopReference.h"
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

std::optional<double> overshootOf(const std::vector<double> &y)
{
    const StepFigures f = stepFigures(y);
    return f.shape ? std::optional(f.shape->overshoot) : std::nullopt;
}

// How far the predicted loop lies from loops simulated apart, over the rows whose loops settle:
// overshoot differences in points, the largest over the rows and the row it is on.
struct PredictionGaps {
    int compared = 0;
    double sampled = 0.0; // at h = 0.01 theta against the same sampled loop
    std::string sampledRow;
    double sampledRobust = 0.0; // the same, rows with Ms <= 2
    double sampledIae = 0.0;    // relative
    double continuous = 0.0;    // at h = 0.01 theta against the continuous loop
    std::string continuousRow;
    double holdPart = 0.0; // of it on that row: the hold alone, then the PID's difference equations
    double equationsPart = 0.0;
    double halfPeriod = 0.0; // against the continuous loop with the hold as a dead time h/2
    std::string halfPeriodRow;
    double finer = 0.0; // at h = 0.001 theta against the continuous loop
    std::string finerRow;
};

void keepWorst(double gap, const std::string &label, double &worst, std::string &row)
{
    if (gap >= worst) {
        worst = gap;
        row = label;
    }
}

void compareSampled(const std::string &label, const LoopPrediction &p, double overshoot,
                    const std::vector<double> &sampled, double ms, PredictionGaps &gaps)
{
    const double gap = std::abs(p.shape->overshoot - overshoot);
    keepWorst(gap, label, gaps.sampled, gaps.sampledRow);
    if (ms <= 2.0)
        gaps.sampledRobust = std::max(gaps.sampledRobust, gap);
    double iae = 0.0;
    for (double y : sampled)
        iae += std::abs(p.setpoint - y) * p.period;
    gaps.sampledIae = std::max(gaps.sampledIae, std::abs(p.iae - iae) / iae);
}

// The row's loop at h = 0.01 theta (and 0.001 theta) as predicted and as simulated apart.
void comparePrediction(const std::string &label, const ProcessModel &plant, const PidGains &g, double ms, double theta,
                       PredictionGaps &gaps)
{
    using loopreference::Controller;
    using loopreference::simulate;
    LoopSetup setup;
    setup.initialValue = plant.initialValue;
    setup.setpointStep = plant.gain * InputStep;
    setup.initialInput = 0.0;
    setup.maxSamples = 2000000;
    const double h = 0.01 * theta;
    const std::optional<LoopPrediction> p = predictLoop(plant, g, h, setup);
    if (!p || !p->shape || !p->notes.empty())
        return;
    const std::size_t n = p->loadStart;
    const std::vector<double> sampled = simulate(plant, g, setup, h, n, Controller::Firmware);
    ProcessModel half = plant;
    half.deadTime += h / 2.0;
    const std::optional<double> os = overshootOf(sampled);
    const std::optional<double> oc = overshootOf(simulate(plant, g, setup, h, n, Controller::Continuous));
    const std::optional<double> oh = overshootOf(simulate(plant, g, setup, h, n, Controller::Held));
    const std::optional<double> ohalf = overshootOf(simulate(half, g, setup, h, n, Controller::Continuous));
    if (!os || !oc || !oh || !ohalf)
        return;
    ++gaps.compared;
    const double po = p->shape->overshoot;
    compareSampled(label, *p, *os, sampled, ms, gaps);
    // The motors have no dead time of their own: the same once more with one of whole periods and
    // a fraction, so that the hold's split period is compared too.
    ProcessModel delayed = plant;
    delayed.deadTime += 2.37 * h;
    const std::optional<LoopPrediction> pd = predictLoop(delayed, g, h, setup);
    if (pd && pd->shape && pd->notes.empty()) {
        const std::vector<double> sd = simulate(delayed, g, setup, h, pd->loadStart, Controller::Firmware);
        if (const std::optional<double> osd = overshootOf(sd))
            compareSampled(label + " (L + 2.37 h)", *pd, *osd, sd, ms, gaps);
    }
    if (std::abs(po - *oc) >= gaps.continuous) {
        keepWorst(std::abs(po - *oc), label, gaps.continuous, gaps.continuousRow);
        gaps.holdPart = *oh - *oc;
        gaps.equationsPart = po - *oh;
    }
    keepWorst(std::abs(po - *ohalf), label, gaps.halfPeriod, gaps.halfPeriodRow);

    const std::optional<LoopPrediction> q = predictLoop(plant, g, 0.001 * theta, setup);
    if (!q || !q->shape || !q->notes.empty())
        return;
    const std::optional<double> qc =
        overshootOf(simulate(plant, g, setup, 0.001 * theta, q->loadStart, Controller::Continuous));
    if (qc)
        keepWorst(std::abs(q->shape->overshoot - *qc), label, gaps.finer, gaps.finerRow);
}

void printPredictionGaps(const PredictionGaps &g)
{
    std::printf("| predicted loop at h = 0.01 θ against the same sampled loop simulated apart (the plant by RK4, ten "
                "steps in each part of a period the dead time's fraction splits; the firmware's PID as the manual "
                "states it, its output held), %d settling rows, each also with 2.37 h more dead time: largest "
                "overshoot difference (%s) | %.1e points | "
                "IAE within %.1e %% | | ≤ 0.2 points |\n",
                g.compared, g.sampledRow.c_str(), g.sampled, 100.0 * g.sampledIae);
    std::printf("| the same, rows with Ms ≤ 2 | %.1e points | | | ≤ 0.05 points |\n", g.sampledRobust);
    std::printf("| that sampled loop against the continuous loop (RK4 at h/10, the same PID never sampled) at h = 0.01 "
                "θ, the sampling's own difference: largest overshoot difference (%s) | %.3f points | of it the hold "
                "%+.3f, the PID's difference equations %+.3f; against the hold taken as a dead time h/2 (as the "
                "margins take it) at most %.3f (%s) | | falls as h: next row |\n",
                g.continuousRow.c_str(), g.continuous, g.holdPart, g.equationsPart, g.halfPeriod,
                g.halfPeriodRow.c_str());
    std::printf("| the same at h = 0.001 θ (%s) | %.3f points | %.2f of the figure at 0.01 θ | | ≤ 0.2 points |\n",
                g.finerRow.c_str(), g.finer, g.continuous > 0.0 ? g.finer / g.continuous : NAN);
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
    double worstMargin = 0.0;
    std::string worstMarginRow;
    PredictionGaps gaps;
    for (const auto &[name, curve] : {std::pair{"A", &id.a}, std::pair{"B", &id.b}}) {
        std::optional<ProcessModel> plant = curve->model;
        plant->gain /= InputStep;
        for (const TuningEvaluation &row : evaluateTunings(*curve, InputStep, AllTuningRules, Both)) {
            const std::string label = std::string(name) + " " + TuningTexts::ruleId(row.tuning.rule).toStdString()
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

            // The predicted loop at small periods against the loops simulated apart, for the loops
            // that settle.
            if (p.notes.empty())
                comparePrediction(label, *plant, g, lm.maxSensitivity, row.tuning.deadTime, gaps);
        }
    }
    std::printf("| margins (GM, PM, Ms) of all rows against a sweep of 2,000 points a decade: largest relative "
                "difference (%s) | %.4f %% | | | ≤ 0.1 %% |\n",
                worstMarginRow.c_str(), 100.0 * worstMargin);
    printPredictionGaps(gaps);
    return 0;
}
