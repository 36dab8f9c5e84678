#pragma once

#include "serial/Win32ErrorConditions.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <system_error>

// What each Win32 error number must compare equal to, and by that alone: the Linux suite checks
// the table through the category's portable part, the Windows suite through the real category.
struct Win32ConditionCase {
    unsigned long number;
    const char *name;
    std::optional<std::errc> condition;
};

inline constexpr Win32ConditionCase Win32ConditionCases[] = {
    {win32::FileNotFound, "ERROR_FILE_NOT_FOUND", std::errc::no_such_file_or_directory},
    {win32::PathNotFound, "ERROR_PATH_NOT_FOUND", std::errc::no_such_file_or_directory},
    {win32::InvalidName, "ERROR_INVALID_NAME", std::errc::no_such_file_or_directory},
    {win32::BadNetPath, "ERROR_BAD_NETPATH", std::errc::no_such_file_or_directory},
    {win32::BadUnit, "ERROR_BAD_UNIT", std::errc::no_such_device},
    {win32::DevNotExist, "ERROR_DEV_NOT_EXIST", std::errc::no_such_device},
    {win32::AccessDenied, "ERROR_ACCESS_DENIED", std::errc::permission_denied},
    {win32::SharingViolation, "ERROR_SHARING_VIOLATION", std::errc::device_or_resource_busy},
    {win32::Busy, "ERROR_BUSY", std::errc::device_or_resource_busy},
    {win32::NotReady, "ERROR_NOT_READY", std::errc::io_error},
    {win32::BadCommand, "ERROR_BAD_COMMAND", std::errc::io_error},
    {win32::Crc, "ERROR_CRC", std::errc::io_error},
    {win32::WriteFault, "ERROR_WRITE_FAULT", std::errc::io_error},
    {win32::ReadFault, "ERROR_READ_FAULT", std::errc::io_error},
    {win32::GenFailure, "ERROR_GEN_FAILURE", std::errc::io_error},
    {win32::OperationAborted, "ERROR_OPERATION_ABORTED", std::errc::io_error},
    {win32::IoDevice, "ERROR_IO_DEVICE", std::errc::io_error},
    {win32::DeviceNotConnected, "ERROR_DEVICE_NOT_CONNECTED", std::errc::io_error},
    {win32::DeviceRemoved, "ERROR_DEVICE_REMOVED", std::errc::io_error},
    {win32::InvalidHandle, "ERROR_INVALID_HANDLE", std::errc::bad_file_descriptor},
    {win32::NotEnoughMemory, "ERROR_NOT_ENOUGH_MEMORY", std::errc::not_enough_memory},
    {win32::OutOfMemory, "ERROR_OUTOFMEMORY", std::errc::not_enough_memory},
    {win32::InvalidParameter, "ERROR_INVALID_PARAMETER", std::errc::invalid_argument},
    // No portable meaning: equal to none, not even to the errno value of the same number.
    {win32::InvalidFunction, "ERROR_INVALID_FUNCTION", std::nullopt},
    {win32::OldWinVersion, "ERROR_OLD_WIN_VERSION", std::nullopt},
};

// Each code against every condition of the table and the errno conditions of its own number, so
// that a number mapped to a wrong condition fails as well as one mapped to none.
inline void expectConditionsOfTheTable(const std::function<std::error_code(unsigned long)> &codeFor)
{
    for (const Win32ConditionCase &row : Win32ConditionCases) {
        const std::error_code code = codeFor(row.number);
        for (const Win32ConditionCase &other : Win32ConditionCases) {
            if (!other.condition)
                continue;
            EXPECT_EQ(code == *other.condition, row.condition == other.condition)
                << row.name << " against " << std::make_error_condition(*other.condition).message();
        }
        const std::error_condition sameNumber(static_cast<int>(row.number), std::generic_category());
        EXPECT_EQ(code == sameNumber, row.condition && std::make_error_condition(*row.condition) == sameNumber)
            << row.name << " against errno " << row.number;
    }
}
