#include "analysis/InputSteps.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using std::nullopt;

// Gains are per set-point count only where the input's step is known: from the set-points
// recorded before and after the trigger, or, where those before are unknown, from a motor that
// starts from rest.
TEST(InputSteps, StepOfEachMotorFromItsRecordedSetpoints)
{
    using Trigger = Measurement::Trigger;
    struct Case {
        const char *name;
        std::optional<Trigger> trigger;
        std::int32_t startA, startB;
        std::optional<double> a, b;
    };
    const Case cases[] = {
        // Set-points before unknown: the rule of a curve from rest (|y0| < 2).
        {"from rest, before unknown", Trigger{{100, 150}, {}}, 0, 1, 100.0, 150.0},
        {"B already moving, before unknown", Trigger{{100, 150}, {}}, 0, 2, 100.0, nullopt},
        {"set-point 0, before unknown", Trigger{{0, 150}, {}}, 0, 0, nullopt, 150.0},
        {"records without a trigger", nullopt, 0, 0, nullopt, nullopt},
        // Set-points before known: to − from, whatever the curve's start.
        {"from zero", Trigger{{100, 150}, {}, Setpoints{0, 0}}, 0, 0, 100.0, 150.0},
        {"not from rest", Trigger{{100, 150}, {}, Setpoints{40, 60}}, 40, 60, 60.0, 90.0},
        {"a step down is negative", Trigger{{50, 50}, {}, Setpoints{200, 50}}, 200, 50, -150.0, nullopt},
        {"the whole range both ways", Trigger{{0, 255}, {}, Setpoints{255, 0}}, 255, 0, -255.0, 255.0},
        {"a unit step", Trigger{{1, 254}, {}, Setpoints{0, 255}}, 0, 255, 1.0, -1.0},
        {"no change", Trigger{{120, 120}, {}, Setpoints{120, 120}}, 0, 0, nullopt, nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SampleStore store;
        store.SampleCount = 80;
        for (std::size_t k = 0; k < 80; ++k) {
            store.SamplesA[k] = k ? 100 : c.startA;
            store.SamplesB[k] = k ? 150 : c.startB;
        }
        const InputSteps steps = inputSteps(Measurement(store, c.trigger, "test"));
        EXPECT_EQ(steps.a, c.a);
        EXPECT_EQ(steps.b, c.b);
    }
}

} // namespace
