#include "HexBytes.h"
#include "link/MotorCommands.h"
#include "link/RecordDecoder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Collects each write as the port would receive it, one message per write.
struct Wire {
    std::vector<std::string> messages;
    int failAt = -1; // index of the write that throws, as a full output queue would

    MessageWriter writer()
    {
        return [this](std::string_view m) {
            if (static_cast<int>(messages.size()) == failAt)
                throw std::runtime_error("Output buffer is full. Please check comm status.");
            messages.emplace_back(m);
        };
    }
    std::string joined() const
    {
        std::string all;
        for (const auto &m : messages)
            all += m;
        return hexBytes(all);
    }
};

SetpointSource fixed(int a, int b)
{
    return [=] { return Setpoints{static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)}; };
}

TEST(CommandMessages, RawValueBytes)
{
    EXPECT_EQ(hexBytes(CommandMessages::setpointA(59)), "3E 41 3B 3B");
    EXPECT_EQ(hexBytes(CommandMessages::setpointA(62)), "3E 41 3E 3B");
    EXPECT_EQ(hexBytes(CommandMessages::setpointB(0)), "3E 42 00 3B");
    EXPECT_EQ(hexBytes(CommandMessages::setpointB(255)), "3E 42 FF 3B");
    EXPECT_EQ(hexBytes(CommandMessages::apply()), "3E 4E 3B");
    EXPECT_EQ(hexBytes(CommandMessages::measure()), "3E 4D 3B");
}

struct SequenceCase {
    const char *name;
    void (*send)(Wire &);
    std::string expected;
    std::size_t writes;
};

const std::string AB0_255 = "3E 41 00 3B 3E 42 FF 3B";
const std::string Zeros = "3E 41 00 3B 3E 42 00 3B";
const std::string AB100_150 = "3E 41 64 3B 3E 42 96 3B";

std::vector<SequenceCase> sequences()
{
    return {
        {"StartSendsThreePairsThenApply", [](Wire &w) { sendStart(w.writer(), fixed(0, 255)); },
         AB0_255 + " " + AB0_255 + " " + AB0_255 + " 3E 4E 3B", 7},
        {"StopSendsZerosThenApply", [](Wire &w) { sendStop(w.writer()); },
         Zeros + " " + Zeros + " " + Zeros + " 3E 4E 3B", 7},
        {"SliderChangeWithoutApply", [](Wire &w) { sendSliderChange(w.writer(), fixed(0, 255), false); },
         AB0_255 + " " + AB0_255 + " " + AB0_255, 6},
        {"SliderChangeWithApply", [](Wire &w) { sendSliderChange(w.writer(), fixed(0, 255), true); },
         AB0_255 + " " + AB0_255 + " " + AB0_255 + " 3E 4E 3B", 7},
        {"MeasureSendsFourPairsThenMeasure",
         [](Wire &w) {
             SampleStore store;
             startMeasurement(w.writer(), fixed(100, 150), store);
         },
         AB100_150 + " " + AB100_150 + " " + AB100_150 + " " + AB100_150 + " 3E 4D 3B", 9},
    };
}

class MotorSequences : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(MotorSequences, BytesAndOneWritePerMessage)
{
    Wire wire;
    GetParam().send(wire);
    EXPECT_EQ(wire.joined(), GetParam().expected);
    EXPECT_EQ(wire.messages.size(), GetParam().writes);
}

INSTANTIATE_TEST_SUITE_P(Handlers, MotorSequences, ::testing::ValuesIn(sequences()),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(MotorCommands, EachMessageTakesThePositionsOfItsMoment)
{
    Wire wire;
    int reads = 0;
    sendSliderChange(
        wire.writer(),
        [&] {
            ++reads;
            return Setpoints{static_cast<std::uint8_t>(reads), static_cast<std::uint8_t>(100 + reads)};
        },
        false);
    // Every message asked the sliders afresh, A before B.
    EXPECT_EQ(wire.joined(), "3E 41 01 3B 3E 42 66 3B 3E 41 03 3B 3E 42 68 3B 3E 41 05 3B 3E 42 6A 3B");
}

TEST(MotorCommands, FailedWriteEndsTheSequenceThere)
{
    Wire wire;
    wire.failAt = 3;
    EXPECT_THROW(sendStart(wire.writer(), fixed(1, 2)), std::runtime_error);
    EXPECT_EQ(wire.joined(), "3E 41 01 3B 3E 42 02 3B 3E 41 01 3B");
}

TEST(MotorCommands, FailedTriggerLeavesTheReceiverAlone)
{
    SampleStore store;
    store.SampleCount = 80;
    store.RxState = RxSkipToEnd;
    Wire wire;
    wire.failAt = 8; // the measure message
    EXPECT_THROW(startMeasurement(wire.writer(), fixed(1, 2), store), std::runtime_error);
    EXPECT_EQ(store.SampleCount, 80);
    EXPECT_EQ(store.RxState, RxSkipToEnd);

    Wire ok;
    startMeasurement(ok.writer(), fixed(1, 2), store);
    EXPECT_EQ(store.SampleCount, 0);
    EXPECT_EQ(store.RxState, RxIdle);
}

} // namespace
