#pragma once

#include "link/CommandMessages.h"
#include "link/Measurement.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <vector>

class ControllerSession;

// Measurements one after another on a session whose port is open, each triggered as
// "Přechodovka" triggers one and decoded by the session's receiver. After a measurement's drawn
// pairs it keeps late ones up to the store's capacity or until the line has been quiet for
// LateQuiet; a trigger whose drawn pairs are not all there within the plan's timeout ends the run.
// Before each step the motors are held, stopped or brought to other set-points and given the
// step's wait. The run neither opens nor closes the port: its owner does, so that the window's
// open port stays open after it. All of it in the event loop, nothing waits.
class MeasurementRun : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds LateQuiet{200};

    struct Step {
        // What the motors get before the trigger: nothing (they stay where the step before left
        // them), Stop, or `from` applied as Start applies it.
        enum class Before { Hold, Stop, Approach };
        Setpoints setpoints;
        Before before = Before::Hold;
        Setpoints from{};
        // After that and before the trigger; zero with Hold: the trigger at once.
        std::chrono::milliseconds wait{0};
    };

    struct Plan {
        std::vector<Step> steps;
        // From each trigger until its drawn pairs are all there.
        std::chrono::milliseconds timeout{5000};
        // Stop at every ending, so that no motor is left at a level nobody watches.
        bool stopAtEnd = false;
    };

    // NoAnswer: a trigger's drawn pairs did not all come within the timeout; the store holds
    // what did, which the owner's words for it count.
    enum class Outcome { Done, LinkFailed, NoAnswer, Interrupted };

    MeasurementRun(ControllerSession &session, Plan plan, QObject *parent = nullptr);

    // The first step; the port must be open.
    void start();
    // Stop pressed, Ctrl+C, an output that cannot be written: the step in flight is void. May be
    // called from a `measured` handler.
    void interrupt();
    bool running() const { return m_started && !m_ended; }
    bool ended() const { return m_ended; }

signals:
    // `index` counts from 0 in the plan's order.
    void stepTriggered(int index);
    // Each measurement carries the set-points it stepped from where the session knows them.
    void measured(const Measurement &measurement, int index);
    // Once; `error` is the port's text for what failed, empty for every other outcome.
    void finished(MeasurementRun::Outcome outcome, const QString &error);

private:
    void prepare();
    void trigger();
    void received();
    void complete();
    void end(Outcome outcome, const QString &error);

    ControllerSession &m_session;
    Plan m_plan;
    QTimer m_deadline;
    QTimer m_quiet;
    QTimer m_wait;
    int m_done = 0;
    // The session's count at this run's trigger.
    unsigned long long m_trigger = 0;
    // From a trigger until its measurement is given: each is given once.
    bool m_waiting = false;
    bool m_started = false;
    bool m_ended = false;
};
