#include "appcore/WholeFileTarget.h"

#include <QFileInfo>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>

namespace WholeFileTarget {

bool isOwnDescriptor(const QString &)
{
    // Windows names its console and its pipes (CON, \\.\pipe\…), not its descriptors.
    return false;
}

int openDirect(const QString &path, QString &reason)
{
    const int fd = ::_wopen(reinterpret_cast<const wchar_t *>(path.utf16()), _O_WRONLY | _O_BINARY);
    if (fd < 0)
        reason = qt_error_string(errno);
    return fd;
}

QString writeAndClose(int fd, const char *data, qsizetype size)
{
    QString reason;
    for (qsizetype at = 0; at < size;) {
        const unsigned chunk = static_cast<unsigned>(std::min<qsizetype>(size - at, 1 << 30));
        const int count = ::_write(fd, data + at, chunk);
        if (count <= 0) {
            reason = qt_error_string(count < 0 ? errno : ENOSPC);
            break;
        }
        at += count;
    }
    if (::_close(fd) != 0 && reason.isEmpty())
        reason = qt_error_string(errno);
    return reason;
}

} // namespace WholeFileTarget
