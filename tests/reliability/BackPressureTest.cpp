#include "link/CommandMessages.h"
#include "ReliabilitySupport.h"
#include "WindowFixture.h"

#include <vector>

namespace {

using namespace std::chrono_literals;

const QString BufferFull = QStringLiteral("Output buffer is full. Please check comm status.");

// The messages one slider notification sends with set-points applied continuously.
std::vector<std::string> sliderSequence(Setpoints at)
{
    std::vector<std::string> messages;
    for (int i = 0; i < 3; ++i) {
        messages.push_back(CommandMessages::setpointA(at.a));
        messages.push_back(CommandMessages::setpointB(at.b));
    }
    messages.push_back(CommandMessages::apply());
    return messages;
}

// What must reach the controller when nothing leaves the port while the notifications are
// handled: each sequence in order until a message finds no room in the output queue, and
// nothing of that sequence after it. Counts the sequences that failed so.
std::string deliverableWhileHeld(const std::vector<Setpoints> &notifications, int &failures)
{
    std::string wire;
    failures = 0;
    for (const Setpoints &at : notifications) {
        for (const std::string &message : sliderSequence(at)) {
            if (wire.size() + message.size() > SerialPort::OutputQueueSize) {
                ++failures;
                break;
            }
            wire += message;
        }
    }
    return wire;
}

TEST_F(OpenWindowTest, ControllerNotReadingDuringALongDragLosesNothingQueued)
{
    QSlider *slider = form->MotorA;
    form->MotorB->setValue(33);
    form->Plynule->setChecked(true);

    // The notifications the window acts on, with the positions they send.
    std::vector<Setpoints> notifications;
    const auto note = [&] {
        notifications.push_back({static_cast<std::uint8_t>(form->MotorA->sliderPosition()),
                                 static_cast<std::uint8_t>(form->MotorB->sliderPosition())});
    };
    QObject::connect(slider, &QAbstractSlider::actionTriggered, form.get(), note);
    QObject::connect(slider, &QAbstractSlider::sliderReleased, form.get(), note);

    pty.holdOutput();
    // Drag to and fro, closing each error box as it comes, until the queue has been found
    // full several times: each time the handler gives up after waiting a second for room.
    QStringList boxes;
    const auto closeBox = [&] {
        const QString text = takeErrorBox();
        if (!text.isEmpty())
            boxes << text;
    };
    const QPoint grab = handleCentre(slider);
    sendMouse(slider, QEvent::MouseButtonPress, grab, Qt::LeftButton);
    ASSERT_TRUE(slider->isSliderDown());
    int dx = 0, step = 1;
    for (int moves = 0;; ++moves) {
        closeBox();
        if (boxes.size() == 4)
            break;
        ASSERT_LT(moves, 20000) << "the queue never filled";
        if (dx == 60 || (dx == 0 && step < 0))
            step = -step;
        dx += step;
        sendMouse(slider, QEvent::MouseMove, grab + QPoint(dx, 0), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    sendMouse(slider, QEvent::MouseButtonRelease, grab + QPoint(dx, 0), Qt::NoButton);
    closeBox();
    EXPECT_TRUE(portOpenState());

    int failures = 0;
    const std::string expected = deliverableWhileHeld(notifications, failures);
    EXPECT_EQ(boxes.size(), failures) << notifications.size() << " notifications";
    EXPECT_EQ(boxes, QStringList(QList<QString>(boxes.size(), BufferFull)));

    std::printf("[ figures  ] drag: %zu notifications, %d of them cut short by a full queue, %zu bytes kept\n",
                notifications.size(), failures, expected.size());

    pty.releaseOutput();
    ASSERT_TRUE(waitFor([&] { return form->ComPort->bytesQueued() == 0; }));
    EXPECT_EQ(hexBytes(pty.receive(expected.size())), hexBytes(expected));
    EXPECT_EQ(hexBytes(pty.receiveUntilQuiet(150ms)), "") << "nothing after a failed write";

    // The line works again: "Stop" sends the same shape with zeros.
    form->StopB->click();
    std::string stop;
    for (const std::string &message : sliderSequence({0, 0}))
        stop += message;
    EXPECT_EQ(hexBytes(pty.receive(stop.size())), hexBytes(stop));
}

} // namespace
