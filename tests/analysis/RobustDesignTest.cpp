#include "analysis/RobustDesign.h"
#include "ProcessModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// K e^(-L s) / (T s + 1)^n as the design takes it.
PlantResponse lags(double K, double T, int n, double L)
{
    PlantResponse p;
    p.gain = K;
    p.deadTime = L;
    p.lags.assign(static_cast<std::size_t>(n), T);
    return p;
}

struct Reference {
    std::string name;
    std::vector<PlantResponse> plants;
    double ms;
    double kp, ki; // brute force
};

// Brute force (tests/analysis/robust_reference.py pi, python3 with cmath, run once): for each kp the largest ki reached
// from ki = 0 with |1 + C G| >= 1/Ms at 20,000 frequencies from 1e-3 to 1e2 (exact in ki, the constraint being a
// quadratic in it), kp by a scan and golden section. The first three agree with the references the tuning was asked to
// meet (1/(s+1)^4: kp 0.4344, ki 0.1920 and kp 0.7836, ki 0.3781; e^(-0.3s)/(s+1): kp 0.993, ki 1.469). ki is sharp at
// the optimum, kp much less so.
TEST(RobustDesign, PiMatchesBruteForce)
{
    const std::vector<Reference> cases{
        {"four lags, Ms 1.4", {lags(1.0, 1.0, 4, 0.0)}, 1.4, 0.4327, 0.19197},
        {"four lags, Ms 2.0", {lags(1.0, 1.0, 4, 0.0)}, 2.0, 0.7746, 0.37788},
        {"first order, L 0.3", {lags(1.0, 1.0, 1, 0.3)}, 1.4, 0.9922, 1.46917},
        // Four first orders, dead times 0.2 to 0.6 and gains 0.5 to 2: one alone, (1, 1, 0.6), would
        // allow kp 0.5363, ki 0.64220.
        {"four first orders jointly",
         {lags(2.0, 0.5, 1, 0.2), lags(1.0, 1.0, 1, 0.6), lags(0.5, 2.0, 1, 0.4), lags(1.5, 1.0, 1, 0.3)},
         1.4,
         0.5336,
         0.64218},
    };
    for (const Reference &c : cases) {
        SCOPED_TRACE(c.name);
        const RobustDesign d = designRobust(ControllerType::PI, c.plants, {c.ms, std::nullopt});
        ASSERT_TRUE(d.gains);
        EXPECT_NEAR(d.integralGain, c.ki, 0.001 * c.ki);
        EXPECT_NEAR(d.gains->kp, c.kp, 0.015 * c.kp);
        EXPECT_NEAR(d.gains->kp / d.gains->ti, d.integralGain, 1e-12);
        EXPECT_EQ(d.gains->td, 0.0);
        ASSERT_EQ(d.checks.size(), c.plants.size());
        double worst = 0.0;
        for (const RobustCheck &k : d.checks)
            worst = std::max(worst, k.margins.maxSensitivity);
        // The optimum lies on the constraint.
        EXPECT_NEAR(worst, c.ms, 1e-3 * c.ms);
        EXPECT_TRUE(d.meetsTarget());
        EXPECT_TRUE(d.notes.empty());
    }
}

// The PID's best ki lies on a ridge where two frequencies hold |S| at the target; the brute force
// (robust_reference.py pid: kp and kd on a grid of 0.01 and then a pattern search, of each piece
// of allowed ki the top of the highest stable one) climbs that ridge only so far, so the
// design may pass it a little: 1/(s+1)^4 0.69779, e^(-0.3s)/(s+1) 3.15437. An independent check of
// the design's gains (python3, 200,000 points, the turn of 1 + L) gave Ms 1.4000 and a stable loop.
TEST(RobustDesign, PidMatchesBruteForce)
{
    struct Case {
        std::string name;
        PlantResponse plant;
        double ki;
    };
    for (const Case &c : std::vector<Case>{{"four lags", lags(1.0, 1.0, 4, 0.0), 0.69779},
                                           {"first order, L 0.3", lags(1.0, 1.0, 1, 0.3), 3.15437}}) {
        SCOPED_TRACE(c.name);
        const RobustDesign d = designRobust(ControllerType::PID, std::span(&c.plant, 1), {1.4, std::nullopt});
        ASSERT_TRUE(d.gains);
        EXPECT_GE(d.integralGain, c.ki * 0.999);
        EXPECT_LE(d.integralGain, c.ki * 1.01);
        EXPECT_GT(d.gains->td, 0.0);
        ASSERT_EQ(d.checks.size(), 1u);
        EXPECT_NEAR(d.checks[0].margins.maxSensitivity, 1.4, 1.4e-3);
        // A derivative does better than the PI's best on the same plant.
        const RobustDesign pi = designRobust(ControllerType::PI, std::span(&c.plant, 1), {1.4, std::nullopt});
        ASSERT_TRUE(pi.gains);
        EXPECT_GT(d.integralGain, 1.5 * pi.integralGain);
    }
}

