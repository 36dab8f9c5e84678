#include "MotorModel.h"

#include <algorithm>
#include <cmath>

namespace motorsim {

MotorModel::MotorModel(MotorParams params)
    : params_(params)
    , omega_(1.0 / params.tau)
{
    const double z = params_.zeta;
    const double root = z > 1.0 ? std::sqrt(z * z - 1.0) : 0.0;
    const double fastest = omega_ * (z + root);
    const double slowest = z < 1.0 ? omega_ * z : omega_ * (z - root);
    // h * |lambda| <= 0.05 keeps RK4 far inside its stability region, relative error ~1e-7.
    maxStep_ = 0.05 / std::max(fastest, omega_);
    settleTime_ = 50.0 / slowest;
}

void MotorModel::advance(double seconds)
{
    if (!(seconds > 0.0))
        return;
    if (seconds > settleTime_) {
        // e^-50 of the transient is left: the motor has settled.
        y_ = params_.gain * input_;
        v_ = 0.0;
        return;
    }

    const double w2 = omega_ * omega_;
    const double damping = 2.0 * params_.zeta * omega_;
    const double target = params_.gain * input_;
    auto accel = [&](double y, double v) { return w2 * (target - y) - damping * v; };

    const int steps = static_cast<int>(std::ceil(seconds / maxStep_));
    const double h = seconds / steps;
    for (int i = 0; i < steps; ++i) {
        const double k1y = v_;
        const double k1v = accel(y_, v_);
        const double k2y = v_ + 0.5 * h * k1v;
        const double k2v = accel(y_ + 0.5 * h * k1y, v_ + 0.5 * h * k1v);
        const double k3y = v_ + 0.5 * h * k2v;
        const double k3v = accel(y_ + 0.5 * h * k2y, v_ + 0.5 * h * k2v);
        const double k4y = v_ + h * k3v;
        const double k4v = accel(y_ + h * k3y, v_ + h * k3v);
        y_ += h / 6.0 * (k1y + 2.0 * k2y + 2.0 * k3y + k4y);
        v_ += h / 6.0 * (k1v + 2.0 * k2v + 2.0 * k3v + k4v);
    }
}

std::uint8_t toSample(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<std::uint8_t>(std::clamp(std::round(value), 0.0, 255.0));
}

} // namespace motorsim
