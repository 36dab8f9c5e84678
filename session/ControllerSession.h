#pragma once

#include "link/CommandMessages.h"
#include "link/Measurement.h"
#include "link/SampleStore.h"

#include <QString>

#include <optional>

class SerialPort;

// A session with the motor controller on a port: opening it, sending "Přechodovka", decoding
// what comes back into the store, closing. The window's handlers and the command line go through here, so
// that the bytes on the line and the pairs taken from it cannot differ between them.
class ControllerSession {
public:
    ControllerSession(SerialPort &port, SampleStore &store);

    // Opens `name` with the fixed line settings; throws SerialPortError with the system's text.
    // A measurement cut short by closing the port is void: later bytes must not complete it.
    void open(const QString &name);
    // Gives what is queued (a Stop, say) time to leave, then closes.
    void close();

    // The set-points, then "measure"; a fresh receiver for the records that answer it. Throws
    // SerialPortError when the port takes no more.
    const Measurement::Trigger &trigger(const SetpointSource &positions);
    // Decodes what has arrived into the store.
    void receive();

    // What the store holds now: the records since the last trigger with that trigger, or
    // records that came on their own without one.
    Measurement measurement() const;

private:
    SerialPort &m_port;
    SampleStore &m_store;
    // None once the port was reopened, as whatever comes then was not asked for by it.
    std::optional<Measurement::Trigger> m_trigger;
};
