#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class SerialDevice;

// A serial port with a queued, order-keeping output and a received-characters event that is
// delivered on the GUI thread. Failures throw SerialPortError.
class SerialPort : public QObject {
    Q_OBJECT
public:
    // Bytes waiting to leave, counting what the driver still holds, may not exceed this.
    static constexpr std::size_t OutputQueueSize = 2048;
    // How long a write waits for room, and how long closing waits for the queue to drain.
    static constexpr std::chrono::milliseconds WriteTimeout{1000};

    // On the device of the platform this program was built for.
    explicit SerialPort(QObject *parent = nullptr);
    SerialPort(std::unique_ptr<SerialDevice> device, QObject *parent);
    ~SerialPort() override;

    QString deviceName() const { return m_deviceName; }
    void setDeviceName(const QString &name);

    void open();
    // Gives queued messages up to WriteTimeout to leave, then discards the rest and closes.
    void close();
    bool isOpen() const;

    // Queues one whole message and returns; waits (without running events) only when the
    // queue has no room for it, and throws when none is made within WriteTimeout.
    void write(std::string_view message);
    // Everything received so far, without waiting.
    std::string readAll();

    std::size_t bytesQueued() const;

signals:
    // Newly received characters are waiting; count is how many (at least 1).
    void rxChar(int count);
    // The device failed while open and the port has closed itself.
    void deviceLost();
    // A failure found outside any call of ours (while sending queued bytes or receiving).
    void errorOccurred(const QString &message);

private:
    using Clock = std::chrono::steady_clock;

    void onReadable();
    void onWritable();
    void pushQueue();
    void pushQueueOrLose();
    // Blocks, without running events, until the queue may have moved or the deadline passed.
    void waitForProgress(Clock::time_point deadline);
    void drainBeforeClose();
    void closeDevice();
    void loseDevice();
    void ensureOpen() const;

    std::unique_ptr<SerialDevice> m_device;
    QString m_deviceName;
    std::string m_queue; // accepted messages the driver has not taken yet
    std::size_t m_queueHead = 0;
    std::string m_received; // read by the notifier, handed out by readAll()
    bool m_delivering = false;
};
