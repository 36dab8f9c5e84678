/*
 * Owns the serial port, the sample store, the controller session over both and the runner over the
 * session, built in their declared order, which the session's and runner's constructors rely on.
 * start opens the port and starts the runner, reporting an open failure as LinkFailed. ended
 * closes the port and turns the runner's outcome into the three-way Outcome, with every outcome
 * other than Done and Interrupted reported as LinkFailed.
 */
#include "cli/PortRun.h"

#include "appcore/MeasurementTexts.h"
#include "serial/SerialPortError.h"

PortRun::PortRun(QString port, MeasurementRun::Plan plan, std::optional<double> samplePeriodMs, QObject *parent)
    : QObject(parent)
    , m_portName(std::move(port))
    , m_link(m_port, m_store)
    , m_run(m_link, std::move(plan))
{
    // The trigger takes the period at its moment, so each measurement carries it.
    m_link.setSamplePeriodMs(samplePeriodMs);
    connect(&m_run, &MeasurementRun::measured, this, &PortRun::measured);
    connect(&m_run, &MeasurementRun::finished, this, &PortRun::ended);
}

void PortRun::start()
{
    // A run that has ended is not opened again.
    if (m_run.ended())
        return;
    try {
        m_link.open(m_portName);
    } catch (const SerialPortError &error) {
        emit finished(Outcome::LinkFailed, QString::fromUtf8(error.what()));
        return;
    }
    m_run.start();
}

void PortRun::interrupt()
{
    m_run.interrupt();
}

void PortRun::ended(MeasurementRun::Outcome outcome, const QString &error)
{
    // Counted before the port closes: the pairs that came before the time ran out.
    QString failure = error;
    // The no-answer text is built from the store's sample count against the pairs shown.
    if (outcome == MeasurementRun::Outcome::NoAnswer)
        failure = MeasurementTexts::progress(MeasurementProgress::Phase::NoAnswer, m_store.SampleCount,
                                             SampleStore::PairsShown);
    // Closed only if open, since a failed open leaves nothing to close.
    if (m_port.isOpen())
        m_link.close();
    emit finished(outcome == MeasurementRun::Outcome::Done          ? Outcome::Done
                  : outcome == MeasurementRun::Outcome::Interrupted ? Outcome::Interrupted
                                                                    : Outcome::LinkFailed,
                  failure);
}
