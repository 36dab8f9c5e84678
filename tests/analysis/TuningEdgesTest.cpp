// The tuning's rows in the regimes where numbers used to mislead: falling steps, steps not from
// rest, unknown set-points, no dead time, controller periods far below and far above it, unstable,
// unsettled, saturated and integrating loops. Expected values are worked by hand from the published
// formulas or by an independent python3 script (cmath, a logarithmic sweep of 400,000 points with
// bisection at the crossings), run once, its figures put in as literals below.
#include "analysis/Quantities.h"
#include "analysis/RobustDesign.h"
#include "analysis/TuningEvaluation.h"
#include "ProcessModels.h"
#include "SimulatorMeasurement.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::array<TuningRule, 1> Simc{TuningRule::Simc};
constexpr std::array<ControllerType, 1> Pi{ControllerType::PI};

// One motor's identification as the fits would give it: the first-order model chosen, with the
// measured change yf - y0 in the classical rows.
CurveIdentification identified(ProcessModel model, double measuredChange)
{
    CurveIdentification id;
    id.firstOrder = model;
    id.model = model;
    id[IdentificationMethod::Smith].gain = measuredChange;
    return id;
}

ProcessModel at(ProcessModel m, double y0)
{
    m.initialValue = y0;
    return m;
}

double degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

