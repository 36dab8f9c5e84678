#include "serial/WinSerialDevice.h"

#include "serial/SerialPortError.h"
#include "serial/Win32Error.h"

#include <QMetaObject>
#include <QString>
#include <QWinEventNotifier>

#include <algorithm>

std::unique_ptr<SerialDevice> createSerialDevice()
{
    return std::make_unique<WinSerialDevice>();
}

namespace {

constexpr DWORD InputBufferSize = 4096;
constexpr DWORD OutputBufferSize = 2048;
// One write in flight carries at most this much; the port keeps the rest in its queue.
constexpr std::size_t MaxWrite = OutputBufferSize;

// Closes a half-opened device when a later step of the opening throws.
struct HandleGuard {
    HANDLE handle;
    ~HandleGuard()
    {
        if (handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle);
    }
    HANDLE release() { return std::exchange(handle, INVALID_HANDLE_VALUE); }
};

void configureLine(HANDLE handle)
{
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!::GetCommState(handle, &dcb))
        throw SerialPortError::fromSystem("Error writing dcb (%d), %s", lastWin32Error());
    dcb.BaudRate = CBR_9600;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    // The modem lines are set through the line settings only: the functions that switch
    // them one by one are missing on some drivers (Wine on a pseudo-terminal among them).
    dcb.fDtrControl = DTR_CONTROL_DISABLE;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fTXContinueOnXoff = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fAbortOnError = FALSE;
    if (!::SetCommState(handle, &dcb))
        throw SerialPortError::fromSystem("Error writing dcb (%d), %s", lastWin32Error());
}

void configureTimeouts(HANDLE handle)
{
    // No time-outs at all: a read ends when it has its bytes. The pending 1-byte read is the
    // wait for input, and a read of what ClearCommError counts completes at once.
    COMMTIMEOUTS timeouts{};
    if (!::SetCommTimeouts(handle, &timeouts))
        throw SerialPortError::fromSystem("Error setting timeouts (%d), %s", lastWin32Error());
}

HANDLE createEvent()
{
    // Manual reset: the event stays set until the next operation starts, so a notification
    // that found the port busy comes again.
    HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!event)
        throw SerialPortError::fromSystem("Error initializing buffers (%d), %s", lastWin32Error());
    return event;
}

} // namespace

WinSerialDevice::WinSerialDevice() = default;

WinSerialDevice::~WinSerialDevice()
{
    close();
}

std::wstring WinSerialDevice::pathFor(const std::string &deviceName)
{
    const std::wstring name = QString::fromStdString(deviceName).toStdWString();
    if (name.starts_with(L"\\\\"))
        return name;
    return L"\\\\.\\" + name;
}

void WinSerialDevice::open(const std::string &deviceName)
{
    HandleGuard handle{::CreateFileW(pathFor(deviceName).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr)};
    if (handle.handle == INVALID_HANDLE_VALUE)
        throw SerialPortError::openFailed(deviceName, lastWin32Error());

    configureLine(handle.handle);
    if (!::SetupComm(handle.handle, InputBufferSize, OutputBufferSize))
        throw SerialPortError::fromSystem("Error initializing buffers (%d), %s", lastWin32Error());
    // Start with an empty input buffer: what arrived before the opening belongs to nobody.
    if (!::PurgeComm(handle.handle, PURGE_RXCLEAR | PURGE_TXCLEAR))
        throw SerialPortError::fromSystem("Error initializing buffers (%d), %s", lastWin32Error());
    configureTimeouts(handle.handle);

    HandleGuard readEvent{createEvent()};
    HandleGuard writeEvent{createEvent()};
    m_readOverlapped = {};
    m_readOverlapped.hEvent = readEvent.release();
    m_writeOverlapped = {};
    m_writeOverlapped.hEvent = writeEvent.release();
    m_handle = handle.release();
    m_received.clear();
    m_readFailure.reset();
    m_writeFailure.reset();
    m_wantWritable = false;

    m_readNotifier = new QWinEventNotifier(m_readOverlapped.hEvent, this);
    connect(m_readNotifier, &QWinEventNotifier::activated, this, &WinSerialDevice::onReadEvent);
    m_writeNotifier = new QWinEventNotifier(m_writeOverlapped.hEvent, this);
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QWinEventNotifier::activated, this, &WinSerialDevice::onWriteEvent);
    startRead();
}

