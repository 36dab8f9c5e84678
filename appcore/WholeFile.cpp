#include "appcore/WholeFile.h"

#include "appcore/WholeFileTarget.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

// How a name is written: a regular file or a new name whole (a link to one: its target, in the
// target's folder, the link kept); whatever else exists through itself, as it is. A folder goes
// the whole way and is refused there, in Qt's words ("Filename refers to a directory").
enum class Kind { Whole, Direct };

Kind kindOf(const QString &path)
{
    if (WholeFileTarget::isOwnDescriptor(path))
        return Kind::Direct;
    const QFileInfo info(path); // a link is judged by what it leads to
    return !info.exists() || info.isFile() || info.isDir() ? Kind::Whole : Kind::Direct;
}

// The end of a chain of links, so that the rename goes to the target and the links stay; the name
// itself where it is no link. A link to nothing yet is followed too: the file is made there.
QString renameTarget(const QString &path)
{
    QString target = QFileInfo(path).absoluteFilePath();
    for (int depth = 0; depth < 40; ++depth) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            break;
        target = info.symLinkTarget();
    }
    return target;
}

std::optional<QString> writeWhole(const QString &path, QByteArrayView bytes)
{
    QSaveFile file(renameTarget(path));
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    for (qsizetype at = 0; written && at < bytes.size();) {
        const qint64 count = file.write(bytes.data() + at, bytes.size() - at);
        written = count > 0;
        at += static_cast<qsizetype>(std::max<qint64>(count, 0));
    }
    // commit() flushes, syncs the temporary file to the disk and renames it over `path`; the
    // destructor removes the temporary file of a write that failed.
    if (written && file.commit())
        return std::nullopt;
    return file.errorString();
}

} // namespace

namespace WholeFile {

std::optional<QString> write(const QString &path, QByteArrayView bytes)
{
    switch (kindOf(path)) {
    case Kind::Direct: {
        QString reason;
        const int fd = WholeFileTarget::openDirect(path, reason);
        if (fd < 0)
            return reason;
        reason = WholeFileTarget::writeAndClose(fd, bytes.data(), bytes.size());
        return reason.isEmpty() ? std::nullopt : std::optional(reason);
    }
    case Kind::Whole:
        break;
    }
    return writeWhole(path, bytes);
}

std::optional<QString> checkWritable(const QString &path)
{
    switch (kindOf(path)) {
    case Kind::Direct:
        // Not opened: a FIFO would wait here for its reader, a socket would take a connection.
        if (!WholeFileTarget::isOwnDescriptor(path) && !QFileInfo(path).isWritable())
            return qt_error_string(EACCES);
        return std::nullopt;
    case Kind::Whole:
        break;
    }
    QSaveFile file(renameTarget(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    file.cancelWriting();
    return std::nullopt;
}

} // namespace WholeFile
