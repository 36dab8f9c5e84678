#include "appcore/WholeFile.h"

#include <QSaveFile>

#include <algorithm>

namespace WholeFile {

std::optional<QString> write(const QString &path, QByteArrayView bytes)
{
    QSaveFile file(path);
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

std::optional<QString> checkWritable(const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    file.cancelWriting();
    return std::nullopt;
}

} // namespace WholeFile
