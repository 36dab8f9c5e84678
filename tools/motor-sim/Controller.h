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
// one monotonic clock chosen by the caller.
//
// The motors run all the time with their applied inputs, following the caller's clock.
// A measurement starts from the motor states at the moment it is received, applies the
// newest set-points and takes `records` samples of both motors, `sampleInterval` apart in
// model time; sample 0 is the state at the step itself. It is computed at once, so the
// model clock runs ahead of the caller's clock by (records - 1) * sampleInterval and waits
// for it to catch up before later commands take effect.
class Controller {
public:
    Controller(MotorParams a, MotorParams b, double noiseSigma, std::uint64_t seed);

    void setPointA(std::uint8_t value) { setPointA_ = value; }
    void setPointB(std::uint8_t value) { setPointB_ = value; }
    std::uint8_t setPointA() const { return setPointA_; }
    std::uint8_t setPointB() const { return setPointB_; }

    // Both motors step to the set-points received so far.
    void apply(double now);
    std::vector<SamplePair> measure(double now, int records, double sampleInterval);

    const MotorModel& motorA() const { return a_; }
    const MotorModel& motorB() const { return b_; }
    double modelTime() const { return modelTime_; }

private:
    void advanceTo(double now);
    std::uint8_t sample(double value);

    MotorModel a_;
    MotorModel b_;
    std::uint8_t setPointA_ = 0;
    std::uint8_t setPointB_ = 0;
    double modelTime_ = 0.0;
    double noiseSigma_;
    std::mt19937_64 rng_;
    std::normal_distribution<double> normal_{0.0, 1.0};
};

} // namespace motorsim
