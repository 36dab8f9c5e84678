#include "cli/MeasureRun.h"

#include "appcore/MeasurementTexts.h"
#include "serial/SerialPortError.h"

MeasureRun::MeasureRun(Plan plan, QObject *parent)
    : QObject(parent)
    , m_plan(std::move(plan))
    , m_link(m_port, m_store)
{
    m_deadline.setSingleShot(true);
    m_deadline.setTimerType(Qt::PreciseTimer);
    m_quiet.setSingleShot(true);
    m_quiet.setTimerType(Qt::PreciseTimer);
    m_quiet.setInterval(LateQuiet);
    connect(&m_quiet, &QTimer::timeout, this, &MeasureRun::complete);
    m_rest.setSingleShot(true);
    connect(&m_rest, &QTimer::timeout, this, &MeasureRun::trigger);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        if (m_store.measurementComplete())
            complete();
        else
            end(Outcome::LinkFailed, MeasurementTexts::progress(MeasurementProgress::Phase::NoAnswer,
                                                                m_store.SampleCount, SampleStore::PairsShown));
    });
    connect(&m_port, &SerialPort::rxChar, this, &MeasureRun::received);
    // The port has closed itself (hung up, pulled out); this is what the window's box says.
    connect(&m_port, &SerialPort::errorOccurred, this,
            [this](const QString &message) { end(Outcome::LinkFailed, message); });
}

void MeasureRun::start()
{
    try {
        m_link.open(m_plan.port);
    } catch (const SerialPortError &error) {
        end(Outcome::LinkFailed, QString::fromUtf8(error.what()));
        return;
    }
    if (m_plan.from)
        approach();
    else
        trigger();
}

void MeasureRun::approach()
{
    try {
        const Setpoints from = *m_plan.from;
        m_link.start([from] { return from; });
    } catch (const SerialPortError &error) {
        end(Outcome::LinkFailed, QString::fromUtf8(error.what()));
        return;
    }
    m_before = m_plan.from;
    m_rest.start(m_plan.settle);
}

void MeasureRun::prepareNext()
{
    if (m_plan.from) {
        approach();
        return;
    }
    // The trigger applied them: without a rest the next step starts from there.
    m_before = m_plan.setpoints;
    if (m_plan.rest.count() == 0) {
        trigger();
        return;
    }
    try {
        m_link.stop();
    } catch (const SerialPortError &error) {
        end(Outcome::LinkFailed, QString::fromUtf8(error.what()));
        return;
    }
    m_before = Setpoints{0, 0};
    m_rest.start(m_plan.rest);
}

void MeasureRun::trigger()
{
    try {
        const Setpoints setpoints = m_plan.setpoints;
        m_link.trigger([setpoints] { return setpoints; });
    } catch (const SerialPortError &error) {
        end(Outcome::LinkFailed, QString::fromUtf8(error.what()));
        return;
    }
    m_waiting = true;
    m_deadline.start(m_plan.timeout);
}

void MeasureRun::received()
{
    if (m_ended || !m_port.isOpen())
        return;
    m_link.receive();
    // What comes after a measurement was given and before the next trigger (the ';' of its 100th
    // record, a late pair past the quiet) belongs to none: it must not give that one again.
    if (!m_waiting)
        return;
    if (m_store.SampleCount >= SampleStore::Capacity)
        complete();
    else if (m_store.measurementComplete())
        m_quiet.start();
}

void MeasureRun::complete()
{
    if (m_ended || !m_waiting)
        return;
    m_waiting = false;
    m_deadline.stop();
    m_quiet.stop();
    Measurement measurement = m_link.measurement();
    if (const auto &sent = measurement.trigger()) {
        measurement = Measurement(m_store,
                                  Measurement::Trigger{sent->setpoints, sent->time, m_before ? m_before : sent->from},
                                  measurement.source());
    }
    measurement.setSamplePeriodMs(m_plan.samplePeriodMs);
    emit measured(measurement);
    // Whoever took it may have ended the run (an output that cannot be written).
    if (m_ended)
        return;
    if (++m_done < m_plan.repeat)
        prepareNext();
    else
        end(Outcome::Done, {});
}

void MeasureRun::interrupt()
{
    end(Outcome::Interrupted, {});
}

void MeasureRun::end(Outcome outcome, const QString &error)
{
    if (m_ended)
        return;
    m_ended = true;
    m_waiting = false;
    m_deadline.stop();
    m_quiet.stop();
    m_rest.stop();
    QString failure = error;
    if (m_port.isOpen()) {
        if (m_plan.stop) {
            try {
                m_link.stop();
            } catch (const SerialPortError &stopError) {
                if (outcome == Outcome::Done) {
                    outcome = Outcome::LinkFailed;
                    failure = QString::fromUtf8(stopError.what());
                }
            }
        }
        m_link.close();
    }
    emit finished(outcome, failure);
}
