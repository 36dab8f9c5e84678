#include "cli/Interrupt.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <windows.h>

namespace {

std::function<void(int)> &interruptHandler()
{
    static std::function<void(int)> handler;
    return handler;
}

BOOL WINAPI consoleControl(DWORD event)
{
    int status = 0;
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        status = 130;
        break;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        status = 129;
        break;
    default:
        return FALSE;
    }
    // Windows calls this on a thread of its own; the port belongs to the main thread.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [status] { interruptHandler()(status); }, Qt::QueuedConnection);
    // The console closing ends the process as soon as this returns (or after 5 s): wait here for
    // the main thread to send Stop, close the port, write the files and exit, which ends this
    // thread too.
    if (status == 129)
        Sleep(INFINITE);
    return TRUE;
}

} // namespace

void onInterrupt(std::function<void(int status)> handler)
{
    interruptHandler() = std::move(handler);
    SetConsoleCtrlHandler(consoleControl, TRUE);
}
