#include "serial/PosixSerialDevice.h"

#include "serial/SerialPortError.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <thread>
#include <utility>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

std::unique_ptr<SerialDevice> createSerialDevice()
{
    return std::make_unique<PosixSerialDevice>();
}

namespace {

// Closes a half-opened device when a later step of the opening throws.
struct FdGuard {
    int fd;
    ~FdGuard()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int release() { return std::exchange(fd, -1); }
};

void configureLine(int fd)
{
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
        throw SerialPortError::fromSystem("Error writing dcb (%d), %s", errnoCode(errno));
    ::cfmakeraw(&tio);
    ::cfsetispeed(&tio, B9600);
    ::cfsetospeed(&tio, B9600);
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CREAD | CLOCAL;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    if (::tcsetattr(fd, TCSANOW, &tio) != 0)
        throw SerialPortError::fromSystem("Error writing dcb (%d), %s", errnoCode(errno));
}

void configureTimeouts(int fd)
{
    // With O_NONBLOCK a read returns at once with what has arrived; VMIN 1 makes an empty
    // read say EAGAIN, so that a read of 0 bytes can only mean the device hung up.
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
        throw SerialPortError::fromSystem("Error setting timeouts (%d), %s", errnoCode(errno));
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &tio) != 0)
        throw SerialPortError::fromSystem("Error setting timeouts (%d), %s", errnoCode(errno));
}

void lowerModemLines(int fd)
{
    // Linux raises DTR and RTS on open; the controller expects both off.
    int lines = TIOCM_DTR | TIOCM_RTS;
    if (::ioctl(fd, TIOCMBIC, &lines) != 0 && errno != ENOTTY && errno != EINVAL)
        throw SerialPortError::fromSystem("Error writing dcb (%d), %s", errnoCode(errno));
}

} // namespace

PosixSerialDevice::PosixSerialDevice() = default;

PosixSerialDevice::~PosixSerialDevice()
{
    close();
}

std::string PosixSerialDevice::pathFor(const std::string &deviceName)
{
    // "COM1".."COM256" in any case are the on-board UARTs /dev/ttyS0..., as Wine, Cygwin and
    // MSYS name them, so the port box's designed names open real ports.
    if (deviceName.size() > 3 && deviceName.size() <= 6 && deviceName[3] != '0'
        && std::equal(deviceName.begin(), deviceName.begin() + 3, "COM",
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; })
        && std::all_of(deviceName.begin() + 3, deviceName.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
        const int number = std::stoi(deviceName.substr(3));
        if (number <= 256)
            return "/dev/ttyS" + std::to_string(number - 1);
    }
    if (deviceName.empty() || deviceName.starts_with('/') || deviceName.starts_with("./")
        || deviceName.starts_with("../"))
        return deviceName;
    return "/dev/" + deviceName;
}

void PosixSerialDevice::open(const std::string &deviceName)
{
    const std::string path = pathFor(deviceName);
    // The message names the device that was tried when it is not what the operator typed.
    const std::string tried = path == deviceName ? deviceName : deviceName + " (" + path + ")";
    // O_NONBLOCK also keeps the open itself from hanging on a FIFO or a modem waiting for carrier.
    FdGuard fd{::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)};
    if (fd.fd < 0)
        throw SerialPortError::openFailed(tried, errnoCode(errno));

    struct stat info {};
    if (::fstat(fd.fd, &info) != 0)
        throw SerialPortError::openFailed(tried, errnoCode(errno));
    if (!S_ISCHR(info.st_mode) || !::isatty(fd.fd))
        throw SerialPortError::openFailed(tried, errnoCode(ENOTTY));

    // flock holds against a second instance and other programs that honour it, root included;
    // TIOCEXCL adds the kernel's own refusal for everybody else who is not root.
    if (::flock(fd.fd, LOCK_EX | LOCK_NB) != 0)
        throw SerialPortError::openFailed(tried, errnoCode(errno == EWOULDBLOCK ? EBUSY : errno));
    ::ioctl(fd.fd, TIOCEXCL);

    configureLine(fd.fd);
    // Start with an empty input buffer: what arrived before the opening belongs to nobody.
    if (::tcflush(fd.fd, TCIFLUSH) != 0)
        throw SerialPortError::fromSystem("Error initializing buffers (%d), %s", errnoCode(errno));
    configureTimeouts(fd.fd);
    lowerModemLines(fd.fd);

    m_fd = fd.release();
    m_readNotifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &SerialDevice::readable);
    m_writeNotifier = new QSocketNotifier(m_fd, QSocketNotifier::Write, this);
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &SerialDevice::writable);
}

void PosixSerialDevice::close()
{
    if (m_fd < 0)
        return;
    delete m_readNotifier;
    m_readNotifier = nullptr;
    delete m_writeNotifier;
    m_writeNotifier = nullptr;
    // What the driver still holds is discarded, or a real UART's close would wait up to 30 s
    // for it. Only then: on a pseudo-terminal the flush would also drop bytes already
    // delivered to the other side but not yet read there.
    if (driverOutputPending() > 0)
        ::tcflush(m_fd, TCOFLUSH);
    ::ioctl(m_fd, TIOCNXCL);
    ::close(m_fd);
    m_fd = -1;
}

std::size_t PosixSerialDevice::write(std::string_view bytes)
{
    if (bytes.empty())
        return 0;
    for (;;) {
        const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
        if (written >= 0)
            return static_cast<std::size_t>(written);
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return 0;
        throw SerialPortError::fromSystem("Write error (%d), %s", errnoCode(errno));
    }
}

std::size_t PosixSerialDevice::driverOutputPending() const
{
    int pending = 0;
    if (m_fd < 0 || ::ioctl(m_fd, TIOCOUTQ, &pending) != 0 || pending < 0)
        return 0;
    return static_cast<std::size_t>(pending);
}

void PosixSerialDevice::waitForRoom(std::chrono::milliseconds limit)
{
    pollfd pfd{m_fd, POLLOUT, 0};
    const int ms = static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, limit.count()));
    if (::poll(&pfd, 1, ms) == 1 && (pfd.revents & POLLOUT) != 0 && driverOutputPending() > 0) {
        // The driver has room but still holds bytes: they leave at line speed, and Linux
        // wakes nobody when its output count drops, so look again shortly.
        std::this_thread::sleep_for(std::min(std::chrono::milliseconds{2}, limit));
    }
}

void PosixSerialDevice::readAvailable(std::string &into)
{
    // Bounded, so that a peer flooding the line cannot keep the GUI thread in here:
    // the notifier fires again for the rest.
    constexpr int MaxChunks = 16;
    char chunk[4096];
    for (int chunks = 0; chunks < MaxChunks;) {
        const ssize_t got = ::read(m_fd, chunk, sizeof chunk);
        if (got > 0) {
            into.append(chunk, static_cast<std::size_t>(got));
            if (static_cast<std::size_t>(got) < sizeof chunk)
                return; // drained; another read would only say EAGAIN
            ++chunks;
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // A read of nothing from a readable terminal with VMIN 1 means it was hung up.
        throw SerialPortError::fromSystem("Read error (%d), %s", errnoCode(got == 0 ? EIO : errno));
    }
}

void PosixSerialDevice::setWritableNotification(bool enabled)
{
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(enabled);
}
