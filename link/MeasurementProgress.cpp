#include "MeasurementProgress.h"

#include <algorithm>

void MeasurementProgress::start(int pairsShown, Clock::time_point now)
{
    m_phase = Phase::Measuring;
    m_pairs = 0;
    m_pairsShown = pairsShown;
    m_lastProgress = now;
}

void MeasurementProgress::observe(int pairs, Clock::time_point now)
{
    if (m_phase != Phase::Measuring)
        return;
    pairs = std::clamp(pairs, 0, m_pairsShown);
    if (pairs > m_pairs) {
        m_pairs = pairs;
        m_lastProgress = now;
    } else if (now - m_lastProgress >= Silence) {
        m_phase = Phase::NoAnswer;
    }
}

void MeasurementProgress::finish()
{
    // Late records can still complete a measurement the controller seemed to have dropped.
    if (m_phase == Phase::Measuring || m_phase == Phase::NoAnswer) {
        m_phase = Phase::Done;
        m_pairs = m_pairsShown;
    }
}

void MeasurementProgress::cancel()
{
    // A verdict already given stays: it says more than that the port was closed afterwards.
    if (m_phase == Phase::Measuring)
        m_phase = Phase::Cancelled;
}

std::string MeasurementProgress::text() const
{
    const std::string count = std::to_string(m_pairs) + "/" + std::to_string(m_pairsShown);
    switch (m_phase) {
    case Phase::Idle:
        return {};
    case Phase::Measuring:
        return "Měření… " + count;
    case Phase::Done:
        return "Hotovo";
    case Phase::NoAnswer:
        return "Řadič neodpovídá (" + count + ")";
    case Phase::Cancelled:
        return "Měření přerušeno (" + count + ")";
    }
    return {};
}
