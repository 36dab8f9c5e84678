#include "appcore/TerminalOutput.h"

#include <windows.h>

#include <cstdio>

void attachToParentTerminal()
{
    // Redirected output has a handle already; without one there is no console of our own.
    if (GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) != FILE_TYPE_UNKNOWN)
        return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE)
        return;
    SetStdHandle(STD_OUTPUT_HANDLE, console);
    SetStdHandle(STD_ERROR_HANDLE, console);
}

void writeToTerminal(TerminalStream stream, const QString &text)
{
    std::FILE *file = stream == TerminalStream::Error ? stderr : stdout;
    std::fflush(file);
    const HANDLE handle = GetStdHandle(stream == TerminalStream::Error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    // A console shows UTF-16 as it is; its code page (852 for Czech) would garble bytes.
    if (handle && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        DWORD written = 0;
        WriteConsoleW(handle, reinterpret_cast<const wchar_t *>(text.utf16()), static_cast<DWORD>(text.size()),
                      &written, nullptr);
        return;
    }
    std::fputs(text.toUtf8().constData(), file);
    std::fflush(file);
}
