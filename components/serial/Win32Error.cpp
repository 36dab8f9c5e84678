#include "serial/Win32Error.h"

#include "serial/Win32ErrorConditions.h"

#include <windows.h>

#include <string>

// The numbers the portable conditions are chosen by, as Windows defines them.
static_assert(win32::InvalidFunction == ERROR_INVALID_FUNCTION);
static_assert(win32::FileNotFound == ERROR_FILE_NOT_FOUND);
static_assert(win32::PathNotFound == ERROR_PATH_NOT_FOUND);
static_assert(win32::AccessDenied == ERROR_ACCESS_DENIED);
static_assert(win32::InvalidHandle == ERROR_INVALID_HANDLE);
static_assert(win32::NotEnoughMemory == ERROR_NOT_ENOUGH_MEMORY);
static_assert(win32::OutOfMemory == ERROR_OUTOFMEMORY);
static_assert(win32::BadUnit == ERROR_BAD_UNIT);
static_assert(win32::NotReady == ERROR_NOT_READY);
static_assert(win32::BadCommand == ERROR_BAD_COMMAND);
static_assert(win32::Crc == ERROR_CRC);
static_assert(win32::WriteFault == ERROR_WRITE_FAULT);
static_assert(win32::ReadFault == ERROR_READ_FAULT);
static_assert(win32::GenFailure == ERROR_GEN_FAILURE);
static_assert(win32::SharingViolation == ERROR_SHARING_VIOLATION);
static_assert(win32::BadNetPath == ERROR_BAD_NETPATH);
static_assert(win32::DevNotExist == ERROR_DEV_NOT_EXIST);
static_assert(win32::InvalidParameter == ERROR_INVALID_PARAMETER);
static_assert(win32::InvalidName == ERROR_INVALID_NAME);
static_assert(win32::Busy == ERROR_BUSY);
static_assert(win32::OperationAborted == ERROR_OPERATION_ABORTED);
static_assert(win32::IoDevice == ERROR_IO_DEVICE);
static_assert(win32::OldWinVersion == ERROR_OLD_WIN_VERSION);
static_assert(win32::DeviceNotConnected == ERROR_DEVICE_NOT_CONNECTED);
static_assert(win32::DeviceRemoved == ERROR_DEVICE_REMOVED);

namespace {

std::string toUtf8(const wchar_t *text, int length)
{
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

class Win32Category final : public Win32ConditionCategory {
public:
    const char *name() const noexcept override { return "win32"; }

    std::string message(int errorNumber) const override
    {
        wchar_t *text = nullptr;
        const DWORD length = ::FormatMessageW(
            FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
            static_cast<DWORD>(errorNumber), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
            reinterpret_cast<wchar_t *>(&text), 0, nullptr);
        if (length == 0 || !text)
            return "Unknown error " + std::to_string(static_cast<DWORD>(errorNumber));
        std::string message = toUtf8(text, static_cast<int>(length));
        ::LocalFree(text);
        while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
            message.pop_back();
        return message;
    }
};

} // namespace

std::error_code win32ErrorCode(unsigned long errorNumber)
{
    static const Win32Category category;
    return {static_cast<int>(errorNumber), category};
}

std::error_code lastWin32Error()
{
    return win32ErrorCode(::GetLastError());
}
