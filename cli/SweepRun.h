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
#include <memory>
#include <vector>

// A staircase on a port: each step a measurement triggered as "Přechodovka" triggers one, from
// the set-points the step before left in force (the session records them in its trigger), with
// `settle` more between the end of one measurement and the next trigger. No Stop between steps:
// each starts from where the last one settled. Stop after the last and on every other ending, so
// that no motor is left at a level nobody watches; then the port is closed.
class SweepRun : public QObject {
    Q_OBJECT
public:
    // After the drawn pairs, late ones are kept until the line has been quiet this long.
    static constexpr std::chrono::milliseconds LateQuiet = MeasurementRun::LateQuiet;

    struct Plan {
        QString port;
        std::vector<Setpoints> steps;
        std::chrono::milliseconds settle{1000};
        // From each trigger until its drawn pairs are all there.
        std::chrono::milliseconds timeout{5000};
    };

    enum class Outcome { Done, LinkFailed, Interrupted };

    explicit SweepRun(Plan plan, QObject *parent = nullptr);

    void start();
    // Ctrl+C or an output that cannot be written: the step in flight is void. May be called
    // from a `measured` handler.
    void interrupt();

signals:
    // `index` counts from 0 in the plan's order.
    void measured(const Measurement &measurement, int index);
    void finished(SweepRun::Outcome outcome, const QString &error);

private:
    void ended(MeasurementRun::Outcome outcome, const QString &error);

    Plan m_plan;
    SerialPort m_port;
    SampleStore m_store;
    ControllerSession m_link;
    MeasurementRun m_run;
};
