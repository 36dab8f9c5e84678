#include "cli/Interrupt.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <windows.h>

namespace {

std::function<void()> &interruptHandler()
{
    static std::function<void()> handler;
    return handler;
}

BOOL WINAPI consoleControl(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    // Windows calls this on a thread of its own; the port belongs to the main thread.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { interruptHandler()(); }, Qt::QueuedConnection);
    return TRUE;
}

} // namespace

void onInterrupt(std::function<void()> handler)
{
    interruptHandler() = std::move(handler);
    SetConsoleCtrlHandler(consoleControl, TRUE);
}
