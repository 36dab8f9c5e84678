#pragma once

#include <chrono>
#include <string>

// What the status line says about the measurement in flight: how many pairs of the drawn ones
// have come, and whether the controller has gone quiet. Time is passed in, so that the one-second
// rule is exact and testable without waiting.
class MeasurementProgress {
public:
    using Clock = std::chrono::steady_clock;
    // With no new pair for this long, the controller is taken to have stopped answering.
    static constexpr std::chrono::milliseconds Silence{1000};

    enum class Phase {
        Idle,      // nothing said yet
        Measuring, // triggered, pairs counting up
        Done,      // the chart is loaded
        NoAnswer,  // quiet for Silence before all pairs came
        Cancelled, // the port was closed under it
    };

    void start(int pairsShown, Clock::time_point now);
    // The store's count at `now`; a count that grew restarts the silence.
    void observe(int pairs, Clock::time_point now);
    void finish();
    void cancel();

    Phase phase() const { return m_phase; }
    int pairs() const { return m_pairs; }
    bool waiting() const { return m_phase == Phase::Measuring; }

    // The line as shown, UTF-8; empty while idle.
    std::string text() const;

private:
    Phase m_phase = Phase::Idle;
    int m_pairs = 0;
    int m_pairsShown = 0;
    Clock::time_point m_lastProgress{};
};
