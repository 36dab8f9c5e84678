#pragma once

#include "Nonlinearity.h"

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

// y'' + 2 zeta w y' + w^2 y = w^2 r(u), w = 1/T, driven by a piecewise-constant input u;
// r(u) = K u unless a nonlinearity says otherwise, and the output seen is saturated by it.
class MotorModel {
public:
    explicit MotorModel(MotorParams params, Nonlinearity nonlinearity = {});

    void setInput(double u) { m_input = u; }
    double input() const { return m_input; }

    // Advances the state by the given time with the current input held constant.
    void advance(double seconds);

    double output() const { return m_nonlinearity.saturate(m_y); }
    double velocity() const { return m_v; }
    const MotorParams& params() const { return m_params; }

private:
    MotorParams m_params;
    Nonlinearity m_nonlinearity;
    double m_omega;
    double m_maxStep;    // RK4 step small against the fastest pole
    double m_settleTime; // beyond this the transient is below rounding: jump to steady state
    double m_input = 0.0;
    double m_y = 0.0;
    double m_v = 0.0;
};

// Output as a sample byte: rounded and clamped to 0..255.
std::uint8_t toSample(double value);

} // namespace motorsim
