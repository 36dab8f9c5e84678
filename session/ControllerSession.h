#pragma once

#include "link/CommandMessages.h"
#include "link/Measurement.h"
#include "link/SampleStore.h"

#include <QString>

#include <optional>

class SerialPort;

// A session with the motor controller on a port: opening it, sending "Přechodovka" and the motor
// commands, decoding what comes back into the store, closing. The window's handlers and the
// command line go through here, so that the bytes on the line and the pairs taken from it cannot
// differ between them, and so that each measurement knows the set-points it stepped from.
class ControllerSession {
public:
    ControllerSession(SerialPort &port, SampleStore &store);

    // Opens `name` with the fixed line settings; throws SerialPortError with the system's text.
    // A measurement cut short by closing the port is void: later bytes must not complete it.
    // Whatever the controller applied before is not known on a port just opened.
    void open(const QString &name);
    // Gives what is queued (a Stop, say) time to leave, then closes.
    void close();

    // Start, Stop and a slider's change (applied only when `applyContinuously`), as in
    // MotorCommands. Each throws SerialPortError when the port takes no more, and then what
    // the controller applies stays as it was known.
    void start(const SetpointSource &positions);
    void stop();
    void changeSetpoints(const SetpointSource &positions, bool applyContinuously);

    // The set-points, then "measure"; a fresh receiver for the records that answer it. Records
    // already waiting in the port came before it: they are decoded first, for whatever the store
    // held, and are not the new measurement's. Throws SerialPortError when the port takes no more.
    const Measurement::Trigger &trigger(const SetpointSource &positions);
    // How many triggers were sent since the session was made: a run tells its own measurement
    // from one triggered elsewhere on the same port.
    unsigned long long triggerCount() const { return m_triggerCount; }
    // Decodes what has arrived into the store.
    void receive();

    // The set-points the controller was last told to apply since the port opened, if any.
    std::optional<Setpoints> applied() const { return m_applied; }
    // How long a sample lasts, where known; a trigger takes the value set at its moment.
    void setSamplePeriodMs(std::optional<double> ms) { m_periodMs = ms; }

    // The port and the store it decodes into, for a run that follows the same bytes.
    SerialPort &port() const { return m_port; }
    const SampleStore &store() const { return m_store; }

    // What the store holds now: the records since the last trigger with that trigger and the
    // period of its moment, or records that came on their own without one, with the period now.
    Measurement measurement() const;

private:
    // `positions` as the controller was sent them: the last pair read is the one it keeps.
    SetpointSource recorded(const SetpointSource &positions, Setpoints &sent);

    SerialPort &m_port;
    SampleStore &m_store;
    // None once the port was reopened, as whatever comes then was not asked for by it.
    std::optional<Measurement::Trigger> m_trigger;
    std::optional<double> m_triggerPeriodMs;
    std::optional<Setpoints> m_applied;
    std::optional<double> m_periodMs;
    unsigned long long m_triggerCount = 0;
};
