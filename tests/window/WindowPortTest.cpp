#include "WindowFixture.h"

#include <QApplication>
#include <QTest>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

struct TerminalName {
    const char *name;
    std::string (*typed)(const std::string &path); // what is typed for the terminal at path
};

class OpensATerminal : public WindowTest, public ::testing::WithParamInterface<TerminalName> {};

TEST_P(OpensATerminal, WithTheOpenState)
{
    PseudoTerminal pty;
    const std::string typed = GetParam().typed(pty.path());
    openPort(typed);
    EXPECT_TRUE(portOpenState()) << takeErrorBox().toStdString();
    EXPECT_EQ(form->ComPort->deviceName().toStdString(), typed);
    form->StopB->click();
    EXPECT_EQ(pty.receive(27).size(), 27u);
}

INSTANTIATE_TEST_SUITE_P(Names, OpensATerminal,
                         ::testing::Values(TerminalName{"ByPath", [](const std::string &path) { return path; }},
                                           // "pts/N" is /dev/pts/N, as "ttyUSB0" is /dev/ttyUSB0.
                                           TerminalName{"ByBareName",
                                                        [](const std::string &path) {
                                                            return path.substr(std::string("/dev/").size());
                                                        }}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(OpenWindowTest, CloseAndReopenKeepSlidersAndCheckBoxAndRestartTheReceiver)
{
    form->MotorA->setValue(100);
    form->MotorB->setValue(150);
    form->Plynule->setChecked(true);
    Store.SampleCount = 42;
    Store.RxState = RxExpectB;
    Store.SamplesA[41] = 7;

    form->ZavriB->click();
    EXPECT_FALSE(form->ComPort->isOpen());
    EXPECT_TRUE(portClosedState());
    openPort(pty.path());
    EXPECT_TRUE(portOpenState());

    EXPECT_EQ(form->MotorA->value(), 100);
    EXPECT_EQ(form->MotorB->value(), 150);
    EXPECT_TRUE(form->Plynule->isChecked());
    EXPECT_EQ(Store.SampleCount, 0);
    EXPECT_EQ(Store.RxState, RxIdle);
    EXPECT_EQ(takeErrorBox(), QString());
}

TEST_F(OpenWindowTest, StopThenCloseAtOnceStillDeliversTheStop)
{
    pty.holdOutput();
    form->StopB->click();
    auto release = pty.releaseOutputAfter(100ms);
    form->ZavriB->click();
    release.join();
    const std::string zeros("\x3E\x41\x00\x3B\x3E\x42\x00\x3B", 8);
    EXPECT_EQ(pty.receive(27), zeros + zeros + zeros + ">N;");
}

TEST_F(OpenWindowTest, DestroyingTheWindowClosesThePortAfterTheQueuedStop)
{
    pty.holdOutput();
    form->StopB->click();
    auto release = pty.releaseOutputAfter(100ms);
    form.reset();
    release.join();
    EXPECT_EQ(pty.receive(27).size(), 27u);
    // The port is free again: the device opens anew.
    SerialPort again;
    again.setDeviceName(QString::fromStdString(pty.path()));
    EXPECT_NO_THROW(again.open());
    form = std::make_unique<TForm1>();
}

struct BadPort {
    const char *name;
    std::string device; // what is typed
    std::string message;
};

// The folder of the files the cases open, one per test process.
std::filesystem::path scratchDir()
{
    return std::filesystem::temp_directory_path() / ("prechodovka-test-" + std::to_string(::getpid()));
}

// Makes the files for the suite and removes them after it; listing the cases makes nothing.
class FailedOpening : public WindowTest, public ::testing::WithParamInterface<BadPort> {
public:
    static void SetUpTestSuite()
    {
        std::filesystem::create_directories(scratchDir());
        std::ofstream(scratchDir() / "file");
        ::mkfifo((scratchDir() / "fifo").c_str(), 0600);
    }

    static void TearDownTestSuite() { std::filesystem::remove_all(scratchDir()); }
};

TEST_P(FailedOpening, ShowsTheErrorAndStaysClosed)
{
    openPort(GetParam().device);
    EXPECT_EQ(takeErrorBox().toStdString(), GetParam().message);
    EXPECT_TRUE(portClosedState());
    EXPECT_FALSE(form->ComPort->isOpen());
    EXPECT_EQ(form->ComPort->deviceName().toStdString(), GetParam().device);
}

std::vector<BadPort> badPorts()
{
    const std::string file = (scratchDir() / "file").string();
    const std::string fifo = (scratchDir() / "fifo").string();
    const std::string dir = std::filesystem::temp_directory_path().string();

    // A terminal that another program holds with the usual lock.
    static PseudoTerminal held;
    static const int lock = [] {
        const int fd = ::open(held.path().c_str(), O_RDWR | O_NOCTTY);
        ::flock(fd, LOCK_EX);
        return fd;
    }();
    (void)lock;

    // Up from the working directory to the root and down again: the name is taken as a path.
    std::string upToDevNull;
    for (const auto &part : std::filesystem::current_path().relative_path())
        if (!part.empty())
            upToDevNull += "../";
    upToDevNull += "../dev/null"; // one more: ".." of the root is the root
    const std::string longName(5000, 'x');

    const std::string open = "Unable to open specified device ";
    return {
        // A name that is not a path: the message says which device was tried.
        {"UnknownComPort", "COM200", open + "COM200 (/dev/ttyS199) (2), No such file or directory"},
        {"UnknownName", "ttyNONE0", open + "ttyNONE0 (/dev/ttyNONE0) (2), No such file or directory"},
        {"EmptyName", "", open + " (2), No such file or directory"},
        {"RegularFile", file, open + file + " (25), Inappropriate ioctl for device"},
        {"Directory", dir, open + dir + " (21), Is a directory"},
        {"Fifo", fifo, open + fifo + " (25), Inappropriate ioctl for device"},
        {"DevNull", "/dev/null", open + "/dev/null (25), Inappropriate ioctl for device"},
        {"BusyPort", held.path(), open + held.path() + " (16), Device or resource busy"},
        {"SpacesOnly", "   ", open + "    (/dev/   ) (2), No such file or directory"},
        {"VeryLongName", longName, open + longName + " (/dev/" + longName + ") (36), File name too long"},
        {"Percent", "%", open + "% (/dev/%) (2), No such file or directory"},
        // The name is an argument of the message's format, never a format of its own.
        {"FormatDirectives", "%s%n", open + "%s%n (/dev/%s%n) (2), No such file or directory"},
        {"PathUpThroughDotDot", upToDevNull, open + upToDevNull + " (25), Inappropriate ioctl for device"},
    };
}

INSTANTIATE_TEST_SUITE_P(Ports, FailedOpening, ::testing::ValuesIn(badPorts()),
                         [](const auto &info) { return std::string(info.param.name); });

double cpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

TEST_F(OpenWindowTest, VanishedDeviceShowsOneBoxClosesAndCanReopen)
{
    pty.hangUp();
    ASSERT_TRUE(waitFor([&] { return form->Errors->current() != nullptr; }));
    EXPECT_TRUE(portClosedState());
    EXPECT_FALSE(form->ComPort->isOpen());

    // Half a second with the box up: no further boxes and no busy loop behind it.
    const double cpuBefore = cpuSeconds();
    waitFor([] { return false; }, 500ms);
    EXPECT_LT(cpuSeconds() - cpuBefore, 0.25) << "the event loop kept spinning";
    EXPECT_TRUE(form->Errors->waiting().isEmpty());
    EXPECT_EQ(takeErrorBox(), QStringLiteral("Read error (5), Input/output error"));
    EXPECT_EQ(form->Errors->current(), nullptr);

    PseudoTerminal back;
    openPort(back.path());
    EXPECT_TRUE(portOpenState());
    form->StartB->click();
    EXPECT_EQ(back.receive(27).size(), 27u);
}

} // namespace
