// The Windows device and the whole job, under Wine: tests/windows/run-under-wine.sh starts
// motor-sim on pseudo-terminals and maps them into the Wine prefix as COM ports:
//   PRECHODOVKA_BYTES_PORT    a simulator that writes every byte it receives to
//   PRECHODOVKA_BYTES_CAPTURE (a Windows path to that file)
//   PRECHODOVKA_MEASURE_PORT  a fresh simulator at line speed, for measurements
//   PRECHODOVKA_HANGUP_PORT   a simulator that hangs up after 50 records

#include "chart/DataContainer.h"
#include "HexBytes.h"
#include "ModelMeasurement.h"
#include "serial/AvailablePorts.h"
#include "serial/SerialPort.h"
#include "serial/WinSerialDevice.h"
#include "WaitFor.h"
#include "WindowTest.h"
#include "WineEnvironment.h"

#include <QFile>
#include <QTest>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The bytes the simulator has received so far, read from its capture file.
class Capture {
public:
    explicit Capture(const std::string &path)
        : m_path(QString::fromStdString(path))
    {
    }

    // The next `count` bytes after those already taken, or what came within the limit.
    std::string take(std::size_t count, std::chrono::milliseconds limit = 5s)
    {
        waitFor([&] { return all().size() >= m_taken + count; }, limit);
        const std::string bytes = all().substr(std::min(m_taken, all().size()), count);
        m_taken += bytes.size();
        return bytes;
    }

    // Everything not yet taken, once the line has been quiet for a while.
    std::string takeRest()
    {
        std::size_t seen = all().size();
        while (waitFor([&] { return all().size() != seen; }, 300ms))
            seen = all().size();
        return take(seen - std::min(seen, m_taken), 0ms);
    }

private:
    std::string all() const
    {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll().toStdString();
    }

    QString m_path;
    std::size_t m_taken = 0;
};

std::string burst(int a, int b, int pairs = 3)
{
    std::string bytes;
    for (int i = 0; i < pairs; ++i)
        bytes += std::string{'\x3E', 'A', static_cast<char>(a), '\x3B', '\x3E', 'B', static_cast<char>(b), '\x3B'};
    return bytes;
}

const std::string Apply = ">N;";

// CPU time of this process so far, user and kernel.
double cpuSeconds()
{
    FILETIME created, exited, kernel, user;
    ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto seconds = [](FILETIME t) {
        return static_cast<double>((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

// Half a second of the event loop with nothing to do must cost next to nothing: a loop of our
// own would show here. A notifier firing in vain costs mostly wineserver time under Wine; the
// read events are counted for that (QuietOpenPortRaisesNoReadEvents).
::testing::AssertionResult staysIdle()
{
    const double before = cpuSeconds();
    waitFor([] { return false; }, 500ms);
    const double used = cpuSeconds() - before;
    if (used < 0.25)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the event loop kept spinning: " << used << " s of CPU in 0.5 s";
}

class ComPortJob : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        bytesPort = fromEnvironment("PRECHODOVKA_BYTES_PORT");
        capturePath = fromEnvironment("PRECHODOVKA_BYTES_CAPTURE");
        measurePort = fromEnvironment("PRECHODOVKA_MEASURE_PORT");
        hangupPort = fromEnvironment("PRECHODOVKA_HANGUP_PORT");
        ASSERT_FALSE(bytesPort.empty() || capturePath.empty() || measurePort.empty() || hangupPort.empty())
            << "run by tests/windows/run-under-wine.sh, which maps the simulators to COM ports";
    }

    void measure(int a, int b)
    {
        form->MotorA->setValue(a);
        form->MotorB->setValue(b);
        form->ContainerA.clear();
        form->PrechodB->click();
    }

    std::string bytesPort, capturePath, measurePort, hangupPort;
};

TEST(WinSerialDevicePath, OperatorNamesBecomeDevicePaths)
{
    const std::vector<std::pair<std::string, std::wstring>> cases = {
        {"COM1", L"\\\\.\\COM1"},
        {"COM10", L"\\\\.\\COM10"},
        {"com3", L"\\\\.\\com3"},
        {"\\\\.\\COM5", L"\\\\.\\COM5"},
        {"\\\\?\\usb#vid_0403", L"\\\\?\\usb#vid_0403"},
        {"Přechod", L"\\\\.\\Přechod"},
    };
    for (const auto &[name, path] : cases)
        EXPECT_EQ(WinSerialDevice::pathFor(name), path) << name;
}

TEST_F(ComPortJob, MappedPortsAreListedAfterTheDesignedOnes)
{
    std::vector<std::string> names;
    for (const AvailablePort &port : availablePorts())
        names.push_back(port.name);
    for (const std::string &mapped : {bytesPort, measurePort, hangupPort})
        EXPECT_NE(std::find(names.begin(), names.end(), mapped), names.end()) << mapped;
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const std::string &l, const std::string &r) {
        return l.size() != r.size() ? l.size() < r.size() : l < r;
    }));

    form->PortSelect->showPopup();
    EXPECT_EQ(form->PortSelect->itemText(0), QStringLiteral("COM1"));
    EXPECT_NE(form->PortSelect->findText(QString::fromStdString(measurePort)), -1);
    form->PortSelect->hidePopup();
}

