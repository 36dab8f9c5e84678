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
}

void ControllerSession::close()
{
    m_port.close();
}

const Measurement::Trigger &ControllerSession::trigger(const SetpointSource &positions)
{
    startMeasurement([this](std::string_view message) { m_port.write(message); }, positions, m_store);
    m_trigger = Measurement::Trigger{positions(), std::chrono::system_clock::now()};
    return *m_trigger;
}

void ControllerSession::receive()
{
    decodeRecords(m_store, m_port.readAll());
}

Measurement ControllerSession::measurement() const
{
    return Measurement(m_store, m_trigger, m_port.deviceName().toStdString());
}
