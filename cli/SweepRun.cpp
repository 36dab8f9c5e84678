#include "cli/SweepRun.h"

#include "appcore/MeasurementTexts.h"
#include "serial/SerialPortError.h"

SweepRun::SweepRun(Plan plan, QObject *parent)
    : QObject(parent)
    , m_plan(std::move(plan))
    , m_link(m_port, m_store)
{
    m_deadline.setSingleShot(true);
    m_deadline.setTimerType(Qt::PreciseTimer);
    m_quiet.setSingleShot(true);
    m_quiet.setTimerType(Qt::PreciseTimer);
    m_quiet.setInterval(LateQuiet);
    connect(&m_quiet, &QTimer::timeout, this, &SweepRun::complete);
    m_settle.setSingleShot(true);
    m_settle.setTimerType(Qt::PreciseTimer);
    connect(&m_settle, &QTimer::timeout, this, &SweepRun::trigger);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        if (m_store.measurementComplete())
            complete();
        else
            end(Outcome::LinkFailed, MeasurementTexts::progress(MeasurementProgress::Phase::NoAnswer,
                                                                m_store.SampleCount, SampleStore::PairsShown));
    });
    connect(&m_port, &SerialPort::rxChar, this, &SweepRun::received);
    connect(&m_port, &SerialPort::errorOccurred, this,
            [this](const QString &message) { end(Outcome::LinkFailed, message); });
}

void SweepRun::start()
{
    try {
        m_link.open(m_plan.port);
    } catch (const SerialPortError &error) {
        end(Outcome::LinkFailed, QString::fromUtf8(error.what()));
        return;
    }
    trigger();
}

void SweepRun::trigger()
{
    try {
        const Setpoints setpoints = m_plan.steps.at(static_cast<std::size_t>(m_done));
        m_link.trigger([setpoints] { return setpoints; });
    } catch (const SerialPortError &error) {
        end(Outcome::LinkFailed, QString::fromUtf8(error.what()));
        return;
    }
    m_waiting = true;
    m_deadline.start(m_plan.timeout);
}

void SweepRun::received()
{
    if (m_ended || !m_port.isOpen())
        return;
    m_link.receive();
    // Bytes between a step given and the next trigger belong to none.
    if (!m_waiting)
        return;
    if (m_store.SampleCount >= SampleStore::Capacity)
        complete();
    else if (m_store.measurementComplete())
        m_quiet.start();
}

void SweepRun::complete()
{
    if (m_ended || !m_waiting)
        return;
    m_waiting = false;
    m_deadline.stop();
    m_quiet.stop();
    emit measured(m_link.measurement(), m_done);
    if (m_ended)
        return;
    if (++m_done < static_cast<int>(m_plan.steps.size()))
        m_settle.start(m_plan.settle);
    else
        end(Outcome::Done, {});
}

void SweepRun::interrupt()
{
    end(Outcome::Interrupted, {});
}

void SweepRun::end(Outcome outcome, const QString &error)
{
    if (m_ended)
        return;
    m_ended = true;
    m_waiting = false;
    m_deadline.stop();
    m_quiet.stop();
    m_settle.stop();
    QString failure = error;
    if (m_port.isOpen()) {
        try {
            m_link.stop();
        } catch (const SerialPortError &stopError) {
            if (outcome == Outcome::Done) {
                outcome = Outcome::LinkFailed;
                failure = QString::fromUtf8(stopError.what());
            }
        }
        m_link.close();
    }
    emit finished(outcome, failure);
}
