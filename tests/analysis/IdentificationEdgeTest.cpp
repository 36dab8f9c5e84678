#include "analysis/Identification.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {
namespace edges {

using M = IdentificationMethod;
using Note = IdentificationNote;

double fopdt(double t, double T, double L)
{
    return t <= L ? 0.0 : 1.0 - std::exp(-(t - L) / T);
}

// 80 samples of f, exact or rounded to bytes with seeded Gaussian noise of deviation sigma.
std::vector<double> samples(const std::function<double(double)> &f, double sigma = 0.0)
{
    std::mt19937 random(11);
    std::normal_distribution<double> noise(0.0, sigma);
    std::vector<double> y;
    for (int k = 0; k < 80; ++k)
        y.push_back(sigma > 0.0 ? std::clamp(std::round(f(k) + noise(random)), 0.0, 255.0) : f(k));
    return y;
}

struct Expected {
    std::optional<ProcessModel::Kind> kind;                 // the chosen model's
    std::optional<double> gain, timeConstant, deadTime, y0; // the chosen model's, where pinned
};

struct EdgeCase {
    std::string name;
    std::vector<double> y;
    std::vector<Note> notes;   // each must be there
    std::vector<Note> without; // each must not
    Expected model;
};

constexpr auto First = ProcessModel::Kind::FirstOrder;
constexpr auto Integrating = ProcessModel::Kind::Integrating;

// The curves are written from their formulas, so the parameters the chosen model must find are
// the formulas' own. The time constants of the two slow curves put the last sample, t = 79, at
// 18 % and 73 % of the final value: T = 79 / -ln(1 - p) = 398.08 and 60.34 (python3).
const std::vector<EdgeCase> &edgeCases()
{
    static const std::vector<EdgeCase> cases{
        {"falling step 200 to 50",
         samples([](double t) { return 200.0 - 150.0 * fopdt(t, 8.0, 3.0); }),
         {},
         {Note::Unsettled, Note::Integrating, Note::MovingAtTrigger, Note::FasterThanSampling},
         {First, -150.0, 8.0, 3.0, 200.0}},
        {"ramp of 2 counts a sample from sample 3",
         samples([](double t) { return 20.0 + 2.0 * std::max(0.0, t - 3.0); }),
         {Note::Integrating, Note::Unsettled, Note::FitAtBound},
         {Note::MovingAtTrigger},
         {Integrating, 2.0, std::nullopt, 3.0, 20.0}},
        {"T = 0.2 samples",
         samples([](double t) { return 20.0 + 100.0 * fopdt(t, 0.2, 3.0); }),
         {Note::FasterThanSampling},
         {Note::Unsettled, Note::Integrating},
         {}},
        {"T = 1 sample is seen",
         samples([](double t) { return 20.0 + 100.0 * fopdt(t, 1.0, 3.0); }),
         {},
         {Note::FasterThanSampling, Note::MovingAtTrigger},
         {First, 100.0, 1.0, 3.0, 20.0}},
        {"moving at the trigger: a decaying 40-count transient",
         samples([](double t) { return 50.0 + 100.0 * fopdt(t, 10.0, 2.0) + 40.0 * std::exp(-t / 5.0); }),
         {Note::MovingAtTrigger},
         {},
         {}},
        {"18 % settled, bytes with noise of a count",
         samples([](double t) { return 20.0 + 100.0 * fopdt(t, 398.08, 0.0); }, 1.0),
         {Note::Unsettled},
         {},
         {}},
        {"73 % settled, bytes with noise of a count",
         samples([](double t) { return 20.0 + 100.0 * fopdt(t, 60.34, 0.0); }, 1.0),
         {Note::Unsettled},
         {},
         {}},
    };
    return cases;
}

TEST(IdentificationEdges, NotesAndModels)
{
    for (const EdgeCase &c : edgeCases()) {
        SCOPED_TRACE(c.name);
        const CurveIdentification id = identifyCurve(std::span<const double>(c.y));
        for (Note note : c.notes)
            EXPECT_TRUE(id.has(note)) << "missing note " << static_cast<int>(note);
        for (Note note : c.without)
            EXPECT_FALSE(id.has(note)) << "unexpected note " << static_cast<int>(note);
        if (!c.model.kind)
            continue;
        ASSERT_TRUE(id.model);
        EXPECT_EQ(id.model->kind, *c.model.kind);
        auto expectNear = [](double value, const std::optional<double> &expected, double tolerance) {
            if (expected) {
                EXPECT_NEAR(value, *expected, tolerance);
            }
        };
        expectNear(id.model->gain, c.model.gain, 1e-3 * std::abs(c.model.gain.value_or(0.0)));
        expectNear(id.model->timeConstant, c.model.timeConstant, 1e-3 * c.model.timeConstant.value_or(0.0));
        expectNear(id.model->deadTime, c.model.deadTime, 1e-3);
        expectNear(id.model->initialValue, c.model.y0, 1e-3);
    }
}

// A curve still moving at the trigger is noted whichever way it moves; a step from rest is not,
// with its dead time or without, nor an oscillating second order that speeds up from its first
// sample. Each curve is its formula rounded to a count with a seeded noise of -1, 0 or +1 count.
TEST(IdentificationEdges, MovingAtTheTriggerEitherWay)
{
    auto counts = [](const std::function<double(double)> &f) {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> noise(-1, 1);
        std::vector<double> y;
        for (int k = 0; k < 80; ++k)
            y.push_back(std::round(f(k)) + noise(random));
        return y;
    };
    // The underdamped unit step response for zeta = 0.3, wn = 0.25 rad a sample, as motor-sim's
    // motor A answers at 10 ms a sample.
    auto ringing = [](double t) {
        const double wd = 0.25 * std::sqrt(1.0 - 0.09);
        return 1.0 - std::exp(-0.075 * t) * (std::cos(wd * t) + 0.075 / wd * std::sin(wd * t));
    };
    struct Case {
        const char *name;
        std::function<double(double)> f;
        bool against, with;
    };
    const Case cases[] = {
        {"first order, L = 3", [](double t) { return 50.0 + 100.0 * fopdt(t, 10.0, 3.0); }, false, false},
        {"with a 40-count transient against the step",
         [](double t) { return 50.0 + 100.0 * fopdt(t, 10.0, 3.0) + 40.0 * std::exp(-t / 5.0); }, true, false},
        {"with a 40-count transient in the step's direction",
         [](double t) { return 50.0 + 100.0 * fopdt(t, 10.0, 3.0) - 40.0 * std::exp(-t / 5.0); }, false, true},
        {"falling, with a 40-count transient in its direction",
         [](double t) { return 200.0 - 100.0 * fopdt(t, 10.0, 3.0) + 40.0 * std::exp(-t / 5.0); }, false, true},
        {"first order without dead time", [](double t) { return 50.0 + 100.0 * fopdt(t, 10.0, 0.0); }, false, false},
        {"ringing second order without dead time", [&](double t) { return 50.0 + 100.0 * ringing(t); }, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> y = counts(c.f);
        const CurveIdentification id = identifyCurve(std::span<const double>(y));
        EXPECT_EQ(id.has(Note::MovingAtTrigger), c.against);
        EXPECT_EQ(id.has(Note::MovingWithStep), c.with);
    }
}

// The integrating model's response is its formula: y0 before L, then K (t - L) on top.
TEST(IdentificationEdges, IntegratingModelsResponse)
{
    ProcessModel m;
    m.kind = ProcessModel::Kind::Integrating;
    m.initialValue = 20.0;
    m.gain = 2.0;
    m.deadTime = 3.0;
    EXPECT_DOUBLE_EQ(m.at(0.0), 20.0);
    EXPECT_DOUBLE_EQ(m.at(3.0), 20.0);
    EXPECT_DOUBLE_EQ(m.at(10.5), 35.0);
    m.gain = -0.5;
    EXPECT_DOUBLE_EQ(m.at(13.0), 15.0);
}

// A value that is only a bound is left out: the ramp's first order runs to T's upper bound, and K
// with it.
TEST(IdentificationEdges, ValuesAtABoundAreLeftOut)
{
    const std::vector<double> ramp = samples([](double t) { return 20.0 + 2.0 * std::max(0.0, t - 3.0); });
    const CurveIdentification r = identifyCurve(std::span<const double>(ramp));
    ASSERT_TRUE(r.firstOrder);
    EXPECT_FALSE(r[M::FirstOrderFit].timeConstant);
    EXPECT_FALSE(r[M::FirstOrderFit].gain);
    EXPECT_TRUE(r[M::FirstOrderFit].rms);
}

// No method gives a dead time below 0: on a first order without dead time the tangent at sample 2
// (the five-point slope there, 9.7349 counts a sample) crosses y0 at Tu = -0.2722 and reaches
// the last sample, 99.995 counts up, Tg = 10.27176 later (python3); Tu is given as 0 with the note.
TEST(IdentificationEdges, NegativeDeadTimeIsClippedAtZero)
{
    const std::vector<double> y = samples([](double t) { return 100.0 * fopdt(t, 8.0, 0.0); });
    const CurveIdentification id = identifyCurve(std::span<const double>(y));
    EXPECT_TRUE(id.has(Note::DeadTimeClipped));
    for (M m : AllIdentificationMethods) {
        if (id[m].deadTime) {
            EXPECT_GE(*id[m].deadTime, 0.0) << static_cast<int>(m);
        }
    }
    ASSERT_TRUE(id[M::Kupfmuller].deadTime);
    EXPECT_EQ(*id[M::Kupfmuller].deadTime, 0.0);
    EXPECT_NEAR(*id[M::Kupfmuller].timeConstant, 10.271758628855897, 1e-9);
    EXPECT_TRUE(id[M::Kupfmuller].deadTimeClipped);
}

// A motor stepped from set-point 0 after a Stop should start at 0. Starting at 13 counts with a
// travel of 137 (the rest was too short) is more than 5 % of it and the noise: noted; 4 counts
// with a travel of 100 (4 %) and 1 count (noise) are not, nor any start where the set-point before
// was not 0 or is unknown.
TEST(IdentificationEdges, AStepFromZeroThatDidNotStartAtRestIsNoted)
{
    using Trigger = Measurement::Trigger;
    struct Case {
        const char *name;
        std::optional<Setpoints> from;
        double startA, endA, startB, endB;
        bool noteA, noteB;
    };
    const Case cases[] = {
        {"A 13 with 137 to go, B at rest", Setpoints{0, 0}, 13, 150, 0, 100, true, false},
        {"A 4 with 100 to go, B 1: within the limits", Setpoints{0, 0}, 4, 104, 1, 100, false, false},
        {"before not 0 for A", Setpoints{40, 0}, 40, 150, 30, 100, false, true},
        {"before unknown", std::nullopt, 13, 150, 30, 100, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SampleStore store;
        store.SampleCount = 80;
        for (int k = 0; k < 80; ++k) {
            const double rise = 1.0 - std::exp(-k / 8.0);
            store.SamplesA[k] = static_cast<std::int32_t>(std::lround(c.startA + rise * (c.endA - c.startA)));
            store.SamplesB[k] = static_cast<std::int32_t>(std::lround(c.startB + rise * (c.endB - c.startB)));
        }
        const MeasurementIdentification id =
            identifyMeasurement(Measurement(store, Trigger{{150, 100}, {}, c.from}, "test"));
        EXPECT_EQ(id.a.has(Note::NotFromRest), c.noteA);
        EXPECT_EQ(id.b.has(Note::NotFromRest), c.noteB);
    }
}

} // namespace edges
} // namespace