TEST_F(ComPortJob, ControlsPutTheirExactBytesOnTheComPort)
{
    Capture capture(capturePath);
    openPort(bytesPort);
    ASSERT_TRUE(portOpenState()) << takeErrorBox().toStdString();

    form->MotorA->setValue(0);
    form->MotorB->setValue(255);
    form->StartB->click();
    EXPECT_EQ(hexBytes(capture.take(27)), hexBytes(burst(0, 255) + Apply));

    form->MotorA->setValue(59);
    form->MotorB->setValue(62);
    form->StopB->click();
    EXPECT_EQ(hexBytes(capture.take(27)), hexBytes(burst(0, 0) + Apply));
    EXPECT_EQ(form->MotorA->value(), 59);

    QTest::keyPress(form->MotorA, Qt::Key_Right);
    EXPECT_EQ(hexBytes(capture.take(24)), hexBytes(burst(60, 62)));
    form->Plynule->setChecked(true);
    QTest::keyPress(form->MotorB, Qt::Key_Left);
    EXPECT_EQ(hexBytes(capture.take(27)), hexBytes(burst(60, 61) + Apply));

    // A stop sent just before closing still leaves the port.
    form->StopB->click();
    form->ZavriB->click();
    EXPECT_TRUE(portClosedState());
    EXPECT_EQ(hexBytes(capture.takeRest()), hexBytes(burst(0, 0) + Apply));
    EXPECT_EQ(takeErrorBox(), QString());
}

TEST_F(ComPortJob, MeasurementAtLineSpeedLoadsTheChart)
{
    openPort(measurePort);
    ASSERT_TRUE(portOpenState()) << takeErrorBox().toStdString();
    // The fresh simulator's motors rest at 0, as the model starts.
    measure(100, 150);
    ASSERT_TRUE(waitFor([&] { return form->ContainerA.rowCount() == 80; }, 10s)) << takeErrorBox().toStdString();

    EXPECT_TRUE(containersHoldTheModel(form->ContainerA, form->ContainerB, 100, 150));
    // The simulator's last 20 records come and go; then the open port is quiet.
    EXPECT_TRUE(waitFor([&] { return Store.SampleCount == 100; }));
    EXPECT_TRUE(staysIdle());
    form->ZavriB->click();
    EXPECT_EQ(takeErrorBox(), QString());
}

TEST_F(ComPortJob, HangUpShowsOneBoxClosesAndAnotherPortMeasures)
{
    openPort(hangupPort);
    ASSERT_TRUE(portOpenState()) << takeErrorBox().toStdString();
    measure(100, 150);
    ASSERT_TRUE(waitFor([&] { return form->Errors->current() != nullptr; }, 10s));
    EXPECT_TRUE(portClosedState());
    EXPECT_FALSE(form->ComPort->isOpen());
    EXPECT_EQ(Store.SampleCount, 50);

    // Half a second with the box up: no second box, and the process stays idle.
    EXPECT_TRUE(staysIdle());
    EXPECT_TRUE(form->Errors->waiting().isEmpty());
    EXPECT_TRUE(takeErrorBox().startsWith(QStringLiteral("Read error (")));

    openPort(measurePort);
    ASSERT_TRUE(portOpenState()) << takeErrorBox().toStdString();
    measure(20, 30);
    EXPECT_TRUE(waitFor([&] { return form->ContainerA.rowCount() == 80; }, 10s)) << takeErrorBox().toStdString();
    form->ZavriB->click();
    EXPECT_EQ(takeErrorBox(), QString());
}

TEST_F(ComPortJob, UnknownPortFailsWithTheSystemsTextAndStaysClosed)
{
    // The system's own answer for the same name is the expected one.
    const HANDLE probe = ::CreateFileW(L"\\\\.\\COM42", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_OVERLAPPED, nullptr);
    ASSERT_EQ(probe, INVALID_HANDLE_VALUE) << "COM42 exists here";
    const DWORD error = ::GetLastError();

    openPort("COM42");
    EXPECT_TRUE(portClosedState());
    EXPECT_EQ(takeErrorBox().toStdString(),
              "Unable to open specified device COM42 (" + std::to_string(error) + "), " + systemText(error));
}

// Last: it makes the bytes port's simulator measure, which the tests above do not expect.
TEST_F(ComPortJob, QuietOpenPortRaisesNoReadEvents)
{
    auto device = std::make_unique<WinSerialDevice>();
    WinSerialDevice *events = device.get();
    SerialPort port(std::move(device), nullptr);
    std::string received;
    QObject::connect(&port, &SerialPort::rxChar, [&] { received += port.readAll(); });
    port.setDeviceName(QString::fromStdString(bytesPort));
    port.open();
    port.write(">M;");
    ASSERT_TRUE(waitFor([&] { return received.size() >= 500; })) << received.size() << " bytes of 100 records";

    // Every read event so far brought bytes; with the line quiet there must be none.
    int wakeUps = 0;
    QObject::connect(events, &SerialDevice::readable, [&] { ++wakeUps; });
    waitFor([] { return false; }, 500ms);
    EXPECT_EQ(wakeUps, 0);
    EXPECT_EQ(received.size(), 500u);
    port.close();
}

} // namespace