void WinSerialDevice::close()
{
    if (!isOpen())
        return;
    delete m_readNotifier;
    m_readNotifier = nullptr;
    delete m_writeNotifier;
    m_writeNotifier = nullptr;
    // What the driver still holds is discarded; the system must be done with our buffers and
    // events before they go. Output only when some is left: under Wine on a pseudo-terminal
    // the purge also drops bytes already delivered to the other side but not yet read there.
    DWORD purge = PURGE_RXABORT | PURGE_RXCLEAR;
    if (driverOutputPending() > 0)
        purge |= PURGE_TXABORT | PURGE_TXCLEAR;
    ::PurgeComm(m_handle, purge);
    ::CancelIoEx(m_handle, nullptr);
    DWORD ignored = 0;
    if (m_readPending)
        ::GetOverlappedResult(m_handle, &m_readOverlapped, &ignored, TRUE);
    if (m_writePending)
        ::GetOverlappedResult(m_handle, &m_writeOverlapped, &ignored, TRUE);
    m_readPending = false;
    m_writePending = false;
    ::CloseHandle(m_handle);
    m_handle = INVALID_HANDLE_VALUE;
    ::CloseHandle(m_readOverlapped.hEvent);
    ::CloseHandle(m_writeOverlapped.hEvent);
    m_readOverlapped = {};
    m_writeOverlapped = {};
    m_writing.clear();
    m_received.clear();
}

void WinSerialDevice::startRead()
{
    // ReadFile resets the event; it is set again when the byte has come.
    if (m_readPending || m_readFailure)
        return;
    m_readPending = true;
    if (::ReadFile(m_handle, &m_readByte, 1, nullptr, &m_readOverlapped))
        return; // done already: the event is set and finishRead() takes the byte
    const DWORD error = ::GetLastError();
    if (error == ERROR_IO_PENDING)
        return;
    m_readPending = false;
    m_readFailure = win32ErrorCode(error);
    // Reported like a failure found later, from the event loop, as on every other path.
    ::SetEvent(m_readOverlapped.hEvent);
}

bool WinSerialDevice::finishRead(bool wait)
{
    if (!m_readPending)
        return true;
    DWORD got = 0;
    if (::GetOverlappedResult(m_handle, &m_readOverlapped, &got, wait ? TRUE : FALSE)) {
        m_readPending = false;
        if (got == 1)
            m_received.push_back(m_readByte);
        else // a read without time-outs ends early only when the device has gone
            m_readFailure = win32ErrorCode(ERROR_OPERATION_ABORTED);
        return true;
    }
    const DWORD error = ::GetLastError();
    if (error == ERROR_IO_INCOMPLETE)
        return false;
    m_readPending = false;
    m_readFailure = win32ErrorCode(error);
    return true;
}

void WinSerialDevice::onReadEvent()
{
    finishRead(false);
    if (!m_readPending)
        emit readable();
}

