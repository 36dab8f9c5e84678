#include "serial/SerialPort.h"

#include "serial/SerialDevice.h"
#include "serial/SerialPortError.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <climits>
#include <utility>

namespace {

using std::chrono::milliseconds;

const char *const OpenPortMessage = "Can't perform this operation while port is open";

milliseconds remainingUntil(std::chrono::steady_clock::time_point deadline)
{
    const auto left = deadline - std::chrono::steady_clock::now();
    return std::max(milliseconds{0}, std::chrono::duration_cast<milliseconds>(left));
}

} // namespace

SerialPort::SerialPort(QObject *parent)
    : SerialPort(createSerialDevice(), parent)
{
}

SerialPort::SerialPort(std::unique_ptr<SerialDevice> device, QObject *parent)
    : QObject(parent)
    , m_device(std::move(device))
{
    connect(m_device.get(), &SerialDevice::readable, this, &SerialPort::onReadable);
    connect(m_device.get(), &SerialDevice::writable, this, &SerialPort::onWritable);
}

SerialPort::~SerialPort()
{
    close();
}

void SerialPort::setDeviceName(const QString &name)
{
    if (isOpen())
        throw SerialPortError(OpenPortMessage);
    m_deviceName = name;
}

bool SerialPort::isOpen() const
{
    return m_device->isOpen();
}

void SerialPort::ensureOpen() const
{
    if (!isOpen())
        throw SerialPortError("Port is not open");
}

void SerialPort::open()
{
    if (isOpen())
        throw SerialPortError(OpenPortMessage);
    m_device->open(m_deviceName.toStdString());
}

void SerialPort::close()
{
    if (!isOpen())
        return;
    drainBeforeClose();
    closeDevice();
}

void SerialPort::closeDevice()
{
    m_device->close();
    m_queue.clear();
    m_queueHead = 0;
    m_received.clear();
}

void SerialPort::drainBeforeClose()
{
    // A stop sent just before closing must still reach the motors.
    const auto deadline = Clock::now() + WriteTimeout;
    try {
        pushQueue();
        while (bytesQueued() > 0 && Clock::now() < deadline) {
            waitForProgress(deadline);
            pushQueue();
        }
    } catch (const SerialPortError &) {
        // The device is failing anyway; closing it is all that is left to do.
    }
}

std::size_t SerialPort::bytesQueued() const
{
    return m_queue.size() - m_queueHead + m_device->driverOutputPending();
}

void SerialPort::write(std::string_view message)
{
    ensureOpen();
    const auto deadline = Clock::now() + WriteTimeout;
    pushQueueOrLose();
    while (bytesQueued() + message.size() > OutputQueueSize) {
        if (Clock::now() >= deadline)
            throw SerialPortError("Output buffer is full. Please check comm status.");
        waitForProgress(deadline);
        pushQueueOrLose();
    }
    m_queue.append(message);
    pushQueueOrLose();
}

void SerialPort::waitForProgress(Clock::time_point deadline)
{
    m_device->waitForRoom(remainingUntil(deadline));
}

void SerialPort::pushQueueOrLose()
{
    try {
        pushQueue();
    } catch (const SerialPortError &) {
        loseDevice();
        throw;
    }
}

void SerialPort::pushQueue()
{
    if (m_queueHead < m_queue.size())
        m_queueHead += m_device->write(std::string_view(m_queue).substr(m_queueHead));
    if (m_queueHead == m_queue.size()) {
        m_queue.clear();
        m_queueHead = 0;
    } else if (m_queueHead > OutputQueueSize) {
        m_queue.erase(0, m_queueHead);
        m_queueHead = 0;
    }
    m_device->setWritableNotification(m_queueHead < m_queue.size());
}

void SerialPort::onWritable()
{
    try {
        pushQueue();
    } catch (const SerialPortError &error) {
        loseDevice();
        emit errorOccurred(QString::fromStdString(error.what()));
    }
}

std::string SerialPort::readAll()
{
    ensureOpen();
    std::string bytes;
    bytes.swap(m_received);
    try {
        m_device->readAvailable(bytes);
    } catch (const SerialPortError &) {
        // The notifier sees the failure again at once and reports it; keep what did arrive.
    }
    return bytes;
}

void SerialPort::onReadable()
{
    if (m_delivering) // never inside a handler that is itself handling received characters
        return;
    std::string failure;
    try {
        m_device->readAvailable(m_received);
    } catch (const SerialPortError &error) {
        failure = error.what();
    }
    if (!m_received.empty()) {
        const QScopedValueRollback delivering(m_delivering, true);
        emit rxChar(static_cast<int>(std::min<std::size_t>(m_received.size(), INT_MAX)));
    }
    if (!failure.empty() && isOpen()) {
        loseDevice();
        emit errorOccurred(QString::fromStdString(failure));
    }
}

void SerialPort::loseDevice()
{
    // Closed at once: nothing can be sent any more, and a hung-up device would keep the
    // notifier firing.
    closeDevice();
    emit deviceLost();
}
