#include "analysis/TuningEvaluation.h"
#include "SimulatorMeasurement.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <tuple>

namespace {

bool finite(std::optional<double> v)
{
    return v && std::isfinite(*v);
}

constexpr std::array<ControllerType, 2> Both{ControllerType::PI, ControllerType::PID};

// motor-sim's motors from rest to set-point 150 (10 ms a sample), identified and tuned: every rule
// that gives settings gives finite ones, and so are its margins and its predicted loop.
TEST(TuningSimulator, BothMotorsEveryRowFinite)
{
    const MeasurementIdentification id = identifyMeasurement(simulatorMeasurement(150, 150));
    for (const auto &[name, curve] : {std::pair{"A", &id.a}, std::pair{"B", &id.b}}) {
        ASSERT_TRUE(curve->model) << name;
        const std::vector<TuningEvaluation> rows = evaluateTunings(*curve, 150.0, AllTuningRules, Both);
        ASSERT_EQ(rows.size(), 2 * TuningRuleCount);
        for (const TuningEvaluation &row : rows) {
            SCOPED_TRACE(std::string(name) + " rule " + std::to_string(static_cast<int>(row.tuning.rule))
                         + (row.tuning.controller == ControllerType::PI ? " PI" : " PID"));
            // Both models were fitted, so every rule applies; A and B come from rest with no dead time,
            // so theta is the hold's half period and the reaction-curve rules are outside their range.
            ASSERT_TRUE(row.tuning.gains);
            const PidGains &g = *row.tuning.gains;
            EXPECT_TRUE(std::isfinite(g.kp) && g.kp > 0.0);
            EXPECT_TRUE(std::isfinite(g.ti) && g.ti > 0.0);
            EXPECT_TRUE(std::isfinite(g.td) && g.td >= 0.0);
            ASSERT_TRUE(row.discrete);
            ASSERT_TRUE(row.margins);
            EXPECT_TRUE(std::isfinite(row.margins->maxSensitivity));
            EXPECT_TRUE(finite(row.margins->phaseMargin) && finite(row.margins->crossover));
            EXPECT_TRUE(finite(row.margins->gainMargin));
            ASSERT_TRUE(row.prediction);
            const LoopPrediction &p = *row.prediction;
            EXPECT_TRUE(std::isfinite(p.iae) && std::isfinite(p.loadIae) && std::isfinite(p.totalVariation));
            for (double u : p.controllerOutput)
                ASSERT_TRUE(u >= 0.0 && u <= 255.0);
        }
    }
}

// SIMC, the default, on both motors: stable loops whose predictions settle on the set-point after
// the step and after the load. A rings (zeta = 0.3), so its first-order rows say they miss that.
TEST(TuningSimulator, SimcTunesBothMotors)
{
    const MeasurementIdentification id = identifyMeasurement(simulatorMeasurement(150, 150));
    for (const auto &[name, curve, rings] : {std::tuple{"A", &id.a, true}, std::tuple{"B", &id.b, false}}) {
        const std::array rules{TuningRule::Simc};
        for (const TuningEvaluation &row : evaluateTunings(*curve, 150.0, rules, Both)) {
            const bool pi = row.tuning.controller == ControllerType::PI;
            SCOPED_TRACE(std::string(name) + (pi ? " PI" : " PID"));
            ASSERT_TRUE(row.tuning.gains && row.margins && row.prediction);
            EXPECT_EQ(row.tuning.modelKind, pi ? ProcessModel::Kind::FirstOrder : ProcessModel::Kind::SecondOrder);
            EXPECT_EQ(row.tuning.has(TuningNote::OvershootingPlant), pi && rings);
            EXPECT_GT(*row.margins->gainMargin, 1.0);
            EXPECT_GT(*row.margins->phaseMargin, 0.0);
            const LoopPrediction &p = *row.prediction;
            EXPECT_TRUE(p.notes.empty());
            ASSERT_TRUE(p.shape);
            EXPECT_NEAR(p.setpoint, 150.0, 2.0);
            EXPECT_NEAR(p.output[p.loadStart - 1], p.setpoint, 0.002 * 150.0);
            EXPECT_NEAR(p.output.back(), p.setpoint, 0.002 * 150.0);
        }
    }
}

} // namespace
