#pragma once

#include "link/SampleStore.h"
#include "serial/SerialPort.h"
#include "session/ControllerSession.h"
#include "session/MeasurementRun.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

class Measurement;

// A plan of measurements on a port of its own: opened as the window opens it, run by the session's
// runner, then closed, draining it as the window does. `measure` and `sweep` differ only in the plan.
class PortRun : public QObject {
    Q_OBJECT
public:
    // After the drawn pairs, late ones are kept until the line has been quiet this long.
    static constexpr std::chrono::milliseconds LateQuiet = MeasurementRun::LateQuiet;

    enum class Outcome { Done, LinkFailed, Interrupted };

    // Opens the port and triggers the first measurement; the rest follows in the event loop.
    void start();
    // Ctrl+C, SIGTERM, SIGHUP, or an output that cannot be written: the measurement in flight is
    // void; Stop if the plan asks, then the port is closed. May be called from a `measured` handler.
    void interrupt();

signals:
    // `index` counts from 0 in the plan's order.
    void measured(const Measurement &measurement, int index);
    // Once, at the end; `error` is the window's text for what failed.
    void finished(PortRun::Outcome outcome, const QString &error);

protected:
    // `samplePeriodMs` is given to each measurement; none: times in samples.
    PortRun(QString port, MeasurementRun::Plan plan, std::optional<double> samplePeriodMs, QObject *parent);

private:
    void ended(MeasurementRun::Outcome outcome, const QString &error);

    QString m_portName;
    SerialPort m_port;
    SampleStore m_store;
    ControllerSession m_link;
    MeasurementRun m_run;
};
