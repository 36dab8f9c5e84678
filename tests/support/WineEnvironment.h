#pragma once

// What tests/windows/run-under-wine.sh hands the Windows suites: the COM ports and files it
// mapped, in environment variables, and Windows's own words for the errors they meet.

#include <QString>

#include <windows.h>

#include <cstdlib>
#include <string>

// The variable's value; empty where the runner did not set it.
inline std::string fromEnvironment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

// Windows's own words for an error number, as the serial port puts them into its messages.
inline std::string systemText(DWORD error)
{
    wchar_t text[512] = {};
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                                          MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text, 512, nullptr);
    QString message = QString::fromWCharArray(text, static_cast<int>(length));
    while (message.endsWith(QLatin1Char('\n')) || message.endsWith(QLatin1Char('\r')))
        message.chop(1);
    return message.toStdString();
}
