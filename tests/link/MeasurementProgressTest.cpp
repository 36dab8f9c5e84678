#include "link/MeasurementProgress.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = MeasurementProgress::Clock;
using Phase = MeasurementProgress::Phase;

// One observation of the receiver's count, at a time after the trigger.
struct Poll {
    std::chrono::milliseconds at;
    int pairs;
};

struct ProgressCase {
    const char *name;
    std::vector<Poll> polls;
    Phase phase;
    int pairs;
};

class ProgressTimeline : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressTimeline, FollowsTheCountAndTheSilence)
{
    const Clock::time_point trigger{10s};
    MeasurementProgress progress;
    progress.start(80, trigger);
    EXPECT_EQ(progress.phase(), Phase::Measuring);
    EXPECT_EQ(progress.pairs(), 0);
    for (const Poll &poll : GetParam().polls)
        progress.observe(poll.pairs, trigger + poll.at);
    EXPECT_EQ(progress.phase(), GetParam().phase);
    EXPECT_EQ(progress.pairs(), GetParam().pairs);
    EXPECT_EQ(progress.waiting(), GetParam().phase == Phase::Measuring);
}

INSTANTIATE_TEST_SUITE_P(
    MeasurementProgress, ProgressTimeline,
    ::testing::Values(
        ProgressCase{"CountsUp", {{50ms, 3}, {100ms, 12}, {150ms, 21}}, Phase::Measuring, 21},
        ProgressCase{"QuietJustUnderASecondFromTheTrigger", {{999ms, 0}}, Phase::Measuring, 0},
        ProgressCase{"QuietForASecondFromTheTrigger", {{1000ms, 0}}, Phase::NoAnswer, 0},
        // The silence counts from the last pair that came, not from the trigger.
        ProgressCase{"PairsKeepItWaiting", {{900ms, 10}, {1800ms, 20}, {2700ms, 30}}, Phase::Measuring, 30},
        ProgressCase{"StoppedBeforeTheEnd", {{400ms, 37}, {1399ms, 37}, {1400ms, 37}}, Phase::NoAnswer, 37},
        // Pairs beyond the drawn ones are not progress of this measurement.
        ProgressCase{"CountCappedAtTheDrawnPairs", {{50ms, 95}}, Phase::Measuring, 80},
        // A controller that stalled and then answers after all is counted again...
        ProgressCase{"RecordsAfterASilenceCountAgain",
                     {{1000ms, 5}, {2500ms, 5}, {2600ms, 6}, {5000ms, 30}},
                     Phase::Measuring,
                     30},
        // ... and judged again when it stalls once more.
        ProgressCase{"ASecondSilenceIsASecondVerdict",
                     {{1000ms, 0}, {1100ms, 5}, {2099ms, 5}, {2100ms, 5}},
                     Phase::NoAnswer,
                     5}),
    [](const auto &info) { return info.param.name; });

TEST(MeasurementProgress, EndsDoneCancelledUntriggeredOrStartsAgain)
{
    const Clock::time_point t0{};
    MeasurementProgress progress;
    EXPECT_EQ(progress.phase(), Phase::Idle) << "nothing to say before the first trigger";
    progress.finish();
    progress.cancel();
    EXPECT_EQ(progress.phase(), Phase::Idle) << "finish and cancel need a measurement in flight";

    progress.start(80, t0);
    progress.observe(40, t0 + 200ms);
    progress.finish();
    EXPECT_EQ(progress.phase(), Phase::Done);
    EXPECT_EQ(progress.pairs(), 80);
    progress.cancel();
    EXPECT_EQ(progress.phase(), Phase::Done) << "closing the port after the chart loaded voids nothing";

    progress.start(80, t0 + 5s);
    progress.observe(0, t0 + 6s);
    ASSERT_EQ(progress.phase(), Phase::NoAnswer);
    progress.cancel();
    EXPECT_EQ(progress.phase(), Phase::NoAnswer) << "closing the port keeps the verdict";
    progress.finish();
    EXPECT_EQ(progress.phase(), Phase::Done) << "late records that complete it still load the chart";

    progress.start(80, t0 + 10s);
    progress.observe(25, t0 + 10s + 300ms);
    progress.cancel();
    EXPECT_EQ(progress.phase(), Phase::Cancelled);
    EXPECT_EQ(progress.pairs(), 25);
    EXPECT_FALSE(progress.waiting());
    progress.observe(80, t0 + 10s + 400ms);
    EXPECT_EQ(progress.phase(), Phase::Cancelled) << "a cancelled measurement takes no more pairs";
    progress.finishUntriggered();
    EXPECT_EQ(progress.phase(), Phase::Untriggered) << "records without a trigger drawn after all";
    progress.observe(10, t0 + 11s);
    EXPECT_EQ(progress.phase(), Phase::Untriggered);

    progress.start(80, t0 + 20s);
    EXPECT_EQ(progress.phase(), Phase::Measuring) << "a new trigger starts from nothing";
    EXPECT_EQ(progress.pairs(), 0);
}

} // namespace
