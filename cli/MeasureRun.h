#pragma once

#include "cli/PortRun.h"
#include "link/CommandMessages.h"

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
// and closes the port.
class MeasureRun : public PortRun {
    Q_OBJECT
public:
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

    explicit MeasureRun(const Plan &plan, QObject *parent = nullptr);
};
