#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// A file written whole or not at all: the export's "Uložit data…", the journal's files, and the
// command line's -o and --json. One home, so that all three fail the same way, and none replaces
// what is no regular file.
namespace WholeFile {

// One rule for every output. A regular file or a new name: written whole, as below; a symbolic
// link is followed and kept, the file written in its target's folder. Whatever else exists (a
// FIFO, a device, a socket, the program's own standard output or error by a name such as
// /dev/stdout or /proc/self/fd/1) is opened and written through, never renamed over, truncated
// as a file or removed. A folder is an error ("Filename refers to a directory").
//
// Written whole: `bytes` go into a temporary file beside the target, synchronises it to the disk (a journal's
// file must survive the machine going down right after) and only then renames it over `path`.
// Unbuffered and in a loop: a write cut short (a full disk, a file-size limit) returns what fit,
// and the next one fails with the system's reason. (Through its buffer, QSaveFile of Qt 6.4 lost
// the reason and even committed such a cut-short file over the old one.) On failure `path` stays
// as it was and the temporary file is removed. Returns the system's reason ("File too large",
// "No space left on device"), or nothing once written.
std::optional<QString> write(const QString &path, QByteArrayView bytes);

// Whether `path` can be written as write() writes it: its folder exists and takes a temporary
// file, and `path` is no folder; what is written through is only checked for the permission, not
// opened (a FIFO would wait for its reader). Leaves nothing behind. The system's reason, or nothing.
std::optional<QString> checkWritable(const QString &path);

} // namespace WholeFile