// |T| <= 1.3 besides |S| <= 2 on e^(-0.3s)/(s+1): brute force as above with the complementary
// constraint, also a quadratic in ki (robust_reference.py pi 2.0 1.3): kp 1.9756, ki 2.72658; without it kp 1.7030,
// ki 3.20143.
TEST(RobustDesign, ComplementarySensitivityHeld)
{
    const PlantResponse p = lags(1.0, 1.0, 1, 0.3);
    const RobustDesign d = designRobust(ControllerType::PI, std::span(&p, 1), {2.0, 1.3});
    ASSERT_TRUE(d.gains);
    ASSERT_EQ(d.checks.size(), 1u);
    EXPECT_NEAR(d.checks[0].maxComplementary, 1.3, 1.3e-3);
    EXPECT_LE(d.checks[0].margins.maxSensitivity, 2.0 * 1.001);
    EXPECT_NEAR(d.integralGain, 2.72658, 0.001 * 2.72658);
    EXPECT_NEAR(d.gains->kp, 1.9756, 0.015 * 1.9756);
    EXPECT_TRUE(d.meetsTarget());
    const RobustDesign free = designRobust(ControllerType::PI, std::span(&p, 1), {2.0, std::nullopt});
    ASSERT_TRUE(free.gains);
    EXPECT_NEAR(free.integralGain, 3.20143, 0.001 * 3.20143);
    EXPECT_GT(free.checks[0].maxComplementary, 1.4);
}

// The identification's models go in with the controller's hold, theta = L + h/2: the margins the
// tuning window computes for the same gains (pidLoop) show the target met on the constraint.
TEST(RobustDesign, ProcessModelsWithTheHold)
{
    const double h = 2.0;
    const std::vector<ProcessModel> models{firstOrder(1.2, 25.0, 4.0), secondOrder(0.9, 0.4, 0.1, 3.0)};
    for (ControllerType type : {ControllerType::PI, ControllerType::PID}) {
        const RobustDesign d = designRobust(type, models, h, {1.6, std::nullopt});
        ASSERT_TRUE(d.gains);
        double worst = 0.0;
        for (const ProcessModel &m : models) {
            const LoopMargins lm = loopMargins(pidLoop(m, *d.gains, h), pidLoopRange(m, *d.gains, h));
            EXPECT_LE(lm.maxSensitivity, 1.6 * 1.001);
            worst = std::max(worst, lm.maxSensitivity);
        }
        EXPECT_NEAR(worst, 1.6, 1.6e-3);
        // Designed without the hold, the same gains pass the target with it.
        const RobustDesign bare = designRobust(type, models, 0.0, {1.6, std::nullopt});
        ASSERT_TRUE(bare.gains);
        EXPECT_GT(bare.integralGain, d.integralGain * 1.02);
    }
}

// One controller for several plants is held to the strictest: no better than the design for any one
// of them, and the same as the design for one plant when the set holds that plant twice.
TEST(RobustDesign, JointDesignHeldByEveryPlant)
{
    const std::vector<PlantResponse> set{lags(2.0, 0.5, 1, 0.2), lags(1.0, 1.0, 1, 0.6), lags(0.5, 2.0, 1, 0.4),
                                         lags(1.5, 1.0, 1, 0.3)};
    const RobustDesign joint = designRobust(ControllerType::PI, set);
    ASSERT_TRUE(joint.gains && joint.meetsTarget());
    for (const PlantResponse &p : set) {
        const RobustDesign alone = designRobust(ControllerType::PI, std::span(&p, 1));
        ASSERT_TRUE(alone.gains);
        EXPECT_LE(joint.integralGain, alone.integralGain * 1.0001);
    }
    const std::vector<PlantResponse> twice{set[1], set[1]};
    const RobustDesign same = designRobust(ControllerType::PI, twice);
    const RobustDesign one = designRobust(ControllerType::PI, std::span(&set[1], 1));
    ASSERT_TRUE(same.gains && one.gains);
    EXPECT_NEAR(same.integralGain, one.integralGain, 1e-4 * one.integralGain);
    ASSERT_EQ(same.checks.size(), 2u);
    EXPECT_NEAR(same.checks[0].margins.maxSensitivity, same.checks[1].margins.maxSensitivity, 1e-9);
}

