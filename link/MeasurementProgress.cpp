#include "link/MeasurementProgress.h"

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
    if (m_phase != Phase::Measuring && m_phase != Phase::NoAnswer)
        return;
    pairs = std::clamp(pairs, 0, m_pairsShown);
    if (pairs > m_pairs) {
        m_pairs = pairs;
        m_lastProgress = now;
        m_phase = Phase::Measuring;
    } else if (m_phase == Phase::Measuring && now - m_lastProgress >= Silence) {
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

void MeasurementProgress::finishUntriggered()
{
    m_phase = Phase::Untriggered;
    m_pairs = m_pairsShown;
}
