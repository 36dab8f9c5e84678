#include "appcore/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

RegularFileOpen openRegularFile(QFile &file, QString &reason)
{
    // O_NONBLOCK: opening a FIFO without a writer returns at once instead of waiting; a regular
    // file reads the same with it.
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason = qt_error_string(errno);
        return RegularFileOpen::Failed;
    }
    // Judged on what was opened, not on the name: a link is followed once, by open() itself.
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return RegularFileOpen::NotRegular;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        reason = file.errorString();
        return RegularFileOpen::Failed;
    }
    return RegularFileOpen::Opened;
}
