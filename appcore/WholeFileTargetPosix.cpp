#include "appcore/WholeFileTarget.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace {

// The descriptor a name of the process's own descriptors stands for, following the links a
// person or the system made to it (/dev/stdout → /proc/self/fd/1); none for any other name.
std::optional<int> ownDescriptor(QString path)
{
    static const QRegularExpression byNumber(QStringLiteral("^/(?:dev|proc/self|proc/(\\d+))/fd/(\\d+)$"));
    static const QRegularExpression byName(QStringLiteral("^/dev/std(out|err)$"));
    // As deep as the system itself follows links.
    for (int depth = 0; depth < 40 && !path.isEmpty(); ++depth) {
        if (const auto named = byName.match(path); named.hasMatch())
            return named.captured(1) == QLatin1String("out") ? STDOUT_FILENO : STDERR_FILENO;
        if (const auto numbered = byNumber.match(path); numbered.hasMatch()) {
            const QString pid = numbered.captured(1);
            if (pid.isEmpty() || pid.toLongLong() == static_cast<long long>(::getpid()))
                return numbered.captured(2).toInt();
            return std::nullopt;
        }
        const QFileInfo info(path);
        if (!info.isSymLink())
            return std::nullopt;
        path = info.symLinkTarget();
    }
    return std::nullopt;
}

// A socket's name takes no open(): it is connected to, and what is written goes to its listener.
int connectSocket(const QByteArray &name)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(name.size()) >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

} // namespace

namespace WholeFileTarget {

bool isOwnDescriptor(const QString &path)
{
    return ownDescriptor(QFileInfo(path).absoluteFilePath()).has_value();
}

int openDirect(const QString &path, QString &reason)
{
    if (const auto own = ownDescriptor(QFileInfo(path).absoluteFilePath())) {
        const int fd = ::fcntl(*own, F_DUPFD_CLOEXEC, 0);
        if (fd < 0)
            reason = qt_error_string(errno);
        return fd;
    }
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    int fd = -1;
    if (::stat(name.constData(), &status) == 0 && S_ISSOCK(status.st_mode))
        fd = connectSocket(name);
    else
        fd = ::open(name.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        reason = qt_error_string(errno);
    return fd;
}

QString writeAndClose(int fd, const char *data, qsizetype size)
{
    QString reason;
    for (qsizetype at = 0; at < size;) {
        const ssize_t count = ::write(fd, data + at, static_cast<std::size_t>(size - at));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            reason = qt_error_string(count < 0 ? errno : ENOSPC);
            break;
        }
        at += count;
    }
    if (::close(fd) != 0 && reason.isEmpty() && errno != EINTR)
        reason = qt_error_string(errno);
    return reason;
}

} // namespace WholeFileTarget
