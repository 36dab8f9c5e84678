#pragma once

#include "serial/SerialDevice.h"

#include <windows.h>

#include <optional>
#include <system_error>

class QWinEventNotifier;

// A serial device on the Win32 API, opened for overlapped I/O. One 1-byte read is always
// pending as the wait for received bytes; its completion event and that of the current
// write reach the GUI thread through event notifiers, so there is no thread of our own and
// no polling.
class WinSerialDevice final : public SerialDevice {
    Q_OBJECT
public:
    WinSerialDevice();
    ~WinSerialDevice() override;

    void open(const std::string &deviceName) override;
    void close() override;
    bool isOpen() const override { return m_handle != INVALID_HANDLE_VALUE; }

    std::size_t write(std::string_view bytes) override;
    std::size_t driverOutputPending() const override;
    void waitForRoom(std::chrono::milliseconds limit) override;
    void readAvailable(std::string &into) override;
    void setWritableNotification(bool enabled) override;

    // "COM10" is opened as \\.\COM10, which also works for COM1-COM9; a name that starts
    // with \\ is already a device path.
    static std::wstring pathFor(const std::string &deviceName);

private:
    void startRead();
    // Takes the pending read's byte or failure once it has completed; false while pending.
    bool finishRead(bool wait);
    bool finishWrite(bool wait);
    void onReadEvent();
    void onWriteEvent();

    HANDLE m_handle = INVALID_HANDLE_VALUE;

    OVERLAPPED m_readOverlapped{};
    char m_readByte = 0;
    bool m_readPending = false;
    std::string m_received; // taken from completed reads, not yet handed out
    std::optional<std::error_code> m_readFailure;
    QWinEventNotifier *m_readNotifier = nullptr;

    OVERLAPPED m_writeOverlapped{};
    std::string m_writing; // the bytes of the write in flight; the system reads them from here
    bool m_writePending = false;
    std::optional<std::error_code> m_writeFailure;
    bool m_wantWritable = false;
    QWinEventNotifier *m_writeNotifier = nullptr;
};
