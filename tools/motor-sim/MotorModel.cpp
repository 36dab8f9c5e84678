#include "MotorModel.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace motorsim {

MotorModel::MotorModel(MotorParams params, Nonlinearity nonlinearity)
    : m_params(params)
    , m_nonlinearity(std::move(nonlinearity))
    , m_omega(1.0 / params.tau)
{
    const double z = m_params.zeta;
    const double root = z > 1.0 ? std::sqrt(z * z - 1.0) : 0.0;
    const double fastest = m_omega * (z + root);
    const double slowest = z < 1.0 ? m_omega * z : m_omega * (z - root);
    // h * |lambda| <= 0.05 keeps RK4 far inside its stability region, relative error ~1e-7.
    m_maxStep = 0.05 / std::max(fastest, m_omega);
    m_settleTime = 50.0 / slowest;
}

void MotorModel::advance(double seconds)
{
    if (!(seconds > 0.0))
        return;
    if (seconds > m_settleTime) {
        // e^-50 of the transient is left: the motor has settled.
        m_y = m_nonlinearity.target(m_input, m_params.gain);
        m_v = 0.0;
        return;
    }

    const double w2 = m_omega * m_omega;
    const double damping = 2.0 * m_params.zeta * m_omega;
    const double target = m_nonlinearity.target(m_input, m_params.gain);
    auto accel = [&](double y, double v) { return w2 * (target - y) - damping * v; };

    const int steps = static_cast<int>(std::ceil(seconds / m_maxStep));
    const double h = seconds / steps;
    for (int i = 0; i < steps; ++i) {
        const double k1y = m_v;
        const double k1v = accel(m_y, m_v);
        const double k2y = m_v + 0.5 * h * k1v;
        const double k2v = accel(m_y + 0.5 * h * k1y, m_v + 0.5 * h * k1v);
        const double k3y = m_v + 0.5 * h * k2v;
        const double k3v = accel(m_y + 0.5 * h * k2y, m_v + 0.5 * h * k2v);
        const double k4y = m_v + h * k3v;
        const double k4v = accel(m_y + h * k3y, m_v + h * k3v);
        m_y += h / 6.0 * (k1y + 2.0 * k2y + 2.0 * k3y + k4y);
        m_v += h / 6.0 * (k1v + 2.0 * k2v + 2.0 * k3v + k4v);
    }
}

std::uint8_t toSample(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<std::uint8_t>(std::clamp(std::round(value), 0.0, 255.0));
}

} // namespace motorsim
