#include "cli/SweepRun.h"

#include "appcore/MeasurementTexts.h"
#include "serial/SerialPortError.h"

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

SweepRun::SweepRun(Plan plan, QObject *parent)
    : QObject(parent)
    , m_plan(std::move(plan))
    , m_link(m_port, m_store)
    , m_run(m_link, staircase(m_plan))
{
    connect(&m_run, &MeasurementRun::measured, this, &SweepRun::measured);
    connect(&m_run, &MeasurementRun::finished, this, &SweepRun::ended);
}

void SweepRun::start()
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

void SweepRun::interrupt()
{
    m_run.interrupt();
}

void SweepRun::ended(MeasurementRun::Outcome outcome, const QString &error)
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