// SIMC PI on K = 1 per count, T = 5, L = 2 at h = 1: theta = 2.5, tauC = theta,
// Kc = T / (K (tauC + theta)) = 1, tauI = min(T, 4 (tauC + theta)) = 5. However the step is taken.
TEST(TuningEdges, GainsPerSetPointCountWhateverTheStepsDirection)
{
    struct Case {
        std::string name;
        ProcessModel model; // gain in counts of output
        double change;      // yf - y0 measured
        std::optional<double> inputStep;
        bool perUnitStep;
    };
    const std::vector<Case> cases{
        {"rising from rest, 0 to 150", at(firstOrder(150.0, 5.0, 2.0), 0.0), 150.0, 150.0, false},
        {"falling, 200 to 50", at(firstOrder(-150.0, 5.0, 2.0), 200.0), -150.0, -150.0, false},
        {"not from rest, 100 to 150", at(firstOrder(50.0, 5.0, 2.0), 100.0), 50.0, 50.0, false},
        {"falling, set-points unknown", at(firstOrder(-150.0, 5.0, 2.0), 200.0), -150.0, std::nullopt, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TuningEvaluation> rows = evaluateTunings(identified(c.model, c.change), c.inputStep, Simc,
                                                                   Pi);
        ASSERT_EQ(rows.size(), 1u);
        const Tuning &t = rows[0].tuning;
        ASSERT_TRUE(t.gains);
        EXPECT_NEAR(t.gains->kp, 1.0, 1e-12);
        EXPECT_NEAR(t.gains->ti, 5.0, 1e-12);
        EXPECT_EQ(t.has(TuningNote::PerUnitStep), c.perUnitStep);
        // The margins of K = 1, T = 5, theta = 2.5 under Kp = 1, Ti = 5 (the PI cancels the lag:
        // L = e^(-2.5 s) / (5 s), wc = 0.2, PM = 90 - 0.5 rad = 61.35 degrees).
        ASSERT_TRUE(rows[0].margins);
        EXPECT_TRUE(rows[0].margins->stable);
        EXPECT_NEAR(degrees(*rows[0].margins->phaseMargin), 90.0 - degrees(0.5), 1e-6);
    }
}

// Not from rest: the controller starts at the set-point in force (100) and the loop's set-point is
// the measured final value (150); the plant's K = 1 per count needs 50 more counts of input.
TEST(TuningEdges, PredictionFromTheMeasuredSetPoints)
{
    EvaluationOptions options;
    options.initialInput = 100.0;
    options.finalValue = 150.0;
    const auto rows = evaluateTunings(identified(at(firstOrder(50.0, 5.0, 2.0), 100.0), 50.0), 50.0, Simc, Pi, options);
    ASSERT_TRUE(rows[0].prediction);
    const LoopPrediction &p = *rows[0].prediction;
    EXPECT_DOUBLE_EQ(p.setpoint, 150.0);
    EXPECT_DOUBLE_EQ(p.initialInput, 100.0);
    EXPECT_DOUBLE_EQ(p.load, 5.0); // a tenth of the input's step
    ASSERT_GT(p.loadStart, 0u);
    EXPECT_NEAR(p.output[p.loadStart - 1], 150.0, 0.05 * 1.0);
    EXPECT_NEAR(p.controllerOutput[p.loadStart - 1], 150.0, 0.05);
    EXPECT_FALSE(p.saturated);
    EXPECT_TRUE(rows[0].iae().has_value());

    // A final value past the byte's range is held to it.
    options.finalValue = 300.0;
    const auto held = evaluateTunings(identified(at(firstOrder(50.0, 5.0, 2.0), 100.0), 50.0), 50.0, Simc, Pi, options);
    ASSERT_TRUE(held[0].prediction);
    EXPECT_DOUBLE_EQ(held[0].prediction->setpoint, 255.0);
}

// Periods: below prediction::MinPeriod no prediction, with a note; at it, a bounded one that
// settles; far above theta, theta = L + h/2 (h = 20, L = 0.5: 10.5; Kc = 5 / 21).
TEST(TuningEdges, ControllerPeriodsFarBelowAndAboveTheDeadTime)
{
    const CurveIdentification id = identified(at(firstOrder(150.0, 5.0, 2.0), 0.0), 150.0);
    EvaluationOptions options;
    options.tuning.period = 1e-4;
    auto rows = evaluateTunings(id, 150.0, Simc, Pi, options);
    EXPECT_FALSE(rows[0].prediction);
    EXPECT_TRUE(rows[0].has(EvaluationNote::PeriodTooShort));
    EXPECT_TRUE(rows[0].margins);

    options.tuning.period = prediction::MinPeriod;
    rows = evaluateTunings(id, 150.0, Simc, Pi, options);
    ASSERT_TRUE(rows[0].prediction);
    EXPECT_TRUE(rows[0].prediction->notes.empty());
    EXPECT_LE(rows[0].prediction->output.size(), 2 * prediction::MaxPeriods);
    EXPECT_TRUE(rows[0].settlingTime().has_value());

    options.tuning.period = 20.0;
    rows = evaluateTunings(identified(at(firstOrder(150.0, 5.0, 0.5), 0.0), 150.0), 150.0, Simc, Pi, options);
    ASSERT_TRUE(rows[0].tuning.gains);
    EXPECT_DOUBLE_EQ(rows[0].tuning.deadTime, 10.5);
    EXPECT_NEAR(rows[0].tuning.gains->kp, 5.0 / 21.0, 1e-12);
    EXPECT_NEAR(rows[0].tuning.gains->ti, 5.0, 1e-12);
}

// A continuous controller on a model without dead time: theta = 0.05, a finite gain, and margins
// whose Ms is at least 1 (it was 0.0002 where the gain ran to 10^12).
TEST(TuningEdges, NoDeadTimeUnderAContinuousController)
{
    EvaluationOptions options;
    options.tuning.period = 0.0;
    const auto rows = evaluateTunings(identified(at(firstOrder(150.0, 5.0, 0.0), 0.0), 150.0), 150.0, AllTuningRules,
                                      Pi, options);
    for (const TuningEvaluation &row : rows) {
        SCOPED_TRACE("rule " + std::to_string(static_cast<int>(row.tuning.rule)));
        if (row.tuning.rule == TuningRule::Robust) {
            // A lag alone never reaches -180 degrees: no largest ki, and no astronomic gain either.
            EXPECT_FALSE(row.tuning.gains);
            EXPECT_TRUE(row.tuning.has(TuningNote::NoPhaseCrossover));
            continue;
        }
        ASSERT_TRUE(row.tuning.gains);
        EXPECT_TRUE(row.tuning.has(TuningNote::ShortDeadTime));
        EXPECT_LT(row.tuning.gains->kp, 1e3);
        ASSERT_TRUE(row.margins);
        EXPECT_GE(row.margins->maxSensitivity, 1.0);
        EXPECT_FALSE(row.prediction); // h = 0 is no period to run
    }
}

// IMC PI with lambda = 0.05 on K = 1, T = 5, theta = 2.5: Kp = (2T + theta) / (2 lambda) = 125,
// Ti = 6.25, far past the edge. The independent sweep: GM 0.026459, the phase margin -3490.85
// degrees unwrapped, 109.147 degrees within (-180, 180].
TEST(TuningEdges, UnstableRowShowsNoFigures)
{
    EvaluationOptions options;
    options.tuning.closedLoopTime = 0.05;
    const std::array imc{TuningRule::Imc};
    const auto rows = evaluateTunings(identified(at(firstOrder(150.0, 5.0, 2.0), 0.0), 150.0), 150.0, imc, Pi, options);
    const TuningEvaluation &row = rows[0];
    ASSERT_TRUE(row.tuning.gains);
    EXPECT_NEAR(row.tuning.gains->kp, 125.0, 1e-9);
    ASSERT_TRUE(row.margins);
    EXPECT_FALSE(row.margins->stable);
    EXPECT_NEAR(*row.margins->gainMargin, 0.0264595, 1e-6);
    EXPECT_NEAR(degrees(*row.margins->phaseMargin), 109.1467, 1e-3);
    EXPECT_TRUE(row.unstable());
    EXPECT_FALSE(row.has(EvaluationNote::PoorRobustness));
    EXPECT_FALSE(row.maxSensitivity());
    EXPECT_FALSE(row.delayMargin());
    EXPECT_FALSE(row.overshoot());
    EXPECT_FALSE(row.settlingTime());
    EXPECT_FALSE(row.iae());
}

// A loop that runs away without limits is stopped and named; one cut short by the bound says so,
// with no load phase after it; one that needs more than 255 counts of input is saturated.
TEST(TuningEdges, RunawayUnsettledAndSaturatedPredictions)
{
    const ProcessModel m = firstOrder(1.0, 5.0, 2.0);
    LoopSetup setup;
    setup.setpointStep = 100.0;
    setup.initialInput = 0.0;
    setup.outputMin = -std::numeric_limits<double>::infinity();
    setup.outputMax = std::numeric_limits<double>::infinity();
    const auto runaway = predictLoop(m, {125.0, 6.25, 0.0}, 1.0, setup);
    ASSERT_TRUE(runaway);
    EXPECT_TRUE(runaway->has(PredictionNote::Unstable));
    EXPECT_LT(runaway->output.size(), 1000u);

    setup.maxTime = 5.0;
    const auto cut = predictLoop(m, {1.0, 5.0, 0.0}, 0.5, setup);
    ASSERT_TRUE(cut);
    EXPECT_TRUE(cut->has(PredictionNote::Unsettled));
    EXPECT_EQ(cut->output.size(), 10u);
    EXPECT_EQ(cut->loadStart, cut->output.size());
    EXPECT_DOUBLE_EQ(cut->horizon, 5.0);
    TuningEvaluation row;
    row.prediction = cut;
    EXPECT_FALSE(row.settlingTime());

    // K = 0.5 per count can reach 127.5 counts at most: the set-point 200 is out of reach.
    LoopSetup held;
    held.setpointStep = 200.0;
    held.initialInput = 0.0;
    const auto saturated = predictLoop(firstOrder(0.5, 5.0, 2.0), {1.0, 5.0, 0.0}, 1.0, held);
    ASSERT_TRUE(saturated);
    EXPECT_TRUE(saturated->saturated);
    EXPECT_TRUE(saturated->has(PredictionNote::Unsettled));
    EXPECT_DOUBLE_EQ(*std::max_element(saturated->controllerOutput.begin(), saturated->controllerOutput.end()), 255.0);
}

// An integrating plant k e^(-L s) / s, k = 0.5 per count and sample, L = 2, h = 1: SIMC's rule with
// theta = 2.5 = tauC, Kc = 1 / (k (tauC + theta)) = 0.4, tauI = 4 (tauC + theta) = 20; every other
// rule none. The independent sweep of 0.4 (1 + 1/(20 s)) 0.5 e^(-2.5 s) / s: GM 2.9634,
// PM 46.864 degrees, Ms 1.7035.
TEST(TuningEdges, IntegratingPlant)
{
    ProcessModel ramp;
    ramp.kind = ProcessModel::Kind::Integrating;
    ramp.gain = 50.0; // counts per sample for a step of 100 counts
    ramp.deadTime = 2.0;
    CurveIdentification id;
    id.model = ramp;
    id[IdentificationMethod::Smith].gain = 80.0;
    // Resting at an input of 128, so that the controller can push both ways.
    EvaluationOptions options;
    options.initialInput = 128.0;
    const auto rows = evaluateTunings(id, 100.0, AllTuningRules, std::array{ControllerType::PI, ControllerType::PID},
                                      options);
    for (const TuningEvaluation &row : rows) {
        SCOPED_TRACE("rule " + std::to_string(static_cast<int>(row.tuning.rule))
                     + (row.tuning.controller == ControllerType::PI ? " PI" : " PID"));
        if (row.tuning.rule == TuningRule::Robust) {
            // The target-Ms design takes the integrating model as it is, and holds its target.
            ASSERT_TRUE(row.maxSensitivity());
            EXPECT_LE(*row.maxSensitivity(), robust::DefaultMaxSensitivity + 2e-3);
            continue;
        }
        if (row.tuning.rule != TuningRule::Simc || row.tuning.controller != ControllerType::PI) {
            EXPECT_FALSE(row.tuning.gains);
            EXPECT_TRUE(row.tuning.has(TuningNote::NotForIntegrating));
            continue;
        }
        ASSERT_TRUE(row.tuning.gains);
        EXPECT_NEAR(row.tuning.gains->kp, 0.4, 1e-12);
        EXPECT_NEAR(row.tuning.gains->ti, 20.0, 1e-12);
        ASSERT_TRUE(row.margins);
        EXPECT_TRUE(row.margins->stable);
        EXPECT_NEAR(*row.margins->gainMargin, 2.9634, 1e-3);
        EXPECT_NEAR(degrees(*row.margins->phaseMargin), 46.864, 1e-2);
        EXPECT_NEAR(row.margins->maxSensitivity, 1.7035, 1e-3);
        ASSERT_TRUE(row.prediction);
        const LoopPrediction &p = *row.prediction;
        EXPECT_TRUE(p.notes.empty());
        // At rest on the set-point the integrator needs its input back where it started.
        EXPECT_NEAR(p.output[p.loadStart - 1], p.setpoint, 0.1);
        EXPECT_NEAR(p.controllerOutput[p.loadStart - 1], p.initialInput, 0.05);
    }
}

// tauC relative to each rule's own theta: a smoother slider position never makes a rule rougher.
// Ms of K = 1, T = 5, theta = 2.5 at tauC = 0.5, 1, 2, 4 theta from the independent sweep:
// SIMC and lambda PI 1.9172, 1.5905, 1.3486, 1.1942; IMC PI unstable at 0.5 theta, then 4.6161,
// 1.7277, 1.2851.
TEST(TuningEdges, SmootherClosedLoopTimeIsSmootherForEveryRule)
{
    const CurveIdentification id = identified(at(firstOrder(150.0, 5.0, 2.0), 0.0), 150.0);
    struct Case {
        TuningRule rule;
        std::array<double, 4> ms; // 0: unstable
    };
    const std::vector<Case> cases{
        {TuningRule::Simc, {1.9172, 1.5905, 1.3486, 1.1942}},
        {TuningRule::Lambda, {1.9172, 1.5905, 1.3486, 1.1942}},
        {TuningRule::Imc, {0.0, 4.6161, 1.7277, 1.2851}},
    };
    const std::array ratios{0.5, 1.0, 2.0, 4.0};
    for (const Case &c : cases) {
        SCOPED_TRACE("rule " + std::to_string(static_cast<int>(c.rule)));
        for (std::size_t i = 0; i < ratios.size(); ++i) {
            EvaluationOptions options;
            options.tuning.closedLoopRatio = ratios[i];
            const std::array rule{c.rule};
            const auto rows = evaluateTunings(id, 150.0, rule, Pi, options);
            if (c.ms[i] == 0.0) {
                EXPECT_TRUE(rows[0].unstable());
                continue;
            }
            ASSERT_TRUE(rows[0].maxSensitivity()) << ratios[i];
            EXPECT_NEAR(*rows[0].maxSensitivity(), c.ms[i], 2e-4) << ratios[i];
        }
    }
    // An invalid tauC blanks only the rules that take it.
    EvaluationOptions options;
    options.tuning.closedLoopTime = -1.0;
    for (const TuningEvaluation &row : evaluateTunings(id, 150.0, AllTuningRules, Pi, options)) {
        const TuningRule r = row.tuning.rule;
        const bool takesTauC = r == TuningRule::Simc || r == TuningRule::Lambda || r == TuningRule::Imc;
        EXPECT_EQ(row.tuning.gains.has_value(), !takesTauC) << "rule " + std::to_string(static_cast<int>(r));
        EXPECT_EQ(row.tuning.has(TuningNote::BadClosedLoopTime), takesTauC)
            << "rule " + std::to_string(static_cast<int>(r));
    }
}

// Poor robustness: the SIMC PI at tauC = 0.5 theta has Ms 1.92 (fine); Ms > 2 or PM < 30 degrees
// is noted, as for the IMC PI at tauC = theta (Ms 4.62).
TEST(TuningEdges, PoorRobustnessIsNoted)
{
    const CurveIdentification id = identified(at(firstOrder(150.0, 5.0, 2.0), 0.0), 150.0);
    EvaluationOptions options;
    options.tuning.closedLoopRatio = 0.5;
    EXPECT_FALSE(evaluateTunings(id, 150.0, Simc, Pi, options)[0].has(EvaluationNote::PoorRobustness));
    options.tuning.closedLoopRatio = 1.0;
    const std::array imc{TuningRule::Imc};
    const TuningEvaluation row = evaluateTunings(id, 150.0, imc, Pi, options)[0];
    EXPECT_TRUE(row.has(EvaluationNote::PoorRobustness));
    EXPECT_FALSE(row.unstable());
}

// The values a limit reads: none of an unstable first row (so `A.Ms<=3` cannot pass it), all of
// a stable one.
TEST(TuningEdges, LimitsFindNothingOnAnUnstableRow)
{
    const Measurement measured =
        simulatorMeasurement(100, 150, Measurement::Trigger{Setpoints{100, 150}, std::chrono::system_clock::now()});
    TuningRequest request{{TuningRule::Imc}, {ControllerType::PI}, {Motor::A, Motor::B}, {}};
    request.options.closedLoopTime = 0.05; // IMC PI at lambda = 0.05 samples: far past the edge
    const MeasuredValues values(measured, std::nullopt, request);
    ASSERT_TRUE(values.tunings(Motor::A));
    ASSERT_TRUE(values.tunings(Motor::A)->front().unstable());
    for (Quantity q :
         {Quantity::Kp, Quantity::Ti, Quantity::MaxSensitivity, Quantity::GainMargin, Quantity::PhaseMargin})
        EXPECT_FALSE(values.value(Motor::A, q)) << quantityInfo(q).name;

    request.options.closedLoopTime.reset();
    request.rules = {TuningRule::Simc};
    const MeasuredValues stable(measured, std::nullopt, request);
    ASSERT_FALSE(stable.tunings(Motor::B)->front().unstable());
    EXPECT_TRUE(stable.value(Motor::B, Quantity::Kp));
    EXPECT_TRUE(stable.value(Motor::B, Quantity::MaxSensitivity));
}

} // namespace
