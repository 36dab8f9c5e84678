#pragma once

#include <chrono>

// Where the measurement in flight stands: how many pairs of the drawn ones have come, and
// whether the controller has gone quiet. The window turns the phase and counts into words. Time is passed in, so that
// the one-second rule is exact and testable without waiting.
class MeasurementProgress {
public:
    using Clock = std::chrono::steady_clock;
    // With no new pair for this long, the controller is taken to have stopped answering.
    static constexpr std::chrono::milliseconds Silence{1000};

    enum class Phase {
        Idle,        // nothing said yet
        Measuring,   // triggered, pairs counting up
        Done,        // the chart is loaded
        NoAnswer,    // quiet for Silence before all pairs came
        Cancelled,   // the port was closed under it
        Untriggered, // the chart shows records that came without a trigger
    };

    void start(int pairsShown, Clock::time_point now);
    // The store's count at `now`; a count that grew restarts the silence, and after a silence
    // it takes the measurement up again: the controller answers after all.
    void observe(int pairs, Clock::time_point now);
    void finish();
    void cancel();
    // Records that no trigger asked for were drawn.
    void finishUntriggered();

    Phase phase() const { return m_phase; }
    int pairs() const { return m_pairs; }
    int pairsShown() const { return m_pairsShown; }
    bool waiting() const { return m_phase == Phase::Measuring; }

private:
    Phase m_phase = Phase::Idle;
    int m_pairs = 0;
    int m_pairsShown = 0;
    Clock::time_point m_lastProgress{};
};
