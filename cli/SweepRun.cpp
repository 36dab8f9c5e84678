#include "cli/SweepRun.h"

namespace {

MeasurementRun::Plan staircase(const SweepRun::Plan &plan)
{
    MeasurementRun::Plan run;
    run.timeout = plan.timeout;
    run.stopAtEnd = true;
    for (const Setpoints &setpoints : plan.steps) {
        // The first steps from the state the port found; each later one after the settle.
        const auto settle = run.steps.empty() ? std::chrono::milliseconds{0} : plan.settle;
        run.steps.push_back({setpoints, MeasurementRun::Step::Before::Hold, {}, settle});
    }
    return run;
}

} // namespace

SweepRun::SweepRun(const Plan &plan, QObject *parent)
    : PortRun(plan.port, staircase(plan), std::nullopt, parent)
{
}
