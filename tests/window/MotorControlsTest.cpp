#include "WindowFixture.h"

#include <QTest>

#include <vector>

namespace {

using namespace std::chrono_literals;

std::string setpoints(int a, int b)
{
    return {'\x3E', 'A', static_cast<char>(a), '\x3B', '\x3E', 'B', static_cast<char>(b), '\x3B'};
}

std::string burst(int a, int b, int pairs = 3)
{
    std::string s;
    for (int i = 0; i < pairs; ++i)
        s += setpoints(a, b);
    return s;
}

const std::string Apply = ">N;";

struct ControlCase {
    const char *name;
    int a;
    int b;
    bool continuously;
    void (*act)(TForm1 &);
    std::string expected;
};

std::vector<ControlCase> controlCases()
{
    const auto start = [](TForm1 &f) { f.StartB->click(); };
    const auto stop = [](TForm1 &f) { f.StopB->click(); };
    // A key press on a slider: one change notification, the key release would be the next.
    const auto pressRightOnA = [](TForm1 &f) { QTest::keyPress(f.MotorA, Qt::Key_Right); };
    const auto pressRightOnB = [](TForm1 &f) { QTest::keyPress(f.MotorB, Qt::Key_Right); };
    // The number beside a slider: typed and entered (sent once, not digit by digit), or stepped.
    const auto type120IntoA = [](TForm1 &f) {
        f.MotorAValue->setFocus();
        f.MotorAValue->selectAll();
        QTest::keyClicks(f.MotorAValue, QStringLiteral("120"));
        QTest::keyClick(f.MotorAValue, Qt::Key_Return);
    };
    const auto stepUpInB = [](TForm1 &f) { QTest::keyClick(f.MotorBValue, Qt::Key_Up); };
    return {
        {"StartWithAZeroAndBFull", 0, 255, false, start, burst(0, 255) + Apply},
        {"StartSendsTerminatorValueRaw", 59, 0, false, start, burst(59, 0) + Apply},
        {"StartSendsMarkValueRaw", 62, 0, false, start, burst(62, 0) + Apply},
        {"StopSendsZerosWhateverTheSliders", 100, 150, false, stop, burst(0, 0) + Apply},
        {"SliderChangeWithoutApply", 10, 20, false, pressRightOnA, burst(11, 20)},
        {"SliderChangeWithApply", 10, 20, true, pressRightOnA, burst(11, 20) + Apply},
        {"MovingBSendsBothSetpointsAFirst", 10, 20, false, pressRightOnB, burst(10, 21)},
        {"ValueTypedBesideASentOnceEntered", 10, 20, false, type120IntoA, burst(120, 20)},
        {"ValueSteppedBesideBWithApply", 10, 20, true, stepUpInB, burst(10, 21) + Apply},
    };
}

class MotorControls : public OpenWindowTest, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(MotorControls, SendTheirSequence)
{
    const ControlCase &c = GetParam();
    form->MotorA->setValue(c.a);
    form->MotorB->setValue(c.b);
    form->Plynule->setChecked(c.continuously);
    c.act(*form);
    EXPECT_EQ(hexBytes(pty.receiveUntilQuiet(150ms)), hexBytes(c.expected));
    EXPECT_EQ(takeErrorBox(), QString());
    // The numbers and the sliders agree, whichever was moved.
    EXPECT_EQ(form->MotorAValue->value(), form->MotorA->value());
    EXPECT_EQ(form->MotorBValue->value(), form->MotorB->value());
}

INSTANTIATE_TEST_SUITE_P(Controls, MotorControls, ::testing::ValuesIn(controlCases()),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(OpenWindowTest, StopLeavesTheSlidersAndSettersSendNothing)
{
    form->MotorA->setValue(100);
    form->MotorB->setValue(150);
    form->Plynule->setChecked(true);
    form->Plynule->setChecked(false);
    EXPECT_EQ(pty.receiveUntilQuiet(100ms), "");
    form->StopB->click();
    EXPECT_EQ(form->MotorA->value(), 100);
    EXPECT_EQ(form->MotorB->value(), 150);
    form->StartB->click();
    EXPECT_EQ(hexBytes(pty.receiveUntilQuiet(150ms)), hexBytes(burst(0, 0) + Apply + burst(100, 150) + Apply));
}

TEST_F(OpenWindowTest, KeyReleaseEndsThePressWithOneMoreSequence)
{
    form->MotorB->setValue(255);
    form->Plynule->setChecked(true);
    // At the end of the range the key moves nothing, yet both notifications still come.
    QTest::keyClick(form->MotorB, Qt::Key_Right);
    EXPECT_EQ(hexBytes(pty.receiveUntilQuiet(150ms)), hexBytes(burst(0, 255) + Apply + burst(0, 255) + Apply));
}

TEST_F(OpenWindowTest, DragSendsOneSequencePerStepAndOneAtTheEnd)
{
    QSlider *slider = form->MotorA;
    form->MotorB->setValue(7);

    std::vector<int> steps;
    QObject::connect(slider, &QSlider::valueChanged, [&](int value) { steps.push_back(value); });

    const QPoint grab = handleCentre(slider);
    sendMouse(slider, QEvent::MouseButtonPress, grab, Qt::LeftButton);
    for (int dx = 10; dx <= 60; dx += 10)
        sendMouse(slider, QEvent::MouseMove, grab + QPoint(dx, 0), Qt::LeftButton);
    sendMouse(slider, QEvent::MouseButtonRelease, grab + QPoint(60, 0), Qt::NoButton);

    ASSERT_GE(steps.size(), 5u) << "the drag must report several steps";
    std::string expected;
    for (int position : steps)
        expected += burst(position, 7);
    expected += burst(steps.back(), 7); // the end of the drag
    EXPECT_EQ(hexBytes(pty.receiveUntilQuiet(200ms)), hexBytes(expected));
    EXPECT_EQ(form->MotorAValue->value(), steps.back()) << "the number beside it followed";
}

TEST_F(OpenWindowTest, FullQueueStopsTheHandlerAndKeepsWhatWasQueued)
{
    form->MotorA->setValue(1);
    form->MotorB->setValue(2);
    pty.holdOutput();
    // 75 sequences of 27 bytes fit the 2048-byte queue; the 76th runs out of room at its sixth message.
    for (int i = 0; i < 75; ++i)
        form->StartB->click();
    EXPECT_EQ(form->Errors->current(), nullptr);
    form->StartB->click();
    EXPECT_EQ(takeErrorBox(), QStringLiteral("Output buffer is full. Please check comm status."));
    EXPECT_TRUE(portOpenState());

    pty.releaseOutput();
    ASSERT_TRUE(waitFor([&] { return form->ComPort->bytesQueued() == 0; }));
    std::string expected;
    for (int i = 0; i < 75; ++i)
        expected += burst(1, 2) + Apply;
    expected += burst(1, 2, 2) + setpoints(1, 2).substr(0, 4);
    const std::string received = pty.receive(expected.size());
    EXPECT_EQ(hexBytes(received), hexBytes(expected));
    EXPECT_EQ(pty.receiveUntilQuiet(150ms), "") << "nothing after the failed write";

    // The window goes on working.
    form->StopB->click();
    EXPECT_EQ(hexBytes(pty.receive(27)), hexBytes(burst(0, 0) + Apply));
}

} // namespace
