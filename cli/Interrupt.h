#pragma once

#include <functional>

// Calls `handler` on the main thread, from the event loop, when the user interrupts the
// program: SIGINT (Ctrl+C in a terminal), on Windows Ctrl+C and Ctrl+Break in the console. The
// program then ends the way it chooses instead of being killed in the middle of a write.
void onInterrupt(std::function<void()> handler);
