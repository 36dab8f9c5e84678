/*
 * Collects a sweep's measurements, identifying each once as it is added, and keeps each motor's
 * steps derived from them; ranges() turns those steps into operating ranges.
 */
#include "range/SweepSteps.h"

#include "analysis/Identification.h"

#include <algorithm>

void SweepSteps::clear()
{
    m_measurements.clear();
    m_a.clear();
    m_b.clear();
}

void SweepSteps::add(const Measurement &measurement)
{
    m_measurements.push_back(measurement);
    const MeasurementIdentification identified = identifyMeasurement(measurement);
    // A measurement with no step for a motor stays in m_measurements but is left out of that
    // motor's steps.
    if (const auto step = sweepStep(measurement, Motor::A, identified.a.model))
        m_a.push_back(*step);
    if (const auto step = sweepStep(measurement, Motor::B, identified.b.model))
        m_b.push_back(*step);
}

std::optional<double> SweepSteps::periodMs() const
{
    return m_measurements.empty() ? std::nullopt : m_measurements.front().samplePeriodMs();
}

std::vector<SweepSteps::MotorRange> SweepSteps::ranges() const
{
    std::vector<MotorRange> ranges;
    for (const auto &[motor, steps] : {std::pair{Motor::A, &m_a}, std::pair{Motor::B, &m_b}}) {
        // A motor held at one set-point throughout gets no range.
        const bool changed = std::any_of(steps->begin(), steps->end(),
                                         [](const SweepStep &step) { return step.from != step.to; });
        if (changed)
            ranges.push_back({motor, operatingRange(*steps)});
    }
    return ranges;
}
