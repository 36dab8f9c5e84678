#pragma once

#include "analysis/OperatingRange.h"
#include "link/Measurement.h"
#include "link/Motor.h"

#include <optional>
#include <vector>

// The sweep's measurements as they come, each identified once on arrival (so that the end of the
// sweep has nothing long left to compute), and the operating range of each motor they step.
class SweepSteps {
public:
    struct MotorRange {
        Motor motor;
        OperatingRange range;
    };

    void clear();
    void add(const Measurement &measurement);

    const std::vector<Measurement> &measurements() const { return m_measurements; }
    // Period of the first measurement, which every step of one sweep shares.
    std::optional<double> periodMs() const;
    // The motors whose set-point changed in some step, each with its range; a step whose
    // set-points are not known is left out of it.
    std::vector<MotorRange> ranges() const;

private:
    std::vector<Measurement> m_measurements;
    std::vector<SweepStep> m_a;
    std::vector<SweepStep> m_b;
};
