#include "PseudoTerminal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace motorsim {

namespace {
std::string systemError(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}
} // namespace

PseudoTerminal::~PseudoTerminal()
{
    close();
}

bool PseudoTerminal::open(std::string& error)
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0) {
        error = systemError("posix_openpt");
        return false;
    }
    if (grantpt(master_) != 0) {
        error = systemError("grantpt");
        return false;
    }
    if (unlockpt(master_) != 0) {
        error = systemError("unlockpt");
        return false;
    }
    char name[128];
    if (const int rc = ptsname_r(master_, name, sizeof name); rc != 0) {
        errno = rc;
        error = systemError("ptsname_r");
        return false;
    }
    path_ = name;

    // No flock here: the program takes an exclusive lock on the terminal side itself.
    terminal_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (terminal_ < 0) {
        error = systemError(("open " + path_).c_str());
        return false;
    }
    termios tio{};
    if (tcgetattr(terminal_, &tio) != 0) {
        error = systemError("tcgetattr");
        return false;
    }
    cfmakeraw(&tio);
    tio.c_cflag = (tio.c_cflag & ~(CSIZE | PARENB | CSTOPB | CRTSCTS)) | CS8 | CREAD | CLOCAL;
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, B9600);
    cfsetospeed(&tio, B9600);
    if (tcsetattr(terminal_, TCSANOW, &tio) != 0) {
        error = systemError("tcsetattr");
        return false;
    }

    const int flags = fcntl(master_, F_GETFL);
    if (flags < 0 || fcntl(master_, F_SETFL, flags | O_NONBLOCK) != 0) {
        error = systemError("fcntl");
        return false;
    }
    return true;
}

int PseudoTerminal::unreadByProgram() const
{
    if (terminal_ < 0)
        return 0;
    // A poll on the terminal side first pushes bytes still on their way from the
    // master into the line discipline, where the count below sees them.
    pollfd pfd{terminal_, POLLIN, 0};
    (void)::poll(&pfd, 1, 0);
    int queued = 0;
    if (ioctl(terminal_, FIONREAD, &queued) != 0)
        return 0;
    return queued;
}

void PseudoTerminal::close()
{
    if (master_ >= 0)
        ::close(master_);
    if (terminal_ >= 0)
        ::close(terminal_);
    master_ = terminal_ = -1;
}

bool TerminalLink::place(const std::string& linkPath, const std::string& target, std::string& error)
{
    struct stat st {};
    if (lstat(linkPath.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            error = linkPath + " exists and is not a symbolic link; not replacing it";
            return false;
        }
    } else if (errno != ENOENT) {
        error = systemError(("lstat " + linkPath).c_str());
        return false;
    }

    // Made under a temporary name and renamed over the old link, so the path never
    // points nowhere while being replaced.
    const std::string temporary = linkPath + ".motor-sim." + std::to_string(getpid());
    ::unlink(temporary.c_str());
    if (symlink(target.c_str(), temporary.c_str()) != 0) {
        error = systemError(("symlink " + linkPath).c_str());
        return false;
    }
    if (rename(temporary.c_str(), linkPath.c_str()) != 0) {
        error = systemError(("rename to " + linkPath).c_str());
        ::unlink(temporary.c_str());
        return false;
    }
    linkPath_ = linkPath;
    target_ = target;
    return true;
}

void TerminalLink::remove()
{
    if (linkPath_.empty())
        return;
    std::vector<char> buffer(target_.size() + 2);
    const ssize_t length = readlink(linkPath_.c_str(), buffer.data(), buffer.size());
    if (length >= 0 && std::string(buffer.data(), static_cast<std::size_t>(length)) == target_)
        ::unlink(linkPath_.c_str());
    linkPath_.clear();
}

} // namespace motorsim
