#pragma once

#include <system_error>

// A Win32 error number (GetLastError()); its message is the system's own text for it, as
// FormatMessage gives it, without the trailing line break.
std::error_code win32ErrorCode(unsigned long errorNumber);
// The calling thread's last Win32 error.
std::error_code lastWin32Error();
