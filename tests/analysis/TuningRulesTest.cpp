#include "analysis/TuningRules.h"
#include "ProcessModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

TuningOptions continuous()
{
    return {0.0, std::nullopt};
}

// Astrom & Hagglund's own check of AMIGO: K = T = L = 1.
TEST(TuningRules, AmigoAtUnitPlant)
{
    const TuningModels models{firstOrder(1.0, 1.0, 1.0), std::nullopt};
    const Tuning pi = tune(TuningRule::Amigo, ControllerType::PI, models, continuous());
    ASSERT_TRUE(pi.gains);
    EXPECT_NEAR(pi.gains->kp, 0.25, 1e-12);
    EXPECT_NEAR(pi.gains->ti, 1.0, 1e-12);
    EXPECT_EQ(pi.gains->td, 0.0);
    const Tuning pid = tune(TuningRule::Amigo, ControllerType::PID, models, continuous());
    ASSERT_TRUE(pid.gains);
    EXPECT_NEAR(pid.gains->kp, 0.65, 1e-12);
    EXPECT_NEAR(pid.gains->ti, 1.0909, 1e-4);
    EXPECT_NEAR(pid.gains->td, 0.3846, 1e-4);
    EXPECT_TRUE(pid.notes.empty());
}

// Skogestad 2003, the first examples: a first-order and a two-lag plant, tauC = theta.
TEST(TuningRules, SimcMatchesSkogestadsExamples)
{
    const Tuning pi = tune(TuningRule::Simc, ControllerType::PI, {firstOrder(1.0, 2.5, 1.47), std::nullopt},
                           continuous());
    ASSERT_TRUE(pi.gains && pi.series);
    EXPECT_EQ(pi.modelKind, ProcessModel::Kind::FirstOrder);
    EXPECT_NEAR(pi.series->kc, 0.85, 0.005);
    EXPECT_NEAR(pi.series->tauI, 2.5, 1e-12);
    EXPECT_NEAR(pi.gains->kp, pi.series->kc, 1e-12); // no derivative: both forms agree

    const Tuning pid = tune(TuningRule::Simc, ControllerType::PID, {std::nullopt, twoLags(1.0, 2.0, 1.2, 0.77)},
                            continuous());
    ASSERT_TRUE(pid.gains && pid.series);
    EXPECT_EQ(pid.modelKind, ProcessModel::Kind::SecondOrder);
    EXPECT_NEAR(pid.series->kc, 1.30, 0.005);
    EXPECT_NEAR(pid.series->tauI, 2.0, 1e-9);
    EXPECT_NEAR(pid.series->tauD, 1.2, 1e-9);
    // The ideal form: Kp = Kc (1 + tauD/tauI), Ti = tauI + tauD, Td = tauI tauD / (tauI + tauD).
    EXPECT_NEAR(pid.gains->kp, 2.0 / 1.54 * 1.6, 1e-9);
    EXPECT_NEAR(pid.gains->ti, 3.2, 1e-9);
    EXPECT_NEAR(pid.gains->td, 0.75, 1e-9);
}

TEST(TuningRules, SimcUnderdampedIsDirectSynthesis)
{
    ProcessModel m;
    m.kind = ProcessModel::Kind::SecondOrder;
    m.gain = 2.0;
    m.damping = 0.4;
    m.naturalFrequency = 0.5;
    m.deadTime = 0.5;
    // h = 1: theta = 1, tauC = 1.
    const Tuning t = tune(TuningRule::Simc, ControllerType::PID, {std::nullopt, m}, {1.0, std::nullopt});
    ASSERT_TRUE(t.gains);
    EXPECT_FALSE(t.series);
    EXPECT_NEAR(t.gains->kp, 0.8 / (2.0 * 0.5 * 2.0), 1e-12);
    EXPECT_NEAR(t.gains->ti, 1.6, 1e-12);
    EXPECT_NEAR(t.gains->td, 1.0 / 0.4, 1e-12);
}

