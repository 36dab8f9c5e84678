#pragma once

#include "cli/PortRun.h"
#include "link/CommandMessages.h"

#include <QString>

#include <chrono>
#include <vector>

// A staircase on a port: each step a measurement triggered as "Přechodovka" triggers one, from
// the set-points the step before left in force (the session records them in its trigger), with
// `settle` more between the end of one measurement and the next trigger. No Stop between steps:
// each starts from where the last one settled. Stop after the last and on every other ending, so
// that no motor is left at a level nobody watches; then the port is closed.
class SweepRun : public PortRun {
    Q_OBJECT
public:
    struct Plan {
        QString port;
        std::vector<Setpoints> steps;
        std::chrono::milliseconds settle{1000};
        // From each trigger until its drawn pairs are all there.
        std::chrono::milliseconds timeout{5000};
    };

    explicit SweepRun(const Plan &plan, QObject *parent = nullptr);
};
