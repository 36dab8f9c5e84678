#pragma once

#include <QFile>
#include <QString>

// Opening a file to read only when it is a regular file (or a link to one): a FIFO, a device or
// a link to one is refused at once rather than waited on, as a plain QFile::open() of a FIFO
// waits for a writer for good. One implementation per operating system, chosen by CMake.
enum class RegularFileOpen { Opened, NotRegular, Failed };

// Opens `file` (named already) read-only; on Failed, `reason` says why in the system's words.
RegularFileOpen openRegularFile(QFile &file, QString &reason);
