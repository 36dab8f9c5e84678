#pragma once

#include <functional>

// Calls `handler` on the main thread, from the event loop, when the program is asked to end:
// SIGINT (Ctrl+C in a terminal), SIGTERM (kill, timeout(1), a CI job cancelled) and SIGHUP (its
// terminal gone); on Windows Ctrl+C, Ctrl+Break and the console window closing. The program then
// ends the way it chooses instead of being killed in the middle of a write. `status` is the exit
// status that tells them apart, 128 and the signal's number as a shell gives it: 130 for Ctrl+C
// and Ctrl+Break, 143 for SIGTERM, 129 for SIGHUP and a closing console.
void onInterrupt(std::function<void(int status)> handler);
