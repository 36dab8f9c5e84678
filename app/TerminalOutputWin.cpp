#include "TerminalOutput.h"

#include <windows.h>

#include <cstdio>

void attachToParentTerminal()
{
    // Redirected output has a handle already; without one there is no console of our own.
    if (GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) != FILE_TYPE_UNKNOWN)
        return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
}
