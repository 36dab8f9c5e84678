#include "serial/AvailablePorts.h"

#include <windows.h>
// After windows.h, which they need.
#include <devguid.h>
#include <setupapi.h>

#include <QString>

#include <algorithm>
#include <map>

namespace {

std::string toUtf8(const std::wstring &text)
{
    return QString::fromStdWString(text).toStdString();
}

// The serial ports the drivers have announced: HKLM\HARDWARE\DEVICEMAP\SERIALCOMM holds one
// value per port, its data the port's name.
std::vector<std::wstring> announcedPorts()
{
    std::vector<std::wstring> names;
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE, &key)
        != ERROR_SUCCESS)
        return names;
    for (DWORD index = 0;; ++index) {
        wchar_t valueName[256];
        DWORD valueNameLength = 256;
        wchar_t data[256] = {};
        DWORD dataSize = sizeof data - sizeof(wchar_t);
        DWORD type = 0;
        const LONG result = ::RegEnumValueW(key, index, valueName, &valueNameLength, nullptr, &type,
                                            reinterpret_cast<BYTE *>(data), &dataSize);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        if (result == ERROR_SUCCESS && type == REG_SZ && data[0] != L'\0')
            names.emplace_back(data);
    }
    ::RegCloseKey(key);
    return names;
}

// "USB Serial Port (COM7)" and the like, by port name, for the devices of the Ports class.
std::map<std::wstring, std::wstring> friendlyNames()
{
    std::map<std::wstring, std::wstring> names;
    const HDEVINFO devices = ::SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    if (devices == INVALID_HANDLE_VALUE)
        return names;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD index = 0; ::SetupDiEnumDeviceInfo(devices, index, &device); ++index) {
        const HKEY key = ::SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_QUERY_VALUE);
        if (key == INVALID_HANDLE_VALUE)
            continue;
        wchar_t port[256] = {};
        DWORD size = sizeof port - sizeof(wchar_t);
        DWORD type = 0;
        const bool named = ::RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE *>(port), &size)
                            == ERROR_SUCCESS
                        && type == REG_SZ;
        ::RegCloseKey(key);
        wchar_t friendly[512] = {};
        if (named
            && ::SetupDiGetDeviceRegistryPropertyW(devices, &device, SPDRP_FRIENDLYNAME, nullptr,
                                                   reinterpret_cast<BYTE *>(friendly),
                                                   sizeof friendly - sizeof(wchar_t), nullptr))
            names.emplace(port, friendly);
    }
    ::SetupDiDestroyDeviceInfoList(devices);
    return names;
}

// COM3 before COM10.
bool listedBefore(const AvailablePort &left, const AvailablePort &right)
{
    const auto number = [](const std::string &name) {
        const auto digits = name.find_first_of("0123456789");
        return digits == std::string::npos ? -1 : std::atoi(name.c_str() + digits);
    };
    const auto prefix = [](const std::string &name) { return name.substr(0, name.find_first_of("0123456789")); };
    if (prefix(left.name) != prefix(right.name))
        return left.name < right.name;
    if (number(left.name) != number(right.name))
        return number(left.name) < number(right.name);
    return left.name < right.name;
}

} // namespace

std::vector<AvailablePort> availablePorts()
{
    const std::map<std::wstring, std::wstring> friendly = friendlyNames();
    std::vector<AvailablePort> ports;
    for (const std::wstring &name : announcedPorts()) {
        const auto description = friendly.find(name);
        ports.push_back(
            {toUtf8(name), description == friendly.end() ? std::string() : toUtf8(description->second), {}, {}});
    }
    std::sort(ports.begin(), ports.end(), listedBefore);
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
    return ports;
}