// A plant of negative gain takes the controller of its mirror with the sign turned; an integrating
// plant K e^(-L s) / s is designed too (robust_reference.py pi, 20,000 points
// from 1e-4 to 1e2: K 1, L 1, Ms 1.4: kp 0.2821, ki 0.041834).
TEST(RobustDesign, SignAndIntegratingPlant)
{
    const PlantResponse up = lags(1.5, 3.0, 1, 0.5);
    PlantResponse down = up;
    down.gain = -1.5;
    const RobustDesign a = designRobust(ControllerType::PI, std::span(&up, 1));
    const RobustDesign b = designRobust(ControllerType::PI, std::span(&down, 1));
    ASSERT_TRUE(a.gains && b.gains);
    EXPECT_NEAR(b.gains->kp, -a.gains->kp, 1e-9 * a.gains->kp);
    EXPECT_NEAR(b.gains->ti, a.gains->ti, 1e-9 * a.gains->ti);
    EXPECT_NEAR(b.integralGain, -a.integralGain, 1e-9 * a.integralGain);

    ProcessModel integrating;
    integrating.kind = ProcessModel::Kind::Integrating;
    integrating.gain = 1.0;
    integrating.deadTime = 1.0;
    const RobustDesign i = designRobust(ControllerType::PI, std::span(&integrating, 1), 0.0);
    ASSERT_TRUE(i.gains);
    EXPECT_NEAR(i.integralGain, 0.041834, 0.001 * 0.041834);
    EXPECT_NEAR(i.gains->kp, 0.2821, 0.015 * 0.2821);
    EXPECT_TRUE(i.meetsTarget());
}

// Across the plants the identification gives, from lag- to delay-dominant and from resonant to
// overdamped, and integrating, at the ends and the middle of the offered Ms: a design that meets the
// target and lies on it (the best ki always does), at the margins' own reading.
TEST(RobustDesign, EveryKindOfPlantMeetsTheTarget)
{
    std::vector<std::pair<std::string, ProcessModel>> plants;
    for (const double r : {0.01, 0.2, 1.0, 10.0})
        plants.emplace_back("first order, L/T " + std::to_string(r), firstOrder(2.0, 30.0, 30.0 * r));
    for (const double zeta : {0.15, 0.8, 1.5})
        for (const double L : {0.2, 4.0, 40.0})
            plants.emplace_back("second order, zeta " + std::to_string(zeta) + ", L " + std::to_string(L),
                                secondOrder(0.7, zeta, 0.05, L));
    ProcessModel integrating;
    integrating.kind = ProcessModel::Kind::Integrating;
    integrating.gain = 0.05;
    integrating.deadTime = 3.0;
    plants.emplace_back("integrating", integrating);
    for (const auto &[name, model] : plants) {
        for (const double ms : {1.2, 1.4, 2.0}) {
            for (const ControllerType type : {ControllerType::PI, ControllerType::PID}) {
                SCOPED_TRACE(name + ", Ms " + std::to_string(ms) + (type == ControllerType::PI ? ", PI" : ", PID"));
                const RobustDesign d = designRobust(type, std::span(&model, 1), 1.0, {ms, std::nullopt});
                ASSERT_TRUE(d.gains);
                EXPECT_TRUE(d.meetsTarget());
                EXPECT_GT(d.integralGain, 0.0);
                EXPECT_GT(d.checks[0].margins.maxSensitivity, ms * 0.995);
            }
        }
    }
}

TEST(RobustDesign, RefusalsAndNotes)
{
    PlantResponse noDelay = lags(1.0, 1.0, 1, 0.0);
    PlantResponse zero = lags(0.0, 1.0, 1, 0.3);
    PlantResponse good = lags(1.0, 1.0, 1, 0.3);
    PlantResponse negative = lags(-1.0, 1.0, 1, 0.3);
    struct Case {
        std::string name;
        std::vector<PlantResponse> plants;
        RobustTarget target;
        RobustNote note;
        bool designed;
    };
    const std::vector<Case> cases{
        {"no plant", {}, {}, RobustNote::NoModel, false},
        {"zero gain", {good, zero}, {}, RobustNote::NoGain, false},
        {"gains of both signs", {good, negative}, {}, RobustNote::MixedSigns, false},
        {"first order without dead time", {noDelay}, {}, RobustNote::NoPhaseCrossover, false},
        {"Ms of 1", {good}, {1.0, std::nullopt}, RobustNote::BadTarget, false},
        {"Mt below 1", {good}, {1.4, 0.9}, RobustNote::BadTarget, false},
        {"Ms not finite", {good}, {std::nan(""), std::nullopt}, RobustNote::BadTarget, false},
        {"Ms 2.5, beyond the range", {good}, {2.5, std::nullopt}, RobustNote::OutsideRange, true},
        {"Ms 1.1, below the range", {good}, {1.1, std::nullopt}, RobustNote::OutsideRange, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const RobustDesign d = designRobust(ControllerType::PI, c.plants, c.target);
        EXPECT_TRUE(d.has(c.note));
        EXPECT_EQ(d.gains.has_value(), c.designed);
        EXPECT_EQ(d.meetsTarget(), c.designed);
    }
    ProcessModel bad = firstOrder(1.0, -2.0, 1.0);
    EXPECT_TRUE(designRobust(ControllerType::PI, std::span(&bad, 1), 1.0).has(RobustNote::NoModel));
}

} // namespace
