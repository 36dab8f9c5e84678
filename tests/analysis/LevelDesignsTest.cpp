// Each level's own SIMC PI held against every level's model: the cross table's Ms and stability,
// against an independent computation (robust_reference.py's stable() and |S| on 20,000 frequencies,
// python3 with cmath), and the joint design within the target on each.
#include "analysis/LevelDesigns.h"

#include <gtest/gtest.h>

#include <array>

namespace {

ProcessModel levelModel(double gain, double timeConstant, double deadTime)
{
    ProcessModel model;
    model.gain = gain;
    model.timeConstant = timeConstant;
    model.deadTime = deadTime;
    return model;
}

TEST(LevelDesigns, OwnSimcOnEveryLevelAgainstTheIndependentMs)
{
    const std::array models{levelModel(0.5, 1.0, 0.2), levelModel(1.0, 1.0, 0.3), levelModel(2.0, 1.0, 0.6)};
    std::array<TuningModels, 3> fits;
    for (std::size_t i = 0; i < models.size(); ++i)
        fits[i].firstOrder = models[i];
    // A continuous controller (h = 0): theta = L. SIMC's PI with tauC = theta: Kp = T / (2 K L),
    // Ti = min(T, 8 L). Ms of row i's gains on model j; 0 where the loop is unstable.
    constexpr double Expected[3][3] = {{1.5905, 26.1778, 0.0}, {1.1595, 1.5905, 0.0}, {1.0390, 1.1179, 1.5905}};
    const LevelDesigns designs = levelDesigns(ControllerType::PI, models, fits, 0.0, RobustTarget{1.4, std::nullopt});
    ASSERT_EQ(designs.own.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(designs.own[i].gains);
        ASSERT_EQ(designs.own[i].loops.size(), 3u);
        for (std::size_t j = 0; j < 3; ++j) {
            SCOPED_TRACE(testing::Message() << "own " << i << " on " << j);
            const CrossLoop &loop = designs.own[i].loops[j];
            EXPECT_EQ(loop.stable, Expected[i][j] > 0.0);
            if (loop.stable) {
                EXPECT_NEAR(loop.maxSensitivity, Expected[i][j], 2e-3 * Expected[i][j]);
            }
        }
    }
    ASSERT_TRUE(designs.joint.gains);
    ASSERT_EQ(designs.joint.checks.size(), 3u);
    for (const RobustCheck &check : designs.joint.checks)
        EXPECT_LE(check.margins.maxSensitivity, 1.4 * (1.0 + robust::Tolerance));
}

// One level's step as the tuning rows take it: the identification's model in counts, the step of
// its input, and the measured scenario (the output's last value, the input at rest before).
LevelStep levelStep(const ProcessModel &countsModel, double inputStep, double finalValue, double initialInput)
{
    LevelStep step;
    step.identification.model = countsModel;
    step.inputStep = inputStep;
    step.options.finalValue = finalValue;
    step.options.initialInput = initialInput;
    return step;
}

// The README's ringing motor A (motor-sim at set-point 100, identified: K 99,985 counts, zeta 0,3003,
// wn 0,25003 rad/sample, L 0,0066, y0 0,044) under the robust PID (Ms <= 1.4, h = 1 sample). A PID
// of the largest ki overshoots the set-point by far more than its Ms suggests: the derivative acts
// on the measurement only, so the set-point sees kp + ki/s against a plant that rings.
TEST(LevelDesigns, TheRobustPidOnTheRingingCurvePredictsWhatAnIndependentSimulationGives)
{
    ProcessModel counts;
    counts.kind = ProcessModel::Kind::SecondOrder;
    counts.initialValue = 0.04442441669705488;
    counts.gain = 99.98481299644872;
    counts.damping = 0.3003421671703905;
    counts.naturalFrequency = 0.2500332641935552;
    counts.deadTime = 0.006579752588437595;
    ProcessModel perCount = counts;
    perCount.gain /= 100.0;
    perCount.initialValue = 0.0;
    TuningModels fits;
    fits.secondOrder = perCount;
    const std::array steps{levelStep(counts, 100.0, 100.0, 0.0)};
    const LevelDesigns designs = levelDesigns(ControllerType::PID, std::span(&perCount, 1), std::span(&fits, 1), 1.0,
                                              RobustTarget{1.4, std::nullopt}, steps);
    ASSERT_TRUE(designs.joint.meetsTarget());
    // robust_reference.py pid 1.4 1.15,1.3 5.3,5.7 'so 0.9998481299644872 0.3003421671703905
    // 0.2500332641935552 0.506579752588437595' (theta = L + h/2): kp 1.2265, kd 5.5019, ki 0.582054.
    EXPECT_NEAR(designs.joint.integralGain, 0.582054, 0.01 * 0.582054);
    ASSERT_EQ(designs.predicted.size(), 1u);
    EXPECT_EQ(designs.predicted[0].tuning.rule, TuningRule::Robust);
    EXPECT_TRUE(designs.predicted[0].notes.empty());
    ASSERT_TRUE(designs.predicted[0].overshoot());
    // ki lies on a flat ridge in kp and kd, so the figures are checked on gains of that ridge as
    // given (the program's design of the time), and the design's overshoot against them loosely.
    EXPECT_NEAR(*designs.predicted[0].overshoot(), 56.5, 1.0);

    RobustDesign design;
    design.controller = ControllerType::PID;
    design.gains = PidGains{1.2175011633903141, 2.091595503768751, 4.519385412132913};
    const std::vector<TuningEvaluation> rows = levelPredictions(design, steps, 1.0);
    ASSERT_EQ(rows.size(), 1u);
    const TuningEvaluation &row = rows[0];
    // tests/analysis/robust_reference.py step 1.2175011633903141 2.091595503768751 4.519385412132913 1
    // 0.04442441669705488 0 99.95557558330295 'so 0.9998481299644872 0.3003421671703905
    // 0.2500332641935552 0.006579752588437595': the firmware's loop, the plant by RK4 at h/200.
    EXPECT_NEAR(row.overshoot().value_or(-1.0), 56.517, 0.1);
    EXPECT_NEAR(row.settlingTime().value_or(-1.0), 52.379, 0.05);
    EXPECT_NEAR(row.iae().value_or(-1.0), 1082.8, 1.5);
    ASSERT_TRUE(row.maxSensitivity());
    EXPECT_NEAR(*row.maxSensitivity(), 1.4, 1.4e-3);
}

// What a level's row shows where a figure has no value, and a falling step against the same
// independent simulation. Plant e^(-2s) / (10 s + 1) per set-point count, h = 1.
TEST(LevelDesigns, ALevelsPredictedStepAtItsEdges)
{
    ProcessModel perCount = levelModel(1.0, 10.0, 2.0);
    struct Case {
        const char *name;
        PidGains gains;
        double from, to; // the level's set-points; the output rests at `from`
        bool unstable, unsettled;
        std::optional<double> overshoot, settling, iae;
    };
    const Case cases[] = {
        // robust_reference.py step 3.5 8 0 1 100 100 -20 'fo 1 10 2'
        {"falling step", {3.5, 8.0, 0.0}, 100.0, 80.0, false, false, 43.831, 24.082, 133.08},
        // kp 10 is above the ultimate gain of about 8.5 (the phase -180 deg near 0.845 rad/sample,
        // |G| 0.118 there) without the PI's lag and the hold's.
        {"unstable", {10.0, 10.0, 0.0}, 50.0, 150.0, true, false, std::nullopt, std::nullopt, std::nullopt},
        // The integral's time constant Ti (1 + K kp) / (K kp) = 9,000 samples: past the 4,000 the
        // prediction runs; it has shape but no settling and no IAE.
        {"unsettled", {0.5, 3000.0, 0.0}, 50.0, 150.0, false, true, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RobustDesign design;
        design.gains = c.gains;
        ProcessModel counts = perCount;
        counts.gain *= c.to - c.from;
        counts.initialValue = c.from;
        const std::array steps{levelStep(counts, c.to - c.from, c.to, c.from)};
        const std::vector<TuningEvaluation> rows = levelPredictions(design, steps, 1.0);
        ASSERT_EQ(rows.size(), 1u);
        const TuningEvaluation &row = rows[0];
        EXPECT_EQ(row.unstable(), c.unstable);
        ASSERT_TRUE(row.prediction);
        // An unstable loop held by the output's limits rings on: unsettled or not, it shows nothing.
        if (!c.unstable) {
            EXPECT_EQ(row.prediction->has(PredictionNote::Unsettled), c.unsettled);
        }
        EXPECT_EQ(row.overshoot().has_value(), c.overshoot.has_value() || c.unsettled);
        if (c.overshoot) {
            EXPECT_NEAR(*row.overshoot(), *c.overshoot, 0.05);
            EXPECT_NEAR(*row.settlingTime(), *c.settling, 0.02);
            EXPECT_NEAR(*row.iae(), *c.iae, 0.1);
        } else {
            EXPECT_FALSE(row.settlingTime());
            EXPECT_FALSE(row.iae());
        }
        if (c.unstable) {
            EXPECT_FALSE(row.maxSensitivity());
        }
    }
}

TEST(LevelDesigns, NoGainsNoPredictionAndNoModelNoFigures)
{
    const std::array steps{levelStep(levelModel(100.0, 10.0, 2.0), 100.0, 100.0, 0.0)};
    EXPECT_TRUE(levelPredictions(RobustDesign{}, steps, 1.0).empty());
    RobustDesign design;
    design.gains = PidGains{1.0, 10.0, 0.0};
    LevelStep unknown;
    unknown.inputStep = 100.0;
    const std::vector<TuningEvaluation> rows = levelPredictions(design, std::span(&unknown, 1), 1.0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0].prediction);
    EXPECT_FALSE(rows[0].margins);
    EXPECT_FALSE(rows[0].overshoot());
    EXPECT_FALSE(rows[0].unstable());
}

TEST(LevelDesigns, ALoopOfTheOtherSignIsNoStableLoop)
{
    const CrossLoop loop = crossLoop(levelModel(-1.0, 1.0, 0.3), PidGains{1.0, 1.0, 0.0}, 0.0);
    EXPECT_FALSE(loop.stable);
}

} // namespace
