#include "cli/FileIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// A name that does not exist yet: its folder's real path and its own name, through links that
// lead to nothing yet, as the writer makes the file there.
QString resolvedPath(const QString &name)
{
    QString path = QFileInfo(name).absoluteFilePath();
    for (int depth = 0; depth < 40 && QFileInfo(path).isSymLink(); ++depth)
        path = QFileInfo(path).symLinkTarget();
    const QFileInfo info(QDir::cleanPath(path));
    const QString folder = info.absoluteDir().canonicalPath();
    return folder.isEmpty() ? info.absoluteFilePath() : folder + QLatin1Char('/') + info.fileName();
}

} // namespace

FileIdentity fileIdentity(const QString &name)
{
    FileIdentity identity;
    struct stat status {};
    if (::stat(QFile::encodeName(name).constData(), &status) == 0) {
        identity.id = std::pair{static_cast<unsigned long long>(status.st_dev),
                                static_cast<unsigned long long>(status.st_ino)};
    }
    identity.path = resolvedPath(name);
    return identity;
}
