#include "SysfsTree.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const fs::path UsbHost = "devices/pci0000:00/0000:00:14.0/usb1";

void writeAttribute(const fs::path &file, const std::string &value)
{
    if (value.empty())
        return;
    std::ofstream(file) << value << '\n';
}

} // namespace

SysfsTree::SysfsTree()
{
    std::string pattern = (fs::temp_directory_path() / "prechodovka-sysfs-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    m_root = pattern;
    m_sysfs = m_root / "sys";
    m_dev = m_root / "dev";
    fs::create_directories(m_sysfs / "class" / "tty");
    fs::create_directories(m_dev);
}

SysfsTree::~SysfsTree()
{
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
}

void SysfsTree::addTerminal(const std::string &name, const fs::path &directory, const std::string &deviceLink)
{
    const fs::path where = m_sysfs / "devices" / directory;
    fs::create_directories(where);
    if (!deviceLink.empty())
        fs::create_directory_symlink(deviceLink, where / "device");
    fs::create_directory_symlink(fs::path("../../devices") / directory, m_sysfs / "class" / "tty" / name);
    std::ofstream(m_dev / name);
}

fs::path SysfsTree::usbDevice(const UsbDevice &usb)
{
    const fs::path device = m_sysfs / UsbHost / usb.port;
    fs::create_directories(device);
    writeAttribute(device / "idVendor", "0403");
    writeAttribute(device / "idProduct", "6001");
    writeAttribute(device / "product", usb.product);
    writeAttribute(device / "manufacturer", usb.manufacturer);
    writeAttribute(device / "serial", usb.serial);
    return fs::path("pci0000:00/0000:00:14.0/usb1") / usb.port / (usb.port + ":1.0");
}

void SysfsTree::addUart(const std::string &name)
{
    addTerminal(name, fs::path("platform/serial8250/tty") / name, "../../../serial8250");
}

void SysfsTree::addUsbSerial(const std::string &name, const UsbDevice &usb)
{
    const fs::path interface = usbDevice(usb);
    addTerminal(name, interface / name / "tty" / name, "../../../" + name);
}

void SysfsTree::addAcm(const std::string &name, const UsbDevice &usb)
{
    const fs::path interface = usbDevice(usb);
    addTerminal(name, interface / "tty" / name, "../../../" + interface.filename().string());
}

void SysfsTree::addVirtual(const std::string &name)
{
    addTerminal(name, fs::path("virtual/tty") / name, {});
}

void SysfsTree::unplug(const std::string &name)
{
    const fs::path link = m_sysfs / "class" / "tty" / name;
    // The USB device goes with its interfaces and attributes: the nearest directory with an idVendor.
    const fs::path top = fs::canonical(m_sysfs);
    fs::path gone = fs::canonical(link / "device");
    while (gone != top && !fs::exists(gone / "idVendor"))
        gone = gone.parent_path();
    if (gone == top)
        throw std::logic_error(name + " is no USB adapter");
    fs::remove(link);
    fs::remove_all(gone);
    fs::remove(m_dev / name);
}

void SysfsTree::removeNode(const std::string &name)
{
    fs::remove(m_dev / name);
}

void SysfsTree::setAttribute(const fs::path &relative, const std::string &value)
{
    writeAttribute(m_sysfs / relative, value);
}
