#include "ReliabilitySupport.h"
#include "WindowFixture.h"

namespace {

using namespace std::chrono_literals;

const QString ReadError = QStringLiteral("Read error (5), Input/output error");
const QString WriteError = QStringLiteral("Write error (5), Input/output error");

// A whole measurement on a port that is open: the chart loads and all 100 pairs arrive.
void measureWholly(TForm1 &form)
{
    form.ContainerA.clear();
    form.ContainerB.clear();
    form.PrechodB->click();
    ASSERT_TRUE(waitFor([&] { return Store.SampleCount == SampleStore::Capacity; }, 10s))
        << "pairs " << Store.SampleCount;
    EXPECT_EQ(form.ContainerA.rowCount(), SampleStore::PairsShown);
    EXPECT_EQ(form.ContainerB.rowCount(), SampleStore::PairsShown);
}

TEST_F(WindowTest, ControllerHangingUpMidMeasurementLeavesOneBoxAndWhatArrived)
{
    const ErrorLog shown(*form->Errors);
    SimulatedController controller({QStringLiteral("--fast"), QStringLiteral("--hangup-after"), QStringLiteral("50")});
    ASSERT_FALSE(controller.path().empty());
    openPort(controller.path());
    ASSERT_TRUE(portOpenState()) << takeErrorBox().toStdString();

    form->MotorA->setValue(120);
    form->MotorB->setValue(60);
    form->PrechodB->click();
    ASSERT_TRUE(waitFor([&] { return form->Errors->current() != nullptr; }, 10s));
    EXPECT_TRUE(portClosedState());
    EXPECT_FALSE(form->ComPort->isOpen());
    // The simulator hangs up only once the program has read its 50 records: all are stored,
    // and too few for the chart.
    EXPECT_TRUE(storeWithinBounds(Store));
    EXPECT_EQ(Store.SampleCount, 50);
    EXPECT_EQ(Store.RxState, RxIdle);
    EXPECT_EQ(form->ContainerA.rowCount(), 0);
    EXPECT_EQ(takeErrorBox(), ReadError);
    EXPECT_TRUE(controller.waitForExit());

    SimulatedController next({QStringLiteral("--fast")});
    openPort(next.path());
    ASSERT_TRUE(portOpenState()) << takeErrorBox().toStdString();
    measureWholly(*form);
    EXPECT_TRUE(storeWithinBounds(Store));
    // However much the event loop has run since, the hang-up was reported once.
    EXPECT_EQ(shown.messages, QStringList{ReadError});
    EXPECT_EQ(form->Errors->current(), nullptr);
    EXPECT_TRUE(next.stop());
}

TEST_F(OpenWindowTest, HangUpWithOutputStillQueuedShowsOneBox)
{
    const ErrorLog shown(*form->Errors);
    // Half a record in the receiver, and a start sequence that cannot leave.
    pty.send(std::string("\x3E\x52\x05", 3));
    ASSERT_TRUE(waitFor([&] { return Store.RxState == RxExpectB; }));
    pty.holdOutput();
    form->StartB->click();
    ASSERT_GT(form->ComPort->bytesQueued(), 0u);

    // Both directions fail at once now; the port closes on the first failure it sees.
    pty.hangUp();
    ASSERT_TRUE(waitFor([&] { return form->Errors->current() != nullptr; }));
    EXPECT_TRUE(portClosedState());
    EXPECT_EQ(form->ComPort->bytesQueued(), 0u);
    EXPECT_EQ(Store.SampleCount, 0);
    EXPECT_EQ(Store.SamplesA[0], 5);
    const QString first = takeErrorBox();
    EXPECT_TRUE(first == ReadError || first == WriteError) << first.toStdString();

    PseudoTerminal back;
    openPort(back.path());
    ASSERT_TRUE(portOpenState()) << takeErrorBox().toStdString();
    form->StopB->click();
    EXPECT_EQ(back.receive(27).size(), 27u);
    EXPECT_EQ(shown.messages, QStringList{first});
    EXPECT_EQ(form->Errors->current(), nullptr);
}

} // namespace
