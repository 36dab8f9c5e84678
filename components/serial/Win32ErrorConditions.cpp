#include "serial/Win32ErrorConditions.h"

std::optional<std::errc> win32PortableCondition(unsigned long errorNumber) noexcept
{
    using namespace win32;
    switch (errorNumber) {
    // Nothing by that name: a COM port no driver announces opens with ERROR_FILE_NOT_FOUND.
    case FileNotFound:
    case PathNotFound:
    case InvalidName:
    case BadNetPath:
        return std::errc::no_such_file_or_directory;
    case BadUnit:
    case DevNotExist:
        return std::errc::no_such_device;
    // Windows also says this when another program holds the COM port open. It cannot be told
    // from a refusal, so it stays what it says rather than a guess at busy.
    case AccessDenied:
        return std::errc::permission_denied;
    // Someone else has the device: what a refused lock (EBUSY) is on Linux.
    case SharingViolation:
    case Busy:
        return std::errc::device_or_resource_busy;
    // The device failed or went away under a read or write: a USB adapter pulled out ends the
    // pending operations (aborted, not connected, removed) or makes them fail as a device
    // fault, and WinSerialDevice reports a read or write that ends short as aborted. Linux
    // reads EIO from a terminal whose device has gone. An abort is never a cancellation of
    // ours: the port cancels its operations only when it closes, and then reports nothing.
    case NotReady:
    case BadCommand:
    case Crc:
    case WriteFault:
    case ReadFault:
    case GenFailure:
    case OperationAborted:
    case IoDevice:
    case DeviceNotConnected:
    case DeviceRemoved:
        return std::errc::io_error;
    case InvalidHandle:
        return std::errc::bad_file_descriptor;
    case NotEnoughMemory:
    case OutOfMemory:
        return std::errc::not_enough_memory;
    case InvalidParameter:
        return std::errc::invalid_argument;
    default:
        return std::nullopt;
    }
}

std::error_condition Win32ConditionCategory::default_error_condition(int errorNumber) const noexcept
{
    if (const std::optional<std::errc> condition = win32PortableCondition(static_cast<unsigned long>(errorNumber)))
        return std::make_error_condition(*condition);
    return {errorNumber, *this};
}
