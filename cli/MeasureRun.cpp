#include "cli/MeasureRun.h"

#include "appcore/MeasurementTexts.h"
#include "serial/SerialPortError.h"

namespace {

MeasurementRun::Plan repeated(const MeasureRun::Plan &plan)
{
    using Before = MeasurementRun::Step::Before;
    MeasurementRun::Plan run;
    run.timeout = plan.timeout;
    run.stopAtEnd = plan.stop;
    for (int i = 0; i < plan.repeat; ++i) {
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

MeasureRun::MeasureRun(Plan plan, QObject *parent)
    : QObject(parent)
    , m_plan(std::move(plan))
    , m_link(m_port, m_store)
    , m_run(m_link, repeated(m_plan))
{
    // The trigger takes the period at its moment, so each measurement carries it.
    m_link.setSamplePeriodMs(m_plan.samplePeriodMs);
    connect(&m_run, &MeasurementRun::measured, this,
            [this](const Measurement &measurement) { emit measured(measurement); });
    connect(&m_run, &MeasurementRun::finished, this, &MeasureRun::ended);
}

void MeasureRun::start()
{
    if (m_run.ended())
        return;
    try {
        m_link.open(m_plan.port);
    } catch (const SerialPortError &error) {
        emit finished(Outcome::LinkFailed, QString::fromUtf8(error.what()));
        return;
    }
    m_run.start();
}

void MeasureRun::interrupt()
{
    m_run.interrupt();
}

void MeasureRun::ended(MeasurementRun::Outcome outcome, const QString &error)
{
    // Counted before the port closes: the pairs that came before the time ran out.
    QString failure = error;
    if (outcome == MeasurementRun::Outcome::NoAnswer)
        failure = MeasurementTexts::progress(MeasurementProgress::Phase::NoAnswer, m_store.SampleCount,
                                             SampleStore::PairsShown);
    if (m_port.isOpen())
        m_link.close();
    emit finished(outcome == MeasurementRun::Outcome::Done          ? Outcome::Done
                  : outcome == MeasurementRun::Outcome::Interrupted ? Outcome::Interrupted
                                                                    : Outcome::LinkFailed,
                  failure);
}
