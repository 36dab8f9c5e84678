// The runner on a session whose port stays open, the test playing the controller on a
// pseudo-terminal: how a run ends when the controller stops answering, and that an interrupted
// run sends nothing more.
#include "PseudoTerminal.h"
#include "serial/SerialPort.h"
#include "session/ControllerSession.h"
#include "session/MeasurementRun.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <optional>
#include <string>

namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

std::string pairRecord(int a, int b)
{
    return {'>', 'R', static_cast<char>(a), static_cast<char>(b), ';'};
}

// The controller's protocol as the window's buttons send it: three bursts of zeros and apply
// for Stop; four bursts of the set-points and measure for a trigger.
const std::string StopBytes = ">A\0;>B\0;>A\0;>B\0;>A\0;>B\0;>N;"s;
const std::string TriggerAt50 = ">A2;>B2;>A2;>B2;>A2;>B2;>A2;>B2;>M;"s;

class RunOverPty : public ::testing::Test {
protected:
    void SetUp() override { session.open(QString::fromStdString(pty.path())); }

    void follow(MeasurementRun &run)
    {
        QObject::connect(&run, &MeasurementRun::measured, [this](const Measurement &, int) { ++measured; });
        QObject::connect(&run, &MeasurementRun::finished,
                         [this](MeasurementRun::Outcome o, const QString &e) { outcome = o, error = e; });
    }

    static MeasurementRun::Plan twoSteps()
    {
        MeasurementRun::Plan plan;
        plan.timeout = 300ms;
        plan.stopAtEnd = true;
        plan.steps = {{Setpoints{50, 50}, MeasurementRun::Step::Before::Hold, {}, 0ms},
                      {Setpoints{90, 90}, MeasurementRun::Step::Before::Hold, {}, 0ms}};
        return plan;
    }

    PseudoTerminal pty;
    SerialPort port;
    SampleStore store;
    ControllerSession session{port, store};
    int measured = 0;
    std::optional<MeasurementRun::Outcome> outcome;
    QString error;
};

// Ten pairs of eighty and then silence: no answer, with the ten still in the store for the
// owner's words ("10 of 80"), Stop sent, and the port the owner's to close.
TEST_F(RunOverPty, AControllerThatFallsSilentEndsTheRunWithStopAndThePortOpen)
{
    MeasurementRun run(session, twoSteps());
    follow(run);
    run.start();
    EXPECT_TRUE(run.running());
    ASSERT_EQ(pty.receive(TriggerAt50.size()), TriggerAt50);
    std::string pairs;
    for (int i = 0; i < 10; ++i)
        pairs += pairRecord(i, i);
    pty.send(pairs);
    ASSERT_TRUE(waitFor([&] { return outcome.has_value(); }, 3s));
    EXPECT_EQ(*outcome, MeasurementRun::Outcome::NoAnswer);
    EXPECT_EQ(error, QString());
    EXPECT_EQ(measured, 0);
    EXPECT_EQ(store.SampleCount, 10);
    EXPECT_FALSE(run.running());
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(pty.receiveUntilQuiet(50ms), StopBytes);
}

// Stop pressed while the first step is measured: Stop goes out at once, the pairs that still
// come (decoded by the port's other reader, as the main window's is) give no step, and no second
// trigger follows.
TEST_F(RunOverPty, InterruptedInAStepSendsStopAndNothingAfter)
{
    MeasurementRun run(session, twoSteps());
    follow(run);
    run.start();
    ASSERT_EQ(pty.receive(TriggerAt50.size()), TriggerAt50);
    run.interrupt();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(*outcome, MeasurementRun::Outcome::Interrupted);
    std::string pairs;
    for (int i = 0; i < SampleStore::PairsShown; ++i)
        pairs += pairRecord(50, 50);
    EXPECT_EQ(pty.receiveUntilQuiet(50ms), StopBytes);
    QObject::connect(&port, &SerialPort::rxChar, [this] { session.receive(); });
    pty.send(pairs);
    ASSERT_TRUE(waitFor([&] { return store.measurementComplete(); }));
    // The quiet after the last pair passes in the event loop too.
    QTimer quiet;
    quiet.setSingleShot(true);
    quiet.start(MeasurementRun::LateQuiet * 2);
    ASSERT_TRUE(waitFor([&] { return !quiet.isActive(); }));
    EXPECT_EQ(measured, 0);
    EXPECT_EQ(pty.receiveUntilQuiet(50ms), "");
    EXPECT_TRUE(port.isOpen());
}

// Interrupted before it began (Ctrl+C before the event loop ran its start): nothing is sent.
TEST_F(RunOverPty, InterruptedBeforeItsStartSendsNothing)
{
    MeasurementRun::Plan plan = twoSteps();
    plan.stopAtEnd = false;
    MeasurementRun run(session, plan);
    follow(run);
    run.interrupt();
    run.start();
    EXPECT_EQ(*outcome, MeasurementRun::Outcome::Interrupted);
    EXPECT_FALSE(run.running());
    EXPECT_EQ(pty.receiveUntilQuiet(100ms), "");
}

} // namespace
