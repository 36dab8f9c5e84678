#include "LoopReference.h"

#include "analysis/TuningRules.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace loopreference {

namespace {

constexpr int Steps = 10;
// The plant's output (deviation from rest) and rate, the continuous PID's integral and the
// state of its derivative filter (the filtered measurement).
using State = std::array<double, 4>;

State add(const State &a, const State &b, double scale)
{
    State c;
    for (std::size_t i = 0; i < c.size(); ++i)
        c[i] = a[i] + scale * b[i];
    return c;
}

template <class Derivative>
State rk4(const State &x, double t, double dt, const Derivative &f)
{
    const State k1 = f(t, x);
    const State k2 = f(t + dt / 2, add(x, k1, dt / 2));
    const State k3 = f(t + dt / 2, add(x, k2, dt / 2));
    const State k4 = f(t + dt, add(x, k3, dt));
    State next = x;
    for (std::size_t i = 0; i < next.size(); ++i)
        next[i] += dt / 6.0 * (k1[i] + 2.0 * k2[i] + 2.0 * k3[i] + k4[i]);
    return next;
}

struct Loop {
    const ProcessModel &m;
    const PidGains &g;
    const LoopSetup &s;
    double u0;
    double r;

    struct Control {
        double v, u, e, y;
    };

    // The continuous PID with the derivative on the measurement through Td / N.
    Control control(const State &x) const
    {
        const double y = s.initialValue + x[0];
        const double e = r - y;
        const double d = g.td > 0.0 ? -g.kp * tuning::DerivativeFilter * (y - x[3]) : 0.0;
        const double v = g.kp * e + x[2] + d;
        return {v, std::clamp(v, s.outputMin, s.outputMax), e, y};
    }

    // The plant under the input `in` (deviation from u0); the continuous PID's states too when
    // `withController`.
    State derivative(const State &x, double in, bool withController) const
    {
        State dx{};
        if (m.kind == ProcessModel::Kind::FirstOrder) {
            dx[0] = (m.gain * in - x[0]) / m.timeConstant;
        } else if (m.kind == ProcessModel::Kind::Integrating) {
            dx[0] = m.gain * in;
        } else {
            const double wn = m.naturalFrequency;
            dx[0] = x[1];
            dx[1] = wn * wn * (m.gain * in - x[0]) - 2.0 * m.damping * wn * x[1];
        }
        if (withController) {
            const Control c = control(x);
            const double di = g.kp / g.ti * c.e;
            const bool held = (c.v > s.outputMax && di > 0.0) || (c.v < s.outputMin && di < 0.0);
            dx[2] = held ? 0.0 : di;
            dx[3] = g.td > 0.0 ? tuning::DerivativeFilter / g.td * (c.y - x[3]) : 0.0;
        }
        return dx;
    }
};

// The delayed input interpolated from its history at the steps' boundaries.
std::vector<double> continuous(const Loop &loop, double h, std::size_t samples)
{
    const double dt = h / Steps;
    std::vector<double> history{0.0}; // u - u0 at each step's start
    auto delayed = [&](double t, double now) {
        const double back = t - loop.m.deadTime;
        if (back <= 0.0)
            return 0.0;
        const double pos = back / dt;
        const auto k = static_cast<std::size_t>(pos);
        if (k + 1 >= history.size())
            return now; // within the step being taken
        const double f = pos - static_cast<double>(k);
        return history[k] + f * (history[k + 1] - history[k]);
    };
    auto f = [&](double t, const State &x) {
        return loop.derivative(x, delayed(t, loop.control(x).u - loop.u0), true);
    };
    State x{0.0, 0.0, loop.u0, loop.s.initialValue};
    std::vector<double> out;
    for (std::size_t step = 0; out.size() < samples; ++step) {
        if (step % Steps == 0)
            out.push_back(loop.s.initialValue + x[0]);
        x = rk4(x, static_cast<double>(step) * dt, dt, f);
        history.push_back(loop.control(x).u - loop.u0);
    }
    return out;
}

// The firmware's loop as docs/manual.md states it, one period at a time.
class Firmware {
public:
    Firmware(const Loop &loop, double h)
        : m_loop(loop)
        , m_ad(loop.g.td / (loop.g.td + tuning::DerivativeFilter * h))
        , m_bd(loop.g.kp * loop.g.td * tuning::DerivativeFilter / (loop.g.td + tuning::DerivativeFilter * h))
        , m_kiH(loop.g.kp * h / loop.g.ti)
        , m_integral(loop.u0)
        , m_previous(loop.s.initialValue)
    {
    }

    double output(double y)
    {
        const double e = m_loop.r - y;
        m_derivative = m_ad * m_derivative - m_bd * (y - m_previous);
        m_previous = y;
        const double v = m_loop.g.kp * e + m_integral + m_derivative;
        const double di = m_kiH * e;
        if (!((v > m_loop.s.outputMax && di > 0.0) || (v < m_loop.s.outputMin && di < 0.0)))
            m_integral += di;
        return std::clamp(v, m_loop.s.outputMin, m_loop.s.outputMax);
    }

private:
    const Loop &m_loop;
    double m_ad, m_bd, m_kiH;
    double m_integral;
    double m_derivative = 0.0;
    double m_previous;
};

// Period k's input reaches the plant L later: over period k the plant sees the input of period
// k - d - 1 for the dead time's fraction f, then that of period k - d.
std::vector<double> held(const Loop &loop, double h, std::size_t samples, Controller controller)
{
    const double L = std::max(loop.m.deadTime, 0.0);
    double d = std::floor(L / h);
    double f = L - d * h;
    if (f >= h) { // L / h rounded below a whole number
        d += 1.0;
        f -= h;
    }
    const auto whole = static_cast<std::size_t>(d);
    Firmware firmware(loop, h);
    std::vector<double> inputs; // u - u0 of every period
    auto input = [&](std::size_t k, std::size_t back) { return k >= back ? inputs[k - back] : 0.0; };
    State x{0.0, 0.0, loop.u0, loop.s.initialValue};
    std::vector<double> out;
    const bool withController = controller == Controller::Held;
    for (std::size_t k = 0; k < samples; ++k) {
        const double y = loop.s.initialValue + x[0];
        out.push_back(y);
        inputs.push_back((withController ? loop.control(x).u : firmware.output(y)) - loop.u0);
        for (const auto &[length, in] : {std::pair{f, input(k, whole + 1)}, std::pair{h - f, input(k, whole)}}) {
            if (length <= 0.0)
                continue;
            const double dt = length / Steps;
            auto rate = [&, in = in](double, const State &s) { return loop.derivative(s, in, withController); };
            for (int i = 0; i < Steps; ++i)
                x = rk4(x, 0.0, dt, rate);
        }
    }
    return out;
}

} // namespace

std::vector<double> simulate(const ProcessModel &model, const PidGains &gains, const LoopSetup &setup, double h,
                             std::size_t samples, Controller controller)
{
    const double u0 =
        setup.initialInput.value_or(std::clamp(setup.initialValue / model.gain, setup.outputMin, setup.outputMax));
    const Loop loop{model, gains, setup, u0, setup.initialValue + setup.setpointStep};
    if (controller == Controller::Continuous)
        return continuous(loop, h, samples);
    return held(loop, h, samples, controller);
}

} // namespace loopreference
