/*
 * Creates the simulator's pseudo-terminal and an optional symbolic link to its terminal side. open
 * builds the pair in order: master, grant, unlock, name, terminal side, raw 9600 8N1 settings,
 * then a non-blocking master. Any failure returns the system's reason through systemError. The
 * descriptors stay open after a failure and are released by close, which the destructor also
 * calls. TerminalLink swaps its link in atomically and removes it only if it still points at the
 * recorded target.
 */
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
    // Reads errno, so each caller must make the failing call immediately before.
    return std::string(what) + ": " + std::strerror(errno);
}
} // namespace

PseudoTerminal::~PseudoTerminal()
{
    close();
}

bool PseudoTerminal::open(std::string& error)
{
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0) {
        error = systemError("posix_openpt");
        return false;
    }
    if (grantpt(m_master) != 0) {
        error = systemError("grantpt");
        return false;
    }
    if (unlockpt(m_master) != 0) {
        error = systemError("unlockpt");
        return false;
    }
    char name[128];
    // ptsname_r returns its error number instead of setting errno, so it is copied to errno for
    // systemError.
    if (const int rc = ptsname_r(m_master, name, sizeof name); rc != 0) {
        errno = rc;
        error = systemError("ptsname_r");
        return false;
    }
    m_path = name;

    // No flock here: the program takes an exclusive lock on the terminal side itself.
    m_terminal = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (m_terminal < 0) {
        error = systemError(("open " + m_path).c_str());
        return false;
    }
    termios tio{};
    if (tcgetattr(m_terminal, &tio) != 0) {
        error = systemError("tcgetattr");
        return false;
    }
    cfmakeraw(&tio);
    // No parity, one stop bit, no hardware flow control; CLOCAL ignores modem control lines.
    tio.c_cflag = (tio.c_cflag & ~(CSIZE | PARENB | CSTOPB | CRTSCTS)) | CS8 | CREAD | CLOCAL;
    // A read on the terminal side waits for at least one byte, with no inter-byte timer.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, B9600);
    cfsetospeed(&tio, B9600);
    if (tcsetattr(m_terminal, TCSANOW, &tio) != 0) {
        error = systemError("tcsetattr");
        return false;
    }

    const int flags = fcntl(m_master, F_GETFL);
    // Non-blocking master: a full line makes write fail with EAGAIN instead of stalling the loop.
    if (flags < 0 || fcntl(m_master, F_SETFL, flags | O_NONBLOCK) != 0) {
        error = systemError("fcntl");
        return false;
    }
    return true;
}

int PseudoTerminal::unreadByProgram() const
{
    if (m_terminal < 0)
        return 0;
    // A poll on the terminal side first pushes bytes still on their way from the
    // master into the line discipline, where the count below sees them.
    pollfd pfd{m_terminal, POLLIN, 0};
    (void)::poll(&pfd, 1, 0);
    int queued = 0;
    // FIONREAD counts bytes in the terminal side's input queue; a failed call reports 0, the same
    // as none left.
    if (ioctl(m_terminal, FIONREAD, &queued) != 0)
        return 0;
    return queued;
}

void PseudoTerminal::close()
{
    if (m_master >= 0)
        ::close(m_master);
    if (m_terminal >= 0)
        ::close(m_terminal);
    // Resetting to -1 makes a second close, such as the destructor after an explicit close, do
    // nothing.
    m_master = m_terminal = -1;
}

bool TerminalLink::place(const std::string& linkPath, const std::string& target, std::string& error)
{
    struct stat st {};
    // lstat inspects the link itself rather than what it points to; a missing path (ENOENT) is
    // accepted.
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
    // symlink fails if the name exists, hence the unlink of a leftover temporary above.
    if (symlink(target.c_str(), temporary.c_str()) != 0) {
        error = systemError(("symlink " + linkPath).c_str());
        return false;
    }
    if (rename(temporary.c_str(), linkPath.c_str()) != 0) {
        error = systemError(("rename to " + linkPath).c_str());
        ::unlink(temporary.c_str());
        return false;
    }
    m_linkPath = linkPath;
    m_target = target;
    return true;
}

void TerminalLink::remove()
{
    if (m_linkPath.empty())
        return;
    // Two bytes more than the target: a longer link target then reads back longer and fails the
    // comparison instead of matching a truncated prefix.
    std::vector<char> buffer(m_target.size() + 2);
    const ssize_t length = readlink(m_linkPath.c_str(), buffer.data(), buffer.size());
    // readlink does not add a terminating NUL, so the string is built from the returned length.
    if (length >= 0 && std::string(buffer.data(), static_cast<std::size_t>(length)) == m_target)
        ::unlink(m_linkPath.c_str());
    // Cleared even when the link was not removed, so later calls return at once.
    m_linkPath.clear();
}

} // namespace motorsim
