#include "PseudoTerminal.h"
#include "serial/SysfsPortList.h"
#include "SysfsTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>

void PrintTo(const AvailablePort &port, std::ostream *out)
{
    *out << '{' << port.name << ", \"" << port.description << "\", \"" << port.serialNumber << '"';
    if (port.sameAs)
        *out << ", COM" << port.sameAs->number;
    *out << '}';
}

namespace {

namespace fs = std::filesystem;
using Com = AvailablePort::OtherName;
using Kind = Com::Kind;

// Answers for the UARTs named real, and notes every node it was asked about.
struct ProbeRecord {
    std::set<std::string> real;
    std::set<std::string> asked;
};

UartProbe recordingProbe(ProbeRecord &record)
{
    return [&record](const fs::path &node) {
        record.asked.insert(node.filename().string());
        return record.real.contains(node.filename().string());
    };
}

TEST(SysfsPortList, ListsTerminalsWithHardwareInNaturalOrder)
{
    SysfsTree tree;
    for (const char *name : {"console", "ptmx", "tty0", "tty1"})
        tree.addVirtual(name);
    for (const char *name : {"ttyS0", "ttyS1", "ttyS2", "ttyS3", "ttyS10"})
        tree.addUart(name);
    tree.addUsbSerial("ttyUSB0", {"1-2", "FT232R USB UART", "FTDI", "A50285BI"});
    tree.addUsbSerial("ttyUSB10", {"1-4", "USB-Serial Controller", "", ""});
    tree.addUsbSerial("ttyUSB2", {"1-5", "", "", ""});
    tree.addAcm("ttyACM0", {"1-3", "Arduino Uno", "Arduino (www.arduino.cc)", "85736323838351F0E1A1"});

    ProbeRecord probe{{"ttyS0", "ttyS10"}, {}};
    const std::vector<AvailablePort> expected{
        {"ttyACM0", "Arduino Uno, Arduino (www.arduino.cc)", "85736323838351F0E1A1", {}},
        {"ttyS0", "", "", Com{Kind::Com, 1}},
        {"ttyS10", "", "", Com{Kind::Com, 11}},
        {"ttyUSB0", "FT232R USB UART, FTDI", "A50285BI", {}},
        {"ttyUSB2", "", "", {}},
        {"ttyUSB10", "USB-Serial Controller", "", {}},
    };
    EXPECT_EQ(listSysfsPorts({tree.sysfs(), tree.dev(), recordingProbe(probe)}), expected);
    // Only the on-board UARTs are opened to ask; adapters are taken as they are.
    EXPECT_EQ(probe.asked, (std::set<std::string>{"ttyS0", "ttyS1", "ttyS2", "ttyS3", "ttyS10"}));
}

TEST(SysfsPortList, PortTypeInSysfsSparesOpeningTheUart)
{
    SysfsTree tree;
    tree.addUart("ttyS0");
    tree.addUart("ttyS1");
    tree.addUart("ttyS2");
    // 4 is a 16550A; 0 is "unknown", what the driver gives a UART that is not there.
    tree.setAttribute("class/tty/ttyS0/type", "4");
    tree.setAttribute("class/tty/ttyS1/type", "0");
    ProbeRecord probe{{"ttyS1", "ttyS2"}, {}};
    EXPECT_EQ(listSysfsPorts({tree.sysfs(), tree.dev(), recordingProbe(probe)}),
              (std::vector<AvailablePort>{{"ttyS0", "", "", Com{Kind::Com, 1}}, {"ttyS2", "", "", Com{Kind::Com, 3}}}));
    EXPECT_EQ(probe.asked, std::set<std::string>{"ttyS2"});
}

TEST(SysfsPortList, LeavesOutWhatCannotBeOpened)
{
    SysfsTree tree;
    tree.addUsbSerial("ttyUSB0", {"1-2", "FT232R USB UART", "FTDI", "A50285BI"});
    tree.addUsbSerial("ttyUSB1", {"1-3", "CP2102", "Silicon Labs", "0001"});
    tree.addAcm("ttyACM0", {"1-4", "Arduino Uno", "", ""});
    tree.addUart("ttyS0");
    const auto everyUart = [](const fs::path &) { return true; };
    const SysfsPortSources sources{tree.sysfs(), tree.dev(), everyUart};
    ASSERT_EQ(listSysfsPorts(sources).size(), 4u);

    // Unplugged: its sysfs goes. A node missing under /dev (a container sharing the host's
    // sysfs) and a device link that leads nowhere (pulled while listing) leave it out too.
    tree.unplug("ttyUSB1");
    tree.removeNode("ttyS0");
    fs::remove_all(fs::canonical(tree.sysfs() / "class/tty/ttyACM0/device"));
    EXPECT_EQ(listSysfsPorts(sources),
              (std::vector<AvailablePort>{{"ttyUSB0", "FT232R USB UART, FTDI", "A50285BI", {}}}));

    // No probe at all: no UART can be vouched for.
    tree.addUart("ttyS1");
    EXPECT_EQ(listSysfsPorts({tree.sysfs(), tree.dev(), {}}).size(), 1u);

    EXPECT_TRUE(listSysfsPorts({tree.sysfs() / "missing", tree.dev(), everyUart}).empty());
}

TEST(SysfsPortList, ProbeSeesNoUartInWhatIsNone)
{
    PseudoTerminal pty;
    EXPECT_FALSE(uartAnswers(pty.path()));
    EXPECT_FALSE(uartAnswers("/dev/null"));
    EXPECT_FALSE(uartAnswers("/nonexistent/ttyS0"));
}

} // namespace
