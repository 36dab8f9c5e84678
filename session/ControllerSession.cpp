/*
 * Carries every command to the controller through one port and keeps what the controller was last
 * told. Each command writes through a lambda to the port, and `recorded` captures the set-points
 * the command actually read, which become `m_applied` and the trigger's own set-points. `open`
 * resets the receiver and forgets the trigger and the applied set-points, so a later trigger
 * starts with no known origin. `trigger` decodes the bytes already waiting before it sends, then
 * snapshots the time, the period and the old applied set-points.
 */
#include "session/ControllerSession.h"

#include "link/MotorCommands.h"
#include "link/RecordDecoder.h"
#include "serial/SerialPort.h"

#include <chrono>

ControllerSession::ControllerSession(SerialPort &port, SampleStore &store)
    : m_port(port)
    , m_store(store)
{
}

void ControllerSession::open(const QString &name)
{
    m_port.setDeviceName(name);
    m_port.open();
    resetReceiver(m_store);
    m_trigger.reset();
    m_applied.reset();
}

void ControllerSession::close()
{
    m_port.close();
}

// The returned source holds `positions` and `sent` by reference, so it is valid only while both
// live, as in each caller's single statement. Every call overwrites `sent`, so it ends up with the
// last pair the command read.
SetpointSource ControllerSession::recorded(const SetpointSource &positions, Setpoints &sent)
{
    return [&positions, &sent] {
        sent = positions();
        return sent;
    };
}

void ControllerSession::start(const SetpointSource &positions)
{
    Setpoints sent;
    sendStart([this](std::string_view message) { m_port.write(message); }, recorded(positions, sent));
    // If sendStart throws, this line is not reached and `m_applied` keeps its old value.
    m_applied = sent;
}

void ControllerSession::stop()
{
    sendStop([this](std::string_view message) { m_port.write(message); });
    m_applied = Setpoints{};
}

void ControllerSession::changeSetpoints(const SetpointSource &positions, bool applyContinuously)
{
    Setpoints sent;
    sendSliderChange([this](std::string_view message) { m_port.write(message); }, recorded(positions, sent),
                     applyContinuously);
    // Without continuous apply the controller is not told to apply, so the known set-points stay.
    if (applyContinuously)
        m_applied = sent;
}

const Measurement::Trigger &ControllerSession::trigger(const SetpointSource &positions)
{
    receive();
    Setpoints sent;
    startMeasurement([this](std::string_view message) { m_port.write(message); }, recorded(positions, sent), m_store);
    // To the millisecond, as the file keeps it without a string of digits.
    const auto now = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
    m_trigger = Measurement::Trigger{sent, now, m_applied};
    // A snapshot, so that a later setSamplePeriodMs does not change the period of a measurement
    // already triggered.
    m_triggerPeriodMs = m_periodMs;
    ++m_triggerCount;
    // The controller goes on at the set-points it stepped to.
    m_applied = sent;
    return *m_trigger;
}

void ControllerSession::receive()
{
    decodeRecords(m_store, m_port.readAll());
}

Measurement ControllerSession::measurement() const
{
    Measurement measurement(m_store, m_trigger, m_port.deviceName().toStdString());
    measurement.setSamplePeriodMs(m_trigger ? m_triggerPeriodMs : m_periodMs);
    return measurement;
}
