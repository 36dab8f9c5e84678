#pragma once

#include <optional>
#include <system_error>

// Which portable condition (errno's name for it) a Win32 error number stands for, so that
// code() == std::errc::permission_denied holds for a Windows error as it does for errno. It
// needs no Windows header and is built on every platform, so that the table is tested on
// Linux too; Win32Error.cpp checks these numbers against <windows.h>.
namespace win32 {
inline constexpr unsigned long InvalidFunction = 1;       // ERROR_INVALID_FUNCTION
inline constexpr unsigned long FileNotFound = 2;          // ERROR_FILE_NOT_FOUND
inline constexpr unsigned long PathNotFound = 3;          // ERROR_PATH_NOT_FOUND
inline constexpr unsigned long AccessDenied = 5;          // ERROR_ACCESS_DENIED
inline constexpr unsigned long InvalidHandle = 6;         // ERROR_INVALID_HANDLE
inline constexpr unsigned long NotEnoughMemory = 8;       // ERROR_NOT_ENOUGH_MEMORY
inline constexpr unsigned long OutOfMemory = 14;          // ERROR_OUTOFMEMORY
inline constexpr unsigned long BadUnit = 20;              // ERROR_BAD_UNIT
inline constexpr unsigned long NotReady = 21;             // ERROR_NOT_READY
inline constexpr unsigned long BadCommand = 22;           // ERROR_BAD_COMMAND
inline constexpr unsigned long Crc = 23;                  // ERROR_CRC
inline constexpr unsigned long WriteFault = 29;           // ERROR_WRITE_FAULT
inline constexpr unsigned long ReadFault = 30;            // ERROR_READ_FAULT
inline constexpr unsigned long GenFailure = 31;           // ERROR_GEN_FAILURE
inline constexpr unsigned long SharingViolation = 32;     // ERROR_SHARING_VIOLATION
inline constexpr unsigned long BadNetPath = 53;           // ERROR_BAD_NETPATH
inline constexpr unsigned long DevNotExist = 55;          // ERROR_DEV_NOT_EXIST
inline constexpr unsigned long InvalidParameter = 87;     // ERROR_INVALID_PARAMETER
inline constexpr unsigned long InvalidName = 123;         // ERROR_INVALID_NAME
inline constexpr unsigned long Busy = 170;                // ERROR_BUSY
inline constexpr unsigned long OperationAborted = 995;    // ERROR_OPERATION_ABORTED
inline constexpr unsigned long IoDevice = 1117;           // ERROR_IO_DEVICE
inline constexpr unsigned long OldWinVersion = 1150;      // ERROR_OLD_WIN_VERSION
inline constexpr unsigned long DeviceNotConnected = 1167; // ERROR_DEVICE_NOT_CONNECTED
inline constexpr unsigned long DeviceRemoved = 1617;      // ERROR_DEVICE_REMOVED
} // namespace win32

// None for a number that has no portable meaning.
std::optional<std::errc> win32PortableCondition(unsigned long errorNumber) noexcept;

// The Win32 error category without its texts: the Windows build adds FormatMessage's.
class Win32ConditionCategory : public std::error_category {
public:
    std::error_condition default_error_condition(int errorNumber) const noexcept override;
};
