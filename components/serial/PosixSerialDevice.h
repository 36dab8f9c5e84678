#pragma once

#include "serial/SerialDevice.h"

class QSocketNotifier;

// A serial device on POSIX termios. Readiness comes from socket notifiers on the GUI thread.
class PosixSerialDevice final : public SerialDevice {
    Q_OBJECT
public:
    PosixSerialDevice();
    ~PosixSerialDevice() override;

    void open(const std::string &deviceName) override;
    void close() override;
    bool isOpen() const override { return m_fd >= 0; }

    std::size_t write(std::string_view bytes) override;
    std::size_t driverOutputPending() const override;
    void waitForRoom(std::chrono::milliseconds limit) override;
    void readAvailable(std::string &into) override;
    void setWritableNotification(bool enabled) override;

    // "COM1" means /dev/ttyS0, "ttyUSB0" /dev/ttyUSB0; names starting with "/", "./" or "../"
    // are paths.
    static std::string pathFor(const std::string &deviceName);

private:
    int m_fd = -1;
    QSocketNotifier *m_readNotifier = nullptr;
    QSocketNotifier *m_writeNotifier = nullptr;
};
