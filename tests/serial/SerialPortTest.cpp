#include "PseudoTerminal.h"
#include "serial/SerialPort.h"
#include "serial/SerialPortError.h"
#include "WaitFor.h"

#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <sys/ioctl.h>
#include <termios.h>

namespace {

using namespace std::chrono_literals;

class SerialPortOverPty : public ::testing::Test {
protected:
    void SetUp() override
    {
        port.setDeviceName(QString::fromStdString(pty.path()));
        port.open();
    }

    PseudoTerminal pty;
    SerialPort port;
};

TEST_F(SerialPortOverPty, OpensWithTheFixedLineSettings)
{
    termios tio{};
    ASSERT_EQ(::tcgetattr(pty.terminal(), &tio), 0);
    EXPECT_EQ(::cfgetospeed(&tio), B9600);
    EXPECT_EQ(::cfgetispeed(&tio), B9600);
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_FALSE(tio.c_cflag & PARENB);
    EXPECT_FALSE(tio.c_cflag & CSTOPB);
    EXPECT_FALSE(tio.c_cflag & CRTSCTS);
    EXPECT_TRUE(tio.c_cflag & CREAD);
    EXPECT_TRUE(tio.c_cflag & CLOCAL);
    EXPECT_FALSE(tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));
    EXPECT_FALSE(tio.c_oflag & OPOST);
    EXPECT_FALSE(tio.c_iflag & (IXON | IXOFF | IXANY | ICRNL | ISTRIP | INPCK));
}

TEST_F(SerialPortOverPty, RefusesRenamingAndReopeningWhileOpen)
{
    const char *expected = "Can't perform this operation while port is open";
    try {
        port.setDeviceName(QStringLiteral("COM3"));
        FAIL() << "renaming an open port must throw";
    } catch (const SerialPortError &error) {
        EXPECT_STREQ(error.what(), expected);
    }
    EXPECT_EQ(port.deviceName().toStdString(), pty.path());
    try {
        port.open();
        FAIL() << "opening an open port must throw";
    } catch (const SerialPortError &error) {
        EXPECT_STREQ(error.what(), expected);
    }
}

TEST_F(SerialPortOverPty, SecondOpeningOfTheSameDeviceIsRefused)
{
    SerialPort second;
    second.setDeviceName(QString::fromStdString(pty.path()));
    try {
        second.open();
        FAIL() << "a held port must not open twice";
    } catch (const SerialPortError &error) {
        EXPECT_EQ(std::string(error.what()),
                  "Unable to open specified device " + pty.path() + " (16), Device or resource busy");
    }
    EXPECT_FALSE(second.isOpen());
    port.close();
    EXPECT_NO_THROW(second.open());
}

TEST_F(SerialPortOverPty, WritesArriveInOrder)
{
    std::string sent;
    for (int i = 0; i < 200; ++i) {
        const std::string message{'>', 'A', static_cast<char>(i), ';'};
        port.write(message);
        sent += message;
    }
    EXPECT_EQ(pty.receive(sent.size()), sent);
}

TEST_F(SerialPortOverPty, FullQueueFailsAfterTheTimeoutAndKeepsWhatWasQueued)
{
    pty.holdOutput();
    const std::string message(4, 'x');
    std::string queued;
    while (queued.size() + message.size() <= SerialPort::OutputQueueSize) {
        port.write(message);
        queued += message;
    }
    QElapsedTimer waited;
    waited.start();
    try {
        port.write(">N;");
        FAIL() << "a write into a full queue must throw";
    } catch (const SerialPortError &error) {
        EXPECT_STREQ(error.what(), "Output buffer is full. Please check comm status.");
    }
    // It waited for room rather than failing at once.
    EXPECT_GE(waited.elapsed(), 900);
    pty.releaseOutput();
    waitFor([&] { return port.bytesQueued() == 0; });
    EXPECT_EQ(pty.receive(queued.size()), queued);
    EXPECT_EQ(pty.receiveUntilQuiet(100ms), "");
}

TEST_F(SerialPortOverPty, WriteWaitsForRoomThatComesInTime)
{
    pty.holdOutput();
    const std::string block(SerialPort::OutputQueueSize, 'a');
    port.write(block);
    // The device lets output go again a little later, from the event loop's point of view.
    auto release = pty.releaseOutputAfter(200ms);
    EXPECT_NO_THROW(port.write(">N;"));
    release.join();
    EXPECT_EQ(pty.receive(block.size() + 3), block + ">N;");
}

TEST_F(SerialPortOverPty, CloseDeliversWhatIsStillQueued)
{
    pty.holdOutput();
    port.write(">A\x01;");
    port.write(">N;");
    auto release = pty.releaseOutputAfter(100ms);
    port.close();
    release.join();
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(pty.receive(7), ">A\x01;>N;");
}

TEST_F(SerialPortOverPty, ReceivedCharactersRaiseTheEventAndAreReadWhole)
{
    std::string received;
    QObject::connect(&port, &SerialPort::rxChar, [&](int count) {
        EXPECT_GE(count, 1);
        received += port.readAll();
    });
    pty.send(std::string("\x3E\x52\x00\x10\x3B", 5));
    ASSERT_TRUE(waitFor([&] { return received.size() == 5; }));
    EXPECT_EQ(received, std::string("\x3E\x52\x00\x10\x3B", 5));
}

TEST_F(SerialPortOverPty, NoReceivedCharactersEventInsideAWriteThatWaits)
{
    bool writing = false;
    bool eventDuringWrite = false;
    std::string received;
    QObject::connect(&port, &SerialPort::rxChar, [&](int) {
        eventDuringWrite = eventDuringWrite || writing;
        received += port.readAll();
    });
    pty.holdOutput();
    port.write(std::string(SerialPort::OutputQueueSize, 'q'));
    pty.send(">R\x01\x02;");
    writing = true;
    EXPECT_THROW(port.write(">N;"), SerialPortError);
    writing = false;
    ASSERT_TRUE(waitFor([&] { return received.size() == 5; }));
    EXPECT_FALSE(eventDuringWrite);
}

TEST_F(SerialPortOverPty, VanishedDeviceClosesThePortOnceAndOpensAgainLater)
{
    QSignalSpy lost(&port, &SerialPort::deviceLost);
    QSignalSpy errors(&port, &SerialPort::errorOccurred);
    const std::string path = pty.path();
    pty.hangUp();
    ASSERT_TRUE(waitFor([&] { return lost.count() > 0; }));
    EXPECT_FALSE(port.isOpen());
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(0).toString(), QStringLiteral("Read error (5), Input/output error"));

    // Nothing keeps firing once the port is closed.
    waitFor([] { return false; }, 300ms);
    EXPECT_EQ(lost.count(), 1);
    EXPECT_EQ(errors.count(), 1);

    PseudoTerminal again;
    port.setDeviceName(QString::fromStdString(again.path()));
    ASSERT_NO_THROW(port.open());
    port.write(">N;");
    EXPECT_EQ(again.receive(3), ">N;");
}

} // namespace
