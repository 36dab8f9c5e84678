#pragma once

// Makes standard output and standard error reach the terminal the program was started from.
// A Windows program of the GUI subsystem has no console: started from one, it writes into that
// one from here on, unless its output was redirected already (into a file or a pipe). Elsewhere
// the terminal is there anyway and nothing changes.
void attachToParentTerminal();
