#pragma once

#include <QObject>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// What the serial port needs from the operating system, for one device at a time.
// Calls that fail throw SerialPortError with the system's error number and text.
class SerialDevice : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~SerialDevice() override = default;

    // Opens the named device for exclusive use and sets the line up:
    // 9600 bit/s, 8 data bits, no parity, 1 stop bit, raw, no flow control, DTR and RTS off.
    virtual void open(const std::string &deviceName) = 0;
    // Closes at once; what the driver still holds for sending is discarded.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Hands over as much as the driver takes now, without waiting; returns how much that was.
    virtual std::size_t write(std::string_view bytes) = 0;
    // Bytes the driver has taken but not yet put on the line.
    virtual std::size_t driverOutputPending() const = 0;
    // Blocks the calling thread, without running events, until the driver may take more or
    // may have put more on the line, or the time is up.
    virtual void waitForRoom(std::chrono::milliseconds limit) = 0;
    // Appends whatever has been received, without waiting. A device that went away throws.
    virtual void readAvailable(std::string &into) = 0;

    // writable() is emitted only while asked for, so an idle port causes no wake-ups.
    virtual void setWritableNotification(bool enabled) = 0;

signals:
    void readable();
    void writable();
};

// The device for the platform this program was built for.
std::unique_ptr<SerialDevice> createSerialDevice();
