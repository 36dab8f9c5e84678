/*
 * Turns the command's Plan into the session runner's plan of `repeat` steps and hands it, with the
 * port and sample period, to PortRun.
 */
#include "cli/MeasureRun.h"

namespace {

MeasurementRun::Plan repeated(const MeasureRun::Plan &plan)
{
    using Before = MeasurementRun::Step::Before;
    MeasurementRun::Plan run;
    run.timeout = plan.timeout;
    run.stopAtEnd = plan.stop;
    for (int i = 0; i < plan.repeat; ++i) {
        // By default a step holds the motors as they are; `from` makes every step approach and
        // settle, and otherwise a nonzero rest stops the motors before the second step on.
        MeasurementRun::Step step{plan.setpoints, Before::Hold, {}, std::chrono::milliseconds{0}};
        if (plan.from) {
            step.before = Before::Approach;
            step.from = *plan.from;
            step.wait = plan.settle;
        } else if (i > 0 && plan.rest.count() != 0) {
            // Without a rest the next step starts from where the trigger left the motors.
            step.before = Before::Stop;
            step.wait = plan.rest;
        }
        run.steps.push_back(step);
    }
    return run;
}

} // namespace

MeasureRun::MeasureRun(const Plan &plan, QObject *parent)
    : PortRun(plan.port, repeated(plan), plan.samplePeriodMs, parent)
{
}
