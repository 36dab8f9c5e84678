#pragma once

#include <QStringList>

#include <optional>

// The program's command line: -h/--help and -v/--version, besides Qt's own options (-platform
// and the like), which QApplication takes out of it.

// Answers --help and --version on the terminal before any window system is touched, so that
// they work without a display, in the language chosen in the window: the exit status when it
// did, nothing when the program is to start as usual.
std::optional<int> answerOnTerminal(int argc, char **argv);

// Once QApplication has taken its options out of `arguments` (and the language is applied): an
// option or argument that is none of ours is said on standard error, and the exit status
// returned; nothing when all is well.
std::optional<int> refuseUnknownArguments(const QStringList &arguments);
