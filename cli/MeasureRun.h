#pragma once

#include "link/CommandMessages.h"
#include "link/Measurement.h"
#include "link/SampleStore.h"
#include "serial/SerialPort.h"
#include "session/ControllerSession.h"
#include "session/MeasurementRun.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

// One or more measurements on a port, as "Přechodovka" makes them in the window: opened as the
// window opens it, triggered with the same bytes, decoded by the same receiver. After the drawn
// pairs it keeps late ones up to the store's capacity or until the line has been quiet for
// LateQuiet. Before each further measurement the motors are stopped and given `rest` to come
// to rest, so that every one steps from the same state; with `from`, each measurement, the first
// too, steps from those set-points applied and settled instead. Each measurement carries the
// set-points it stepped from where the run knows them. After the last it sends Stop if asked
// and closes the port, draining it as the window does.
class MeasureRun : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds LateQuiet = MeasurementRun::LateQuiet;

    struct Plan {
        QString port;
        Setpoints setpoints;
        int repeat = 1;
        bool stop = false;
        // Between repeated measurements; zero: none, and no Stop either.
        std::chrono::milliseconds rest{2000};
        // From each trigger until its drawn pairs are all there.
        std::chrono::milliseconds timeout{5000};
        // Where each step starts: these set-points are sent and applied first, and the motors
        // given `settle` to settle, before the trigger (instead of Stop and `rest` between
        // repeated measurements). None: the motors' state as it is, Stop between measurements.
        std::optional<Setpoints> from;
        std::chrono::milliseconds settle{2000};
        // Given to each measurement; none: times in samples.
        std::optional<double> samplePeriodMs;
    };

    enum class Outcome { Done, LinkFailed, Interrupted };

    explicit MeasureRun(Plan plan, QObject *parent = nullptr);

    // Opens the port and triggers the first measurement; the rest follows in the event loop.
    void start();
    // Ctrl+C, SIGTERM, SIGHUP, or an output that cannot be written: the measurement in flight is
    // void; Stop if asked, then the port is closed. May be called from a `measured` handler.
    void interrupt();

signals:
    void measured(const Measurement &measurement);
    // Once, at the end; `error` is the window's text for what failed.
    void finished(MeasureRun::Outcome outcome, const QString &error);

private:
    void ended(MeasurementRun::Outcome outcome, const QString &error);

    Plan m_plan;
    SerialPort m_port;
    SampleStore m_store;
    ControllerSession m_link;
    MeasurementRun m_run;
};
