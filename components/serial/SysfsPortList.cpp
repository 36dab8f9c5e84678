#include "serial/SysfsPortList.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <tuple>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// "ttyS12" → {"ttyS", 12}: names sort by their stem, then by number, so ttyUSB10 follows ttyUSB9.
std::pair<std::string, unsigned long> stemAndNumber(const std::string &name)
{
    std::size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1])))
        --digits;
    const std::string tail = name.substr(digits);
    // More digits than a number holds: order by the stem alone.
    const unsigned long number = tail.empty() || tail.size() > 9 ? 0 : std::stoul(tail);
    return {name.substr(0, digits), number};
}

bool listedBefore(const AvailablePort &a, const AvailablePort &b)
{
    const auto [stemA, numberA] = stemAndNumber(a.name);
    const auto [stemB, numberB] = stemAndNumber(b.name);
    return std::tie(stemA, numberA, a.name) < std::tie(stemB, numberB, b.name);
}

bool isUartName(const std::string &name)
{
    return name.size() > 4 && name.starts_with("ttyS") && std::isdigit(static_cast<unsigned char>(name[4]));
}

// A sysfs attribute's text without its trailing newline; empty when there is none.
std::string attribute(const fs::path &file)
{
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

// The USB device a terminal belongs to is the nearest directory above its device that has an
// idVendor; the interface and the port in between have none.
void describeUsb(AvailablePort &port, const fs::path &device, const fs::path &sysfs)
{
    std::error_code error;
    const fs::path top = fs::weakly_canonical(sysfs, error);
    fs::path dir = fs::canonical(device, error);
    if (error)
        return;
    for (; dir.has_relative_path() && dir != top; dir = dir.parent_path()) {
        if (!fs::exists(dir / "idVendor", error))
            continue;
        for (const std::string &part : {attribute(dir / "product"), attribute(dir / "manufacturer")}) {
            if (!part.empty())
                port.description += (port.description.empty() ? "" : ", ") + part;
        }
        port.serialNumber = attribute(dir / "serial");
        return;
    }
}

AvailablePort describe(const std::string &name, const fs::path &device, const fs::path &sysfs)
{
    AvailablePort port{name, {}, {}, {}};
    if (isUartName(name)) {
        // The port box also offers it by its other name, which means the same device.
        const unsigned long number = stemAndNumber(name).second;
        if (number < 256)
            port.sameAs = AvailablePort::OtherName{AvailablePort::OtherName::Kind::Com,
                                                   static_cast<unsigned>(number + 1)};
        return port;
    }
    describeUsb(port, device, sysfs);
    return port;
}

// The serial core tells the port's type in sysfs, which spares opening the port: an open
// raises DTR and RTS on a port nobody holds, and the controller expects both off. Without
// that attribute the probe asks the driver.
bool uartPresent(const fs::path &classEntry, const fs::path &deviceNode, const UartProbe &probe)
{
    const std::string type = attribute(classEntry / "type");
    if (!type.empty() && std::all_of(type.begin(), type.end(), [](unsigned char c) { return std::isdigit(c); }))
        return type != "0"; // PORT_UNKNOWN
    return probe && probe(deviceNode);
}

} // namespace

bool uartAnswers(const fs::path &deviceNode)
{
    const int fd = ::open(deviceNode.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == EBUSY;
    serial_struct info{};
    const bool known = ::ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
    ::close(fd);
    return known;
}

std::vector<AvailablePort> listSysfsPorts(const SysfsPortSources &sources)
{
    std::vector<AvailablePort> ports;
    std::error_code error;
    fs::directory_iterator entry(sources.sysfs / "class" / "tty", error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        const fs::path device = entry->path() / "device";
        std::error_code ignored;
        if (!fs::exists(device, ignored) || !fs::exists(sources.dev / name, ignored))
            continue;
        if (isUartName(name) && !uartPresent(entry->path(), sources.dev / name, sources.uartPresent))
            continue;
        ports.push_back(describe(name, device, sources.sysfs));
    }
    std::sort(ports.begin(), ports.end(), listedBefore);
    return ports;
}

std::vector<AvailablePort> availablePorts()
{
    return listSysfsPorts({});
}