void WinSerialDevice::readAvailable(std::string &into)
{
    if (!isOpen())
        return;
    const bool readDone = finishRead(false);
    into.append(m_received);
    m_received.clear();
    if (m_readFailure)
        throw SerialPortError::fromSystem("Read error (%d), %s", *m_readFailure);
    if (!readDone)
        return; // nothing came since the last time, or the read's byte would come first

    DWORD errors = 0;
    COMSTAT status{};
    if (!::ClearCommError(m_handle, &errors, &status))
        throw SerialPortError::fromSystem("Read error (%d), %s", lastWin32Error());
    if (status.cbInQue > 0) {
        // All of it is in the driver already, so this read completes at once.
        const std::size_t start = into.size();
        into.resize(start + status.cbInQue);
        OVERLAPPED overlapped{};
        overlapped.hEvent = m_readOverlapped.hEvent;
        DWORD got = 0;
        if (!::ReadFile(m_handle, into.data() + start, status.cbInQue, nullptr, &overlapped)
            && ::GetLastError() != ERROR_IO_PENDING) {
            into.resize(start);
            throw SerialPortError::fromSystem("Read error (%d), %s", lastWin32Error());
        }
        if (!::GetOverlappedResult(m_handle, &overlapped, &got, TRUE)) {
            into.resize(start);
            throw SerialPortError::fromSystem("Read error (%d), %s", lastWin32Error());
        }
        into.resize(start + got);
    }
    startRead();
}

std::size_t WinSerialDevice::write(std::string_view bytes)
{
    if (m_writeFailure)
        throw SerialPortError::fromSystem("Write error (%d), %s", *m_writeFailure);
    if (bytes.empty() || !finishWrite(false))
        return 0;
    if (m_writeFailure)
        throw SerialPortError::fromSystem("Write error (%d), %s", *m_writeFailure);

    m_writing.assign(bytes.substr(0, MaxWrite));
    m_writePending = true;
    if (!::WriteFile(m_handle, m_writing.data(), static_cast<DWORD>(m_writing.size()), nullptr, &m_writeOverlapped)) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_IO_PENDING) {
            m_writePending = false;
            m_writing.clear();
            throw SerialPortError::fromSystem("Write error (%d), %s", win32ErrorCode(error));
        }
    }
    m_writeNotifier->setEnabled(true);
    return m_writing.size();
}

bool WinSerialDevice::finishWrite(bool wait)
{
    if (!m_writePending)
        return true;
    DWORD written = 0;
    if (!::GetOverlappedResult(m_handle, &m_writeOverlapped, &written, wait ? TRUE : FALSE)) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_IO_INCOMPLETE)
            return false;
        m_writeFailure = win32ErrorCode(error);
    } else if (written < m_writing.size()) {
        // Without write time-outs a write ends short only when the device has gone.
        m_writeFailure = win32ErrorCode(ERROR_OPERATION_ABORTED);
    }
    m_writePending = false;
    m_writing.clear();
    m_writeNotifier->setEnabled(false);
    ::ResetEvent(m_writeOverlapped.hEvent);
    return true;
}

void WinSerialDevice::onWriteEvent()
{
    if (finishWrite(false) && m_wantWritable)
        emit writable();
}

std::size_t WinSerialDevice::driverOutputPending() const
{
    if (!isOpen())
        return 0;
    DWORD errors = 0;
    COMSTAT status{};
    const std::size_t inDriver = ::ClearCommError(m_handle, &errors, &status) ? status.cbOutQue : 0;
    // The serial driver counts a write in flight among its queued bytes, but a driver that
    // has not taken all of it yet may not: the larger figure is the truth either way.
    return std::max(inDriver, m_writePending ? m_writing.size() : std::size_t{0});
}

void WinSerialDevice::waitForRoom(std::chrono::milliseconds limit)
{
    const DWORD ms = static_cast<DWORD>(std::max<std::chrono::milliseconds::rep>(0, limit.count()));
    if (m_writePending) {
        if (::WaitForSingleObject(m_writeOverlapped.hEvent, ms) == WAIT_OBJECT_0)
            finishWrite(false);
    } else if (driverOutputPending() > 0) {
        // Only the driver holds bytes, and nothing signals when it has sent them.
        ::Sleep(std::min<DWORD>(2, ms));
    }
}

void WinSerialDevice::setWritableNotification(bool enabled)
{
    m_wantWritable = enabled;
}
