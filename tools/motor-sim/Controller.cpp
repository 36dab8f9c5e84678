#include "Controller.h"

#include <utility>

namespace motorsim {

namespace {

// A wake-up computed from a due time may land a rounding error short of it.
constexpr double DueSlack = 1e-9;

} // namespace

Controller::Controller(MotorParams a, MotorParams b, double noiseSigma, std::uint64_t seed, Nonlinearity nonlinearA,
                       Nonlinearity nonlinearB)
    : m_a(a, std::move(nonlinearA))
    , m_b(b, std::move(nonlinearB))
    , m_noiseSigma(noiseSigma)
    , m_rng(seed)
{
}

void Controller::advanceMotors(double seconds)
{
    m_a.advance(seconds);
    m_b.advance(seconds);
}

void Controller::advanceTo(double now)
{
    // The motors stay at the last sample until a command needs them later: a measurement
    // left alone is integrated in whole intervals.
    while (sampling() && nextSampleTime() <= now + DueSlack)
        takeNextSample();
}

void Controller::takeNextSample()
{
    const double due = nextSampleTime();
    // From the last sample by exactly one interval when nothing came between, so that a
    // measurement left alone gives the same samples however the caller's clock is read.
    if (m_modelTime == m_lastSampleTime)
        advanceMotors(m_interval);
    else if (due > m_modelTime)
        advanceMotors(due - m_modelTime);
    m_modelTime = m_lastSampleTime = due;
    takeSample();
}

void Controller::takeSample()
{
    // Sample a before b so that a seeded run draws its noise in a fixed order.
    const std::uint8_t a = sample(m_a.output());
    const std::uint8_t b = sample(m_b.output());
    m_taken.push_back({a, b});
    --m_remaining;
}

void Controller::apply(double now)
{
    advanceTo(now);
    if (now > m_modelTime) {
        advanceMotors(now - m_modelTime);
        m_modelTime = now;
    }
    m_a.setInput(m_setPointA);
    m_b.setInput(m_setPointB);
}

void Controller::startMeasurement(double now, int records, double sampleInterval)
{
    m_remaining = 0;
    apply(now);
    m_taken.clear();
    m_interval = sampleInterval;
    m_lastSampleTime = m_modelTime;
    m_remaining = records;
    if (sampling())
        takeSample();
}

void Controller::finishMeasurement()
{
    while (sampling())
        takeNextSample();
}

std::vector<SamplePair> Controller::takeSamples()
{
    return std::exchange(m_taken, {});
}

std::uint8_t Controller::sample(double value)
{
    if (m_noiseSigma > 0.0)
        value += m_noiseSigma * m_normal(m_rng);
    return toSample(value);
}

std::vector<SamplePair> Controller::measure(double now, int records, double sampleInterval)
{
    startMeasurement(now, records, sampleInterval);
    finishMeasurement();
    return takeSamples();
}

} // namespace motorsim
