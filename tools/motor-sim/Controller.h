#pragma once

#include "MotorModel.h"

#include <cstdint>
#include <random>
#include <vector>

namespace motorsim {

struct SamplePair {
    std::uint8_t a = 0;
    std::uint8_t b = 0;
    bool operator==(const SamplePair&) const = default;
};

// What the controller does with the commands, apart from any I/O. Times are seconds on
// one monotonic clock chosen by the caller, never going back.
//
// The motors run all the time with their applied inputs, following the caller's clock.
// A measurement starts from the motor states at the moment it is received, applies the
// newest set-points and samples both motors `sampleInterval` apart; sample 0 is the state
// at the step itself. A sample exists only once the clock has reached its time, as on a
// real controller, so a command received during the span acts on the samples after it.
class Controller {
public:
    Controller(MotorParams a, MotorParams b, double noiseSigma, std::uint64_t seed, Nonlinearity nonlinearA = {},
               Nonlinearity nonlinearB = {});

    void setPointA(std::uint8_t value) { m_setPointA = value; }
    void setPointB(std::uint8_t value) { m_setPointB = value; }
    std::uint8_t setPointA() const { return m_setPointA; }
    std::uint8_t setPointB() const { return m_setPointB; }

    // Both motors step to the set-points received so far.
    void apply(double now);
    // Applies and takes sample 0; a measurement still running ends, its samples not taken
    // out are dropped.
    void startMeasurement(double now, int records, double sampleInterval);
    // Takes the samples due by `now`; the motors' states follow only as far as the last.
    void advanceTo(double now);
    // Takes every sample left of the measurement at once, the clock jumping to the last.
    void finishMeasurement();
    // The samples taken since the last call, oldest first.
    std::vector<SamplePair> takeSamples();

    bool sampling() const { return m_remaining > 0; }
    // When the next sample is due; meaningful only while sampling.
    double nextSampleTime() const { return m_lastSampleTime + m_interval; }

    // A whole measurement with nothing received during it: what the simulator sends for it.
    std::vector<SamplePair> measure(double now, int records, double sampleInterval);

    const MotorModel& motorA() const { return m_a; }
    const MotorModel& motorB() const { return m_b; }
    double modelTime() const { return m_modelTime; }

private:
    void advanceMotors(double seconds);
    void takeNextSample();
    void takeSample();
    std::uint8_t sample(double value);

    MotorModel m_a;
    MotorModel m_b;
    std::uint8_t m_setPointA = 0;
    std::uint8_t m_setPointB = 0;
    double m_modelTime = 0.0;
    int m_remaining = 0; // samples of the measurement still to take
    double m_interval = 0.0;
    double m_lastSampleTime = 0.0;
    std::vector<SamplePair> m_taken;
    double m_noiseSigma;
    std::mt19937_64 m_rng;
    std::normal_distribution<double> m_normal{0.0, 1.0};
};

} // namespace motorsim
