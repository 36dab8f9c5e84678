#pragma once

#include <QString>

// What an output's name stands for, as the one file writer decides how to write it. One
// implementation per operating system, chosen by CMake.
namespace WholeFileTarget {

// The program's own standard output or error by a name (/dev/stdout, /dev/fd/1,
// /proc/self/fd/1, or a link to one of them): whatever that descriptor is, even a regular file
// opened by the shell for appending, it is written through and never replaced.
bool isOwnDescriptor(const QString &path);

// Opens for writing what exists and is no regular file (a FIFO, a device, a socket, the
// program's own descriptor by name), without creating or truncating anything. A descriptor, or
// -1 with the system's reason.
int openDirect(const QString &path, QString &reason);

// Writes all of `size` bytes to `fd` and closes it; the system's reason, or empty.
QString writeAndClose(int fd, const char *data, qsizetype size);

} // namespace WholeFileTarget
