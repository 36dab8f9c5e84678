#pragma once

#include <QString>

// Makes standard output and standard error reach the terminal the program was started from.
// A Windows program of the GUI subsystem has no console: started from one, it writes into that
// one from here on, unless its output was redirected already (into a file or a pipe). Elsewhere
// the terminal is there anyway and nothing changes.
void attachToParentTerminal();

enum class TerminalStream { Output, Error };

// Writes `text` whole: to a Windows console as UTF-16, which it shows in any code page, and
// anywhere else as UTF-8.
void writeToTerminal(TerminalStream stream, const QString &text);
