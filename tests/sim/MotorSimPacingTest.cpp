// The simulator keeps a real controller's clock: a record leaves no earlier than it could have
// been sampled, so whatever the program sends after the last record acts on motors that have
// lived through the measured span, and a rest in wall time is a rest in the model too.

#include "SimTerminal.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace simterminal;

namespace {

constexpr int Records = 100;
constexpr std::size_t RecordBytes = 5;

// The window's and the command line's Stop: three zero pairs, then apply.
Bytes stopSequence()
{
    Bytes bytes;
    for (int i = 0; i < 3; ++i)
        bytes.insert(bytes.end(), {'>', 'A', 0, ';', '>', 'B', 0, ';'});
    bytes.insert(bytes.end(), {'>', 'N', ';'});
    return bytes;
}

struct TimedRecords {
    std::vector<Sample> samples;
    // Since the trigger was written, when each record was complete on our side.
    std::vector<std::chrono::nanoseconds> arrivals;
};

TimedRecords measureTimed(int fd, std::uint8_t a, std::uint8_t b)
{
    TimedRecords result;
    EXPECT_TRUE(sendAll(fd, measureSequence(a, b)));
    const Clock::time_point sent = Clock::now();
    const Clock::time_point deadline = sent + WaitLimit;
    Bytes bytes;
    while (result.arrivals.size() < Records) {
        const ReadResult r = readFrom(fd, RecordBytes, deadline);
        if (r.bytes.size() != RecordBytes) {
            ADD_FAILURE() << "record " << result.arrivals.size() << " did not come";
            break;
        }
        result.arrivals.push_back(Clock::now() - sent);
        bytes.insert(bytes.end(), r.bytes.begin(), r.bytes.end());
    }
    result.samples = decodeStrict(bytes);
    return result;
}

// Nothing may come while the motors rest; the wait is the rest itself.
void rest(int fd, std::chrono::milliseconds span)
{
    const ReadResult r = readFrom(fd, 1, Clock::now() + span);
    EXPECT_TRUE(r.bytes.empty() && !r.hungUp) << r.bytes.size() << " bytes came during the rest";
}

struct RestCase {
    const char* name;
    std::vector<std::string> args;
    std::chrono::milliseconds rest;
    // The highest count either motor can show that long after Stop, worked by hand from the
    // default motors' step responses out of 150 (A) and 100 (B): A's envelope
    // 150 e^(-7.5 t) / 0.954 is 16.6 at 0.3 s, B's slow mode 100 * 24.84 e^(-7.155 t) / 17.69
    // is 16.4 at 0.3 s; both below 0.5 after 1 s.
    int atMost;
    // At line speed the records keep the sample period: record i no sooner than i * 10 ms.
    bool paced;
};

class MotorSimRest : public testing::TestWithParam<RestCase> {};

void PrintTo(const RestCase& c, std::ostream* os)
{
    *os << c.name;
}

} // namespace

TEST_P(MotorSimRest, AStopAfterTheLastRecordActsAtOnceAndTheRestBringsTheMotorsDown)
{
    const RestCase& c = GetParam();
    MotorSimProcess sim = startSim(c.args);
    const int fd = openTerminal(sim.readPath().toStdString());
    ASSERT_GE(fd, 0) << std::strerror(errno);

    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE("step " + std::to_string(step + 1));
        const TimedRecords run = measureTimed(fd, 150, 100);
        ASSERT_EQ(run.samples.size(), static_cast<std::size_t>(Records));
        if (step == 0)
            EXPECT_EQ(run.samples.front(), (Sample{0, 0})) << "from rest";
        else
            EXPECT_TRUE(run.samples.front().a <= c.atMost && run.samples.front().b <= c.atMost)
                << "starts from A=" << run.samples.front().a << " B=" << run.samples.front().b;
        EXPECT_EQ(run.samples.back(), (Sample{150, 100})) << "the step is complete";
        if (c.paced) {
            for (int i = 0; i < Records; ++i)
                ASSERT_GE(run.arrivals[i], std::chrono::milliseconds(10 * i)) << "record " << i << " came early";
        }
        ASSERT_TRUE(sendAll(fd, stopSequence()));
        rest(fd, c.rest);
    }
    close(fd);
    sim.terminate();
    EXPECT_EQ(sim.waitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rests, MotorSimRest,
                         testing::Values(RestCase{"paced_300ms", {}, std::chrono::milliseconds(300), 17, true},
                                         RestCase{"fast_300ms", {"--fast"}, std::chrono::milliseconds(300), 17, false},
                                         RestCase{"fast_1s", {"--fast"}, std::chrono::milliseconds(1000), 0, false}),
                         [](const testing::TestParamInfo<RestCase>& info) { return info.param.name; });
