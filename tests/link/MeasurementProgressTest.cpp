#include "MeasurementProgress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = MeasurementProgress::Clock;

// One observation of the receiver's count, at a time after the trigger.
struct Poll {
    std::chrono::milliseconds at;
    int pairs;
};

struct ProgressCase {
    const char *name;
    std::vector<Poll> polls;
    std::string text;
};

class ProgressTimeline : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressTimeline, SaysWhatTheCountAndTheSilenceShow)
{
    const Clock::time_point trigger{10s};
    MeasurementProgress progress;
    progress.start(80, trigger);
    EXPECT_EQ(progress.text(), "Měření… 0/80");
    for (const Poll &poll : GetParam().polls)
        progress.observe(poll.pairs, trigger + poll.at);
    EXPECT_EQ(progress.text(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    MeasurementProgress, ProgressTimeline,
    ::testing::Values(
        ProgressCase{"CountsUp", {{50ms, 3}, {100ms, 12}, {150ms, 21}}, "Měření… 21/80"},
        ProgressCase{"QuietJustUnderASecondFromTheTrigger", {{999ms, 0}}, "Měření… 0/80"},
        ProgressCase{"QuietForASecondFromTheTrigger", {{1000ms, 0}}, "Řadič neodpovídá (0/80)"},
        // The silence counts from the last pair that came, not from the trigger.
        ProgressCase{"PairsKeepItWaiting", {{900ms, 10}, {1800ms, 20}, {2700ms, 30}}, "Měření… 30/80"},
        ProgressCase{"StoppedBeforeTheEnd", {{400ms, 37}, {1399ms, 37}, {1400ms, 37}}, "Řadič neodpovídá (37/80)"},
        // Pairs beyond the drawn ones are not progress of this measurement.
        ProgressCase{"CountCappedAtTheDrawnPairs", {{50ms, 95}}, "Měření… 80/80"},
        // Once it has been declared silent, the count is kept as it was when it fell silent.
        ProgressCase{"NoAnswerStaysUntilDrawn", {{1000ms, 0}, {1100ms, 5}}, "Řadič neodpovídá (0/80)"}),
    [](const auto &info) { return info.param.name; });

TEST(MeasurementProgress, EndsDoneCancelledOrStartsAgain)
{
    const Clock::time_point t0{};
    MeasurementProgress progress;
    EXPECT_EQ(progress.text(), "") << "nothing to say before the first trigger";
    progress.finish();
    progress.cancel();
    EXPECT_EQ(progress.phase(), MeasurementProgress::Phase::Idle) << "a chart loaded without a trigger says nothing";

    progress.start(80, t0);
    progress.observe(40, t0 + 200ms);
    progress.finish();
    EXPECT_EQ(progress.text(), "Hotovo");
    EXPECT_EQ(progress.pairs(), 80);
    progress.cancel();
    EXPECT_EQ(progress.text(), "Hotovo") << "closing the port after the chart loaded voids nothing";

    progress.start(80, t0 + 5s);
    progress.observe(0, t0 + 6s);
    ASSERT_EQ(progress.phase(), MeasurementProgress::Phase::NoAnswer);
    progress.cancel();
    EXPECT_EQ(progress.text(), "Řadič neodpovídá (0/80)") << "closing the port keeps the verdict";
    progress.finish();
    EXPECT_EQ(progress.text(), "Hotovo") << "late records that complete it still load the chart";

    progress.start(80, t0 + 10s);
    progress.observe(25, t0 + 10s + 300ms);
    progress.cancel();
    EXPECT_EQ(progress.text(), "Měření přerušeno (25/80)");
    EXPECT_FALSE(progress.waiting());
    progress.observe(80, t0 + 10s + 400ms);
    EXPECT_EQ(progress.text(), "Měření přerušeno (25/80)");

    progress.start(80, t0 + 20s);
    EXPECT_EQ(progress.text(), "Měření… 0/80") << "a new trigger starts from nothing";
}

} // namespace
