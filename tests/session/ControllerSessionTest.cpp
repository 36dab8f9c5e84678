// The session on a pseudo-terminal, the test playing the controller: what each measurement
// records of the set-points before its trigger and of the sample period, and that records
// already waiting when "Přechodovka" is sent are not its first pairs.
#include "PseudoTerminal.h"
#include "serial/SerialPort.h"
#include "session/ControllerSession.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

std::string record(int a, int b)
{
    return {'>', 'R', static_cast<char>(a), static_cast<char>(b), ';'};
}

SetpointSource fixed(Setpoints setpoints)
{
    return [setpoints] { return setpoints; };
}

class SessionOverPty : public ::testing::Test {
protected:
    void SetUp() override { session.open(QString::fromStdString(pty.path())); }

    // Until what the peer sent is waiting in the terminal's input, without taking it.
    bool waiting()
    {
        pollfd descriptor{pty.terminal(), POLLIN, 0};
        return ::poll(&descriptor, 1, 5000) == 1;
    }

    // What the store holds after the peer's `bytes`, decoded as they come.
    std::vector<std::int32_t> received(const std::string &bytes, int pairs)
    {
        pty.send(bytes);
        waitFor([&] {
            session.receive();
            return store.SampleCount >= pairs;
        });
        const Measurement measurement = session.measurement();
        const Measurement::Curves curves = measurement.pairs();
        std::vector<std::int32_t> both(curves.a.begin(), curves.a.end());
        both.insert(both.end(), curves.b.begin(), curves.b.end());
        return both;
    }

    PseudoTerminal pty;
    SerialPort port;
    SampleStore store;
    ControllerSession session{port, store};
};

TEST_F(SessionOverPty, RecordWaitingBeforeTheTriggerIsNotItsFirstPair)
{
    struct Case {
        const char *name;
        std::string before; // waiting in the port when the trigger is sent
        std::string after;  // the rest of it, arriving after
    };
    const Case cases[] = {
        {"a whole record", record(7, 9), ""},
        {"two records", record(7, 9) + record(11, 13), ""},
        {"half a record", ">R\x07", "\x09;"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pty.send(c.before);
        ASSERT_TRUE(waiting());
        session.trigger(fixed({100, 150}));
        pty.receiveUntilQuiet(20ms);
        // The two records that answer it: A 1, 3 and B 2, 4.
        EXPECT_EQ(received(c.after + record(1, 2) + record(3, 4), 2), (std::vector<std::int32_t>{1, 3, 2, 4}));
    }
}

TEST_F(SessionOverPty, EachTriggerRecordsTheSetpointsAppliedBeforeIt)
{
    const auto triggered = [&](Setpoints to) {
        const Measurement::Trigger trigger = session.trigger(fixed(to));
        pty.receiveUntilQuiet(20ms);
        EXPECT_EQ(session.measurement().trigger(), trigger);
        EXPECT_EQ(trigger.setpoints, to);
        return trigger.from;
    };
    // Nothing applied since the port opened: unknown, not 0.
    EXPECT_EQ(triggered({100, 150}), std::nullopt);
    // The controller goes on at what the trigger stepped to.
    EXPECT_EQ(triggered({60, 70}), (Setpoints{100, 150}));
    session.start(fixed({30, 40}));
    EXPECT_EQ(triggered({100, 150}), (Setpoints{30, 40}));
    session.stop();
    EXPECT_EQ(triggered({100, 150}), (Setpoints{0, 0}));
    // A slider's set-points without apply are not in force; with it they are.
    session.changeSetpoints(fixed({5, 6}), false);
    EXPECT_EQ(triggered({9, 9}), (Setpoints{100, 150}));
    session.changeSetpoints(fixed({255, 0}), true);
    EXPECT_EQ(triggered({0, 255}), (Setpoints{255, 0}));
    // Reopened, the controller may have been driven by anything meanwhile.
    session.close();
    session.open(QString::fromStdString(pty.path()));
    EXPECT_EQ(triggered({100, 150}), std::nullopt);
}

TEST_F(SessionOverPty, MeasurementHasThePeriodSetAtItsTrigger)
{
    // Records without a trigger: the period of now.
    EXPECT_EQ(session.measurement().samplePeriodMs(), std::nullopt);
    session.setSamplePeriodMs(2.5);
    EXPECT_EQ(session.measurement().samplePeriodMs(), 2.5);
    session.trigger(fixed({100, 150}));
    session.setSamplePeriodMs(10.0);
    EXPECT_EQ(session.measurement().samplePeriodMs(), 2.5);
    session.setSamplePeriodMs(std::nullopt);
    EXPECT_EQ(session.measurement().samplePeriodMs(), 2.5);
    session.trigger(fixed({100, 150}));
    EXPECT_EQ(session.measurement().samplePeriodMs(), std::nullopt);
}

} // namespace
