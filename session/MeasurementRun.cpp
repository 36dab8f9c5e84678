/*
 * Runs a plan's steps on an open session using three single-shot timers: `m_wait` delays a trigger
 * after its step's preparation, `m_deadline` bounds the wait for the drawn pairs, and `m_quiet`
 * completes once late pairs stop. Control passes from start to prepare, then trigger, then
 * received on each rxChar signal, then complete, which prepares the next step or ends. `m_waiting`
 * lets each trigger be given once, and `m_ended` silences everything after `end`, which alone
 * emits `finished`. `m_done` is the index of the step in flight.
 */
#include "session/MeasurementRun.h"

#include "serial/SerialPort.h"
#include "serial/SerialPortError.h"
#include "session/ControllerSession.h"

#include <QCoreApplication>

MeasurementRun::MeasurementRun(ControllerSession &session, Plan plan, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_plan(std::move(plan))
{
    m_deadline.setSingleShot(true);
    m_deadline.setTimerType(Qt::PreciseTimer);
    m_quiet.setSingleShot(true);
    m_quiet.setTimerType(Qt::PreciseTimer);
    m_quiet.setInterval(LateQuiet);
    connect(&m_quiet, &QTimer::timeout, this, &MeasurementRun::complete);
    m_wait.setSingleShot(true);
    m_wait.setTimerType(Qt::PreciseTimer);
    connect(&m_wait, &QTimer::timeout, this, &MeasurementRun::trigger);
    // At the deadline the drawn pairs may already be there, with the quiet timer still counting;
    // that counts as complete, and only a missing pair gives NoAnswer.
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        if (m_session.store().measurementComplete())
            complete();
        else
            end(Outcome::NoAnswer, {});
    });
    connect(&m_session.port(), &SerialPort::rxChar, this, &MeasurementRun::received);
    // The port has closed itself (hung up, pulled out); this is what the window's box says.
    connect(&m_session.port(), &SerialPort::errorOccurred, this,
            [this](const QString &message) { end(Outcome::LinkFailed, message); });
}

void MeasurementRun::start()
{
    // Interrupted before it began: nothing is sent.
    if (m_ended)
        return;
    m_started = true;
    if (m_plan.steps.empty())
        end(Outcome::Done, {});
    else
        prepare();
}

void MeasurementRun::prepare()
{
    // `m_done` is always a valid index here, because start returns early on an empty plan and
    // complete calls prepare only while `m_done` is below the step count.
    const Step &step = m_plan.steps.at(static_cast<std::size_t>(m_done));
    try {
        if (step.before == Step::Before::Stop) {
            m_session.stop();
        } else if (step.before == Step::Before::Approach) {
            const Setpoints from = step.from;
            m_session.start([from] { return from; });
        }
    } catch (const SerialPortError &error) {
        end(Outcome::LinkFailed, QString::fromUtf8(error.what()));
        return;
    }
    // Only Hold with no wait triggers in the same call. Stop or Approach always go through
    // `m_wait`, even with a zero wait, which then fires from the event loop.
    if (step.before == Step::Before::Hold && step.wait.count() == 0)
        trigger();
    else
        m_wait.start(step.wait);
}

void MeasurementRun::trigger()
{
    try {
        const Setpoints setpoints = m_plan.steps.at(static_cast<std::size_t>(m_done)).setpoints;
        m_session.trigger([setpoints] { return setpoints; });
    } catch (const SerialPortError &error) {
        end(Outcome::LinkFailed, QString::fromUtf8(error.what()));
        return;
    }
    // Stored so that complete can tell whether another trigger was sent on this session while this
    // step was waiting.
    m_trigger = m_session.triggerCount();
    m_waiting = true;
    m_deadline.start(m_plan.timeout);
    emit stepTriggered(m_done);
}

void MeasurementRun::received()
{
    // Bytes that arrive before start, after the end, or once the port has closed are left
    // undecoded.
    if (!m_started || m_ended || !m_session.port().isOpen())
        return;
    m_session.receive();
    // What comes after a measurement was given and before the next trigger (the ';' of its 100th
    // record, a late pair past the quiet) belongs to none: it must not give that one again.
    if (!m_waiting)
        return;
    const SampleStore &store = m_session.store();
    // A full store completes at once. Otherwise each chunk that arrives after the drawn pairs
    // restarts `m_quiet` (starting a running QTimer restarts it), so completion waits for
    // LateQuiet of silence.
    if (store.SampleCount >= SampleStore::Capacity)
        complete();
    else if (store.measurementComplete())
        m_quiet.start();
}

void MeasurementRun::complete()
{
    if (m_ended || !m_waiting)
        return;
    m_waiting = false;
    m_deadline.stop();
    m_quiet.stop();
    // "Přechodovka" pressed meanwhile on the same port: the store holds that one, not this step.
    if (m_session.triggerCount() != m_trigger) {
        end(Outcome::LinkFailed,
            QCoreApplication::translate("MeasurementRun", "Mezitím bylo spuštěno jiné měření na stejném portu."));
        return;
    }
    // Emitted before `m_done` advances, so `index` is this step's.
    emit measured(m_session.measurement(), m_done);
    // Whoever took it may have ended the run.
    if (m_ended)
        return;
    // With 3 steps, after index 2 `m_done` becomes 3, which is not below 3, so the run ends with
    // Done.
    if (++m_done < static_cast<int>(m_plan.steps.size()))
        prepare();
    else
        end(Outcome::Done, {});
}

void MeasurementRun::interrupt()
{
    end(Outcome::Interrupted, {});
}

void MeasurementRun::end(Outcome outcome, const QString &error)
{
    // Every later call returns here, so `finished` is emitted once, whichever path ends the run
    // first.
    if (m_ended)
        return;
    m_ended = true;
    m_waiting = false;
    m_deadline.stop();
    m_quiet.stop();
    m_wait.stop();
    QString failure = error;
    // A failed Stop turns only a Done into LinkFailed. An Interrupted or NoAnswer keeps its
    // outcome and its original error text.
    if (m_plan.stopAtEnd && m_session.port().isOpen()) {
        try {
            m_session.stop();
        } catch (const SerialPortError &stopError) {
            if (outcome == Outcome::Done) {
                outcome = Outcome::LinkFailed;
                failure = QString::fromUtf8(stopError.what());
            }
        }
    }
    emit finished(outcome, failure);
}