// Every first-order rule at K = 1, T = 4 with L = 0.5 run at h = 1, so theta = 1 (a = r = 0.25,
// tauC = lambda = 1). The values worked out by hand from the published formulas.
TEST(TuningRules, FirstOrderRulesAtOnePlant)
{
    struct Case {
        TuningRule rule;
        ControllerType controller;
        double kp, ti, td;
        bool outsideRange;
    };
    using enum TuningRule;
    constexpr auto PI = ControllerType::PI;
    constexpr auto PID = ControllerType::PID;
    const std::vector<Case> cases{
        {Simc, PI, 2.0, 4.0, 0.0, false},
        {Lambda, PI, 2.0, 4.0, 0.0, false},
        {Lambda, PID, 3.0, 4.5, 4.0 / 9.0, false},
        {Imc, PI, 4.5, 4.5, 0.0, true}, // lambda = theta < 1.7 theta
        {Imc, PID, 3.0, 4.5, 4.0 / 9.0, false},
        {ZieglerNichols, PI, 3.6, 3.33, 0.0, false},
        {ZieglerNichols, PID, 4.8, 2.0, 0.5, false},
        {CohenCoon, PI, 3.6 + 1.0 / 12.0, 30.75 / 14.0, 0.0, false},
        {CohenCoon, PID, 16.0 / 3.0 + 0.25, 33.5 / 15.0, 4.0 / 11.5, false},
        {ChrNoOvershoot, PI, 1.4, 4.8, 0.0, false},
        {ChrNoOvershoot, PID, 2.4, 4.0, 0.5, false},
        {Chr20, PI, 2.4, 4.0, 0.0, false},
        {Chr20, PID, 3.8, 5.6, 0.47, false},
    };
    const TuningModels models{firstOrder(1.0, 4.0, 0.5), std::nullopt};
    for (const Case &c : cases) {
        SCOPED_TRACE("rule " + std::to_string(static_cast<int>(c.rule)) + (c.controller == PI ? " PI" : " PID"));
        const Tuning t = tune(c.rule, c.controller, models, {1.0, std::nullopt});
        ASSERT_TRUE(t.gains);
        EXPECT_EQ(t.modelKind, ProcessModel::Kind::FirstOrder);
        EXPECT_DOUBLE_EQ(t.deadTime, 1.0);
        EXPECT_NEAR(t.gains->kp, c.kp, 1e-9);
        EXPECT_NEAR(t.gains->ti, c.ti, 1e-9);
        EXPECT_NEAR(t.gains->td, c.td, 1e-9);
        EXPECT_EQ(t.has(TuningNote::OutsideRange), c.outsideRange);
    }
}

// The gain scales every rule as 1/K, and a negative gain turns the controller's sign.
TEST(TuningRules, GainScalesAndSigns)
{
    for (TuningRule rule : AllTuningRules) {
        if (rule == TuningRule::Robust)
            continue; // it takes the chosen model, not these fits: RobustRuleTest
        SCOPED_TRACE("rule " + std::to_string(static_cast<int>(rule)));
        const Tuning one = tune(rule, ControllerType::PID, {firstOrder(1.0, 4.0, 0.5), twoLags(1.0, 4, 1, 0.5)});
        const Tuning minus = tune(rule, ControllerType::PID, {firstOrder(-2.0, 4.0, 0.5), twoLags(-2.0, 4, 1, 0.5)});
        ASSERT_TRUE(one.gains && minus.gains);
        EXPECT_NEAR(minus.gains->kp, -0.5 * one.gains->kp, 1e-12);
        EXPECT_DOUBLE_EQ(minus.gains->ti, one.gains->ti);
    }
}

TEST(TuningRules, ReactionCurveRangeNoted)
{
    for (TuningRule rule :
         {TuningRule::ZieglerNichols, TuningRule::CohenCoon, TuningRule::ChrNoOvershoot, TuningRule::Chr20}) {
        SCOPED_TRACE("rule " + std::to_string(static_cast<int>(rule)));
        for (const auto &[T, noted] :
             std::vector<std::pair<double, bool>>{{20.0, true}, {9.0, false}, {1.1, false}, {0.9, true}}) {
            const Tuning t = tune(rule, ControllerType::PI, {firstOrder(1.0, T, 0.5), std::nullopt});
            ASSERT_TRUE(t.gains);
            EXPECT_EQ(t.has(TuningNote::OutsideRange), noted) << "T = " << T;
        }
    }
}

// The first-order rules take no account of an overshoot; SIMC's PID, from the second-order fit, does.
TEST(TuningRules, OvershootingPlantNoted)
{
    ProcessModel ringing;
    ringing.kind = ProcessModel::Kind::SecondOrder;
    ringing.gain = 1.0;
    ringing.damping = 0.3;
    ringing.naturalFrequency = 0.25;
    for (TuningRule rule : AllTuningRules) {
        if (rule == TuningRule::Robust)
            continue; // it takes the chosen model, whatever its kind: RobustRuleTest
        for (ControllerType c : {ControllerType::PI, ControllerType::PID}) {
            SCOPED_TRACE("rule " + std::to_string(static_cast<int>(rule)) + (c == ControllerType::PI ? " PI" : " PID"));
            const Tuning t = tune(rule, c, {firstOrder(1.0, 4.0, 1.0), ringing});
            EXPECT_TRUE(t.gains);
            const bool fromSecondOrder = rule == TuningRule::Simc && c == ControllerType::PID;
            EXPECT_EQ(t.has(TuningNote::OvershootingPlant), !fromSecondOrder);
            EXPECT_FALSE(
                tune(rule, c, {firstOrder(1.0, 4.0, 1.0), twoLags(1.0, 3, 1, 1)}).has(TuningNote::OvershootingPlant));
        }
    }
}

