#pragma once

#include <cstdint>

namespace motorsim {

struct MotorParams {
    double gain = 1.0;  // steady-state output per unit of set-point
    double tau = 0.040; // time constant T in seconds (natural frequency 1/T)
    double zeta = 0.3;  // damping ratio; below 1 overshoots
};

// Defaults chosen so that 80 samples at the default 10 ms show the whole step:
// A rings (about 37 % overshoot, peak near sample 13, within 2 % by sample ~53);
// B rises without overshoot and is within 2 % by sample ~59.
inline constexpr MotorParams DefaultMotorA{1.0, 0.040, 0.3};
inline constexpr MotorParams DefaultMotorB{1.0, 0.075, 1.2};

// y'' + 2 zeta w y' + w^2 y = w^2 K u, w = 1/T, driven by a piecewise-constant input u.
class MotorModel {
public:
    explicit MotorModel(MotorParams params);

    void setInput(double u) { input_ = u; }
    double input() const { return input_; }

    // Advances the state by the given time with the current input held constant.
    void advance(double seconds);

    double output() const { return y_; }
    double velocity() const { return v_; }
    const MotorParams& params() const { return params_; }

private:
    MotorParams params_;
    double omega_;
    double maxStep_;    // RK4 step small against the fastest pole
    double settleTime_; // beyond this the transient is below rounding: jump to steady state
    double input_ = 0.0;
    double y_ = 0.0;
    double v_ = 0.0;
};

// Output as a sample byte: rounded and clamped to 0..255.
std::uint8_t toSample(double value);

} // namespace motorsim
