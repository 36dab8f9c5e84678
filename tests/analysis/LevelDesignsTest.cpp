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

TEST(LevelDesigns, ALoopOfTheOtherSignIsNoStableLoop)
{
    const CrossLoop loop = crossLoop(levelModel(-1.0, 1.0, 0.3), PidGains{1.0, 1.0, 0.0}, 0.0);
    EXPECT_FALSE(loop.stable);
}

} // namespace