// No dead time and no period: theta is taken as tuning::MinDeadTime = 0.05 samples, with a note,
// so a continuous controller gets finite gains. Expected values from the published formulas with
// K = 1, T = 4, theta = 0.05, tauC = theta (worked in python3 once).
TEST(TuningRules, NoDeadTimeTakesTheLeastTheta)
{
    const TuningModels models{firstOrder(1.0, 4.0, 0.0), twoLags(1.0, 4.0, 1.0, 0.0)};
    struct Case {
        TuningRule rule;
        double kp, ti;
    };
    const std::vector<Case> cases{
        {TuningRule::Simc, 40.0, 0.4},                              // T / (K 2 theta), 4 (2 theta)
        {TuningRule::Amigo, 27.17453894223441, 0.5821803312067328}, // AMIGO PI
        {TuningRule::ZieglerNichols, 72.0, 0.1665},                 // 0.9 / a, 3.33 theta
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("rule " + std::to_string(static_cast<int>(c.rule)));
        const Tuning t = tune(c.rule, ControllerType::PI, models, continuous());
        ASSERT_TRUE(t.gains);
        EXPECT_NEAR(t.gains->kp, c.kp, 1e-9 * c.kp);
        EXPECT_NEAR(t.gains->ti, c.ti, 1e-12);
        EXPECT_DOUBLE_EQ(t.deadTime, tuning::MinDeadTime);
        EXPECT_TRUE(t.has(TuningNote::ShortDeadTime));
    }
    // With a period the hold's half period is theta, and no least value is added to it.
    const Tuning held = tune(TuningRule::Simc, ControllerType::PI, models, {0.02, std::nullopt});
    EXPECT_DOUBLE_EQ(held.deadTime, 0.01);
    EXPECT_TRUE(held.has(TuningNote::ShortDeadTime));
    // The IMC PI divides by lambda alone: lambda = 0 still gives nothing, with its note.
    const Tuning imc = tune(TuningRule::Imc, ControllerType::PI, models, {1.0, 0.0});
    EXPECT_FALSE(imc.gains);
    EXPECT_TRUE(imc.has(TuningNote::NoDeadTime));
}

TEST(TuningRules, MissingOrUnusableModelIsNoted)
{
    EXPECT_TRUE(tune(TuningRule::Amigo, ControllerType::PI, {}).has(TuningNote::NoModel));
    // SIMC's PID takes the second-order fit only.
    EXPECT_TRUE(
        tune(TuningRule::Simc, ControllerType::PID, {firstOrder(1, 4, 1), std::nullopt}).has(TuningNote::NoModel));
    EXPECT_TRUE(
        tune(TuningRule::Simc, ControllerType::PI, {firstOrder(0, 4, 1), std::nullopt}).has(TuningNote::NoGain));
    EXPECT_TRUE(tune(TuningRule::Simc, ControllerType::PI, {firstOrder(1, 4, 1), std::nullopt}, {1.0, -1.0})
                    .has(TuningNote::BadClosedLoopTime));
}

TEST(TuningRules, DiscreteCoefficients)
{
    const std::optional<DiscretePid> d = discretePid({2.0, 4.0, 0.5}, 1.0);
    ASSERT_TRUE(d);
    EXPECT_DOUBLE_EQ(d->kp, 2.0);
    EXPECT_DOUBLE_EQ(d->ki, 0.5);
    EXPECT_DOUBLE_EQ(d->kd, 1.0);
    EXPECT_DOUBLE_EQ(d->kiH, 0.5);
    EXPECT_DOUBLE_EQ(d->ad, 0.5 / 10.5);
    EXPECT_DOUBLE_EQ(d->bd, 10.0 / 10.5);
    const std::optional<DiscretePid> pi = discretePid({2.0, 4.0, 0.0}, 0.25);
    ASSERT_TRUE(pi);
    EXPECT_DOUBLE_EQ(pi->kiH, 0.125);
    EXPECT_EQ(pi->ad, 0.0);
    EXPECT_EQ(pi->bd, 0.0);
    EXPECT_FALSE(discretePid({2.0, 4.0, 0.0}, 0.0));
    EXPECT_FALSE(discretePid({2.0, 0.0, 0.0}, 1.0));
}

} // namespace
