// The robust rule as a tuning row: the target-Ms design on the identification's chosen model, per
// set-point count of the input, judged by the same margins as every other row. The references are
// tests/analysis/robust_reference.py's brute-force search on e^(-0.3s)/(s+1):
//   robust_reference.py pi 1.4 'fo 1 1 0.3'  ->  kp 0.99216, ki 1.46917
//   robust_reference.py pi 1.2 'fo 1 1 0.3'  ->  kp 0.58797, ki 0.742382
// here on K = 150 counts for a step of 100 set-point counts (1.5 per count), T = 10 and L = 3
// samples: kp divided by 1.5, ki by 1.5 and by the 10 samples a unit of time is.
#include "analysis/TuningEvaluation.h"
#include "ProcessModels.h"

#include <gtest/gtest.h>

#include <array>

namespace {

constexpr std::array<TuningRule, 1> Robust{TuningRule::Robust};

CurveIdentification identified(ProcessModel model)
{
    CurveIdentification id;
    id.firstOrder = model;
    id.model = model;
    id[IdentificationMethod::Smith].gain = model.gain;
    return id;
}

TEST(RobustRule, HasTheLargestIntegralGainWithinTheMsTarget)
{
    struct Case {
        double target;
        double kp, ki; // per set-point count, per sample
    };
    const Case cases[] = {
        {1.4, 0.99216 / 1.5, 1.46917 / 15.0},
        {1.2, 0.58797 / 1.5, 0.742382 / 15.0},
    };
    const CurveIdentification id = identified(firstOrder(150.0, 10.0, 3.0));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target);
        EvaluationOptions options;
        options.tuning.period = 0.0; // continuous, as the reference
        options.tuning.maxSensitivity = c.target;
        const TuningEvaluation row = evaluateTunings(id, 100.0, Robust, std::array{ControllerType::PI}, options)[0];
        ASSERT_TRUE(row.tuning.gains);
        const PidGains &g = *row.tuning.gains;
        EXPECT_NEAR(g.kp / g.ti, c.ki, 0.01 * c.ki);
        EXPECT_NEAR(g.kp, c.kp, 0.02 * c.kp);
        EXPECT_EQ(g.td, 0.0);
        EXPECT_EQ(row.tuning.modelKind, ProcessModel::Kind::FirstOrder);
        // The margins' own Ms, on the same plant, holds the target, and reaches it: a looser
        // controller would have a smaller ki.
        ASSERT_TRUE(row.maxSensitivity());
        EXPECT_LE(*row.maxSensitivity(), c.target + 2e-3);
        EXPECT_GE(*row.maxSensitivity(), c.target - 1e-2);
        EXPECT_FALSE(row.unstable());
        EXPECT_FALSE(row.has(EvaluationNote::PoorRobustness));
        EXPECT_TRUE(row.tuning.notes.empty());
    }
}

// Its design's notes are the row's: a target outside 1.2 to 2.0 is designed all the same, one not
// above 1 is none; a plant that never reaches -180 degrees (no dead time, no hold) has no largest ki.
TEST(RobustRule, SaysWhyWhereItsTargetOrPlantIsOutsideTheDesign)
{
    struct Case {
        const char *name;
        ProcessModel model;
        double period;
        double target;
        TuningNote note;
        bool gains;
    };
    const Case cases[] = {
        {"target above 2.0", firstOrder(150.0, 10.0, 3.0), 1.0, 2.5, TuningNote::OutsideRange, true},
        {"target below 1.2", firstOrder(150.0, 10.0, 3.0), 1.0, 1.1, TuningNote::OutsideRange, true},
        {"target not above 1", firstOrder(150.0, 10.0, 3.0), 1.0, 1.0, TuningNote::BadTarget, false},
        {"no dead time, continuous", firstOrder(150.0, 10.0, 0.0), 0.0, 1.4, TuningNote::NoPhaseCrossover, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EvaluationOptions options;
        options.tuning.period = c.period;
        options.tuning.maxSensitivity = c.target;
        const TuningEvaluation row = evaluateTunings(identified(c.model), 100.0, Robust, std::array{ControllerType::PI},
                                                     options)[0];
        EXPECT_TRUE(row.tuning.has(c.note));
        EXPECT_EQ(row.tuning.gains.has_value(), c.gains);
    }
    EXPECT_FALSE(takesClosedLoopTime(TuningRule::Robust));
}

} // namespace
