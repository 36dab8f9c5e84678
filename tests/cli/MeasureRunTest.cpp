// The command line's run in the test's own process, against a controller the test plays: each
// trigger gives one measurement, once, whatever pieces its bytes come in.
#include "cli/MeasureRun.h"
#include "link/Measurement.h"
#include "ScriptedController.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// 100 records, the last one's ';' in a write of its own a little later: the read that brings it
// brings nothing else.
void answerWithTheLastEndApart(PseudoTerminal &terminal, int)
{
    const std::string records = ScriptedController::records(SampleStore::Capacity);
    terminal.send(std::string_view(records).substr(0, records.size() - 1));
    std::this_thread::sleep_for(150ms);
    terminal.send(";");
}

struct RunResult {
    std::vector<Measurement> measured;
    std::optional<MeasureRun::Outcome> outcome;
};

void follow(MeasureRun &run, RunResult &result)
{
    QObject::connect(&run, &MeasureRun::measured, [&](const Measurement &m) { result.measured.push_back(m); });
    QObject::connect(&run, &MeasureRun::finished,
                     [&](MeasureRun::Outcome outcome, const QString &) { result.outcome = outcome; });
}

TEST(MeasureRun, EachTriggerGivesOneMeasurementWhenTheLastRecordsEndComesInALaterRead)
{
    ScriptedController controller(answerWithTheLastEndApart);
    MeasureRun::Plan plan;
    plan.port = QString::fromStdString(controller.path());
    plan.setpoints = Setpoints{100, 150};
    plan.repeat = 3;
    plan.rest = 400ms; // longer than the ';' takes to come
    MeasureRun run(plan);
    RunResult result;
    follow(run, result);
    run.start();

    ASSERT_TRUE(waitFor([&] { return result.outcome.has_value(); }, 10s));
    EXPECT_EQ(*result.outcome, MeasureRun::Outcome::Done);
    EXPECT_EQ(controller.triggers(), 3);
    ASSERT_EQ(result.measured.size(), 3u);
    std::set<std::chrono::system_clock::time_point> starts;
    for (const Measurement &measurement : result.measured) {
        EXPECT_EQ(measurement.pairs().size(), std::size_t(SampleStore::Capacity));
        ASSERT_TRUE(measurement.trigger());
        starts.insert(measurement.trigger()->time);
    }
    EXPECT_EQ(starts.size(), 3u);
}

TEST(MeasureRun, WithoutRestTooEachTriggerGivesOneMeasurement)
{
    ScriptedController controller(answerWithTheLastEndApart);
    MeasureRun::Plan plan;
    plan.port = QString::fromStdString(controller.path());
    plan.setpoints = Setpoints{100, 150};
    plan.repeat = 2;
    plan.rest = 0ms;
    MeasureRun run(plan);
    RunResult result;
    follow(run, result);
    run.start();

    ASSERT_TRUE(waitFor([&] { return result.outcome.has_value(); }, 10s));
    EXPECT_EQ(*result.outcome, MeasureRun::Outcome::Done);
    EXPECT_EQ(controller.triggers(), 2);
    ASSERT_EQ(result.measured.size(), 2u);
    EXPECT_NE(result.measured[0].trigger()->time, result.measured[1].trigger()->time);
}

TEST(MeasureRun, PairsThatComeAfterTheQuietBelongToNoMeasurement)
{
    // 85 records, then after the quiet that gives them, 15 more: no second measurement.
    ScriptedController controller([](PseudoTerminal &terminal, int) {
        const std::string records = ScriptedController::records(SampleStore::Capacity);
        terminal.send(std::string_view(records).substr(0, 85 * 5));
        std::this_thread::sleep_for(MeasureRun::LateQuiet + 150ms);
        terminal.send(std::string_view(records).substr(85 * 5));
    });
    MeasureRun::Plan plan;
    plan.port = QString::fromStdString(controller.path());
    plan.setpoints = Setpoints{100, 150};
    plan.repeat = 2;
    plan.rest = 600ms;
    MeasureRun run(plan);
    RunResult result;
    follow(run, result);
    run.start();

    ASSERT_TRUE(waitFor([&] { return result.outcome.has_value(); }, 10s));
    EXPECT_EQ(controller.triggers(), 2);
    ASSERT_EQ(result.measured.size(), 2u);
    EXPECT_EQ(result.measured[0].pairs().size(), 85u);
}

} // namespace
