#pragma once

#include <filesystem>
#include <string>

// The USB device an adapter's terminal hangs under, with its sysfs attributes; empty ones are
// left out, as the kernel does when the device reports none.
struct UsbDevice {
    std::string port; // its place on the bus, e.g. "1-2"
    std::string product;
    std::string manufacturer;
    std::string serial;
};

// A made-up machine's sysfs and /dev in a temporary folder, laid out as Linux lays them out:
// /sys/class/tty/<name> links to the terminal's directory under /sys/devices, whose "device"
// link leads to the hardware it belongs to. Removed with the object.
class SysfsTree {
public:
    SysfsTree();
    ~SysfsTree();
    SysfsTree(const SysfsTree &) = delete;
    SysfsTree &operator=(const SysfsTree &) = delete;

    const std::filesystem::path &sysfs() const { return m_sysfs; }
    const std::filesystem::path &dev() const { return m_dev; }

    // An 8250 port: the driver makes these whether or not a chip answers.
    void addUart(const std::string &name);
    // A USB-serial adapter (ttyUSB): the terminal sits under the driver's port below the interface.
    void addUsbSerial(const std::string &name, const UsbDevice &usb);
    // A modem-class device (ttyACM): the terminal sits right below the interface.
    void addAcm(const std::string &name, const UsbDevice &usb);
    // A console or pseudo-terminal master: no device behind it.
    void addVirtual(const std::string &name);
    // A USB adapter is pulled: its class link, its USB device and its node go.
    void unplug(const std::string &name);
    // The node under /dev alone goes, as in a container that sees the host's sysfs.
    void removeNode(const std::string &name);
    // An attribute file at a path relative to the sysfs root, e.g. "class/tty/ttyS0/type".
    void setAttribute(const std::filesystem::path &relative, const std::string &value);

private:
    // Makes the terminal's directory (relative to /sys/devices), its class link, its device link
    // (relative to that directory, as the kernel writes it) and its node.
    void addTerminal(const std::string &name, const std::filesystem::path &directory, const std::string &deviceLink);
    std::filesystem::path usbDevice(const UsbDevice &usb);

    std::filesystem::path m_root;
    std::filesystem::path m_sysfs;
    std::filesystem::path m_dev;
};
