#pragma once

#include "link/CommandMessages.h"
#include "link/SampleStore.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// One step-response measurement as a value: the pairs received, what asked for them and where
// they came from. The window's store changes with every record; a Measurement stays as it was
// taken, so the chart, the read-out and an export all speak of the same data.
class Measurement {
public:
    // "Přechodovka" as it was sent: the set-points of its burst and the moment it was sent.
    struct Trigger {
        Trigger() = default;
        Trigger(Setpoints to, std::chrono::system_clock::time_point sent, std::optional<Setpoints> before = {})
            : setpoints(to)
            , time(sent)
            , from(before)
        {
        }

        Setpoints setpoints;
        std::chrono::system_clock::time_point time;
        // The set-points in force before it, where known: the step each motor's input took is
        // from `from` to `setpoints`.
        std::optional<Setpoints> from;

        bool operator==(const Trigger &) const = default;
    };

    // Samples of both motors, pair i at a[i] and b[i].
    struct Curves {
        std::span<const std::int32_t> a;
        std::span<const std::int32_t> b;

        std::size_t size() const { return a.size(); }
    };

    Measurement() = default;
    // The pairs `store` holds (held to 0..Capacity), asked for by `trigger`; no trigger for
    // records that came on their own. `source` names where they came from, e.g. the port.
    Measurement(const SampleStore &store, std::optional<Trigger> trigger, std::string source);

    // Every pair received, up to SampleStore::Capacity.
    Curves pairs() const { return {m_a, m_b}; }
    // The curves as drawn: the first SampleStore::PairsShown pairs (all of them when fewer came).
    Curves drawn() const;

    const std::optional<Trigger> &trigger() const { return m_trigger; }
    const std::string &source() const { return m_source; }
    // The time between two samples, where known (the window's setting when it was taken, or the file).
    std::optional<double> samplePeriodMs() const { return m_samplePeriodMs; }
    void setSamplePeriodMs(std::optional<double> ms) { m_samplePeriodMs = ms; }

    bool operator==(const Measurement &) const = default;

private:
    std::vector<std::int32_t> m_a;
    std::vector<std::int32_t> m_b;
    std::optional<Trigger> m_trigger;
    std::string m_source;
    std::optional<double> m_samplePeriodMs;
};
