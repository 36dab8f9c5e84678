/*
 * Simulates a PI/PID loop on an identified process model, one controller period at a time, and
 * derives figures from the recorded samples. predictLoop checks the inputs and builds the discrete
 * controller. It then drives one LoopRun through a set-point phase and, only when that phase
 * settles, a load phase that adds a disturbance at the plant input. LoopRun owns a DiscretePlant:
 * the exact zero-order-hold discretisation, with the dead time split into whole periods and a
 * fraction. LoopRun appends every sample to the LoopPrediction it was handed. The figures are
 * computed after both phases, split at loadStart.
 */
#include "analysis/LoopPrediction.h"

#include <Eigen/Core>
#include <unsupported/Eigen/MatrixFunctions>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace {

// e^(M tau) of M = [A B; 0 0]: e^(A tau) top left, int_0^tau e^(A s) ds B top right.
Eigen::Matrix3d holdExponential(const Eigen::Matrix2d &a, const Eigen::Vector2d &b, double tau)
{
    Eigen::Matrix3d m = Eigen::Matrix3d::Zero();
    m.topLeftCorner<2, 2>() = a * tau;
    m.topRightCorner<2, 1>() = b * tau;
    // The exponential of the augmented matrix gives the state transition and the hold's input
    // integral in one call. Its zero bottom row keeps the input constant over tau, which is what
    // the hold does.
    return m.exp();
}

bool isFinite(double v)
{
    return std::isfinite(v);
}

} // namespace

DiscretePlant::DiscretePlant(const ProcessModel &model, double h)
{
    // States: the output and (second order) its rate.
    Eigen::Matrix2d a = Eigen::Matrix2d::Zero();
    Eigen::Vector2d b = Eigen::Vector2d::Zero();
    // Integrating: A stays zero, so x0 grows by K times the held input per unit time, and the
    // second state stays 0.
    if (model.kind == ProcessModel::Kind::Integrating) {
        b(0) = model.gain;
    } else if (model.kind == ProcessModel::Kind::FirstOrder) {
        a(0, 0) = -1.0 / model.timeConstant;
        b(0) = model.gain / model.timeConstant;
    } else {
        // Companion form with x1 as the rate; the steady output per unit of input is b(1) / wn^2 =
        // K.
        const double wn = model.naturalFrequency;
        a << 0.0, 1.0, -wn * wn, -2.0 * model.damping * wn;
        b(1) = model.gain * wn * wn;
    }
    // A negative dead time counts as none. Example: L = 2.5 and h = 1 give d = 2 whole periods and
    // f = 0.5.
    const double L = std::max(model.deadTime, 0.0);
    double whole = std::floor(L / h);
    double f = L - whole * h;
    // L / h rounds to either side of a whole number (0.59 / 0.01 gives 58.99...): the fraction
    // decides, so a period is never lost nor gained.
    if (f >= h) {
        whole += 1.0;
        f -= h;
    }
    // The clamp keeps f in [0, h] despite rounding residue, so both h - f and f are valid
    // durations for the exponentials below.
    f = std::clamp(f, 0.0, h);
    const auto d = static_cast<std::size_t>(whole);

    const Eigen::Matrix3d full = holdExponential(a, b, h);
    // Gamma0 is rest's top right, the part of the period after the fraction, driven by u[k-d].
    // Gamma1 carries the fraction's integral through the remaining h - f and is driven by
    // u[k-d-1]. With f = 0, Gamma1 is zero and Gamma0 is the whole period's integral.
    const Eigen::Matrix3d rest = holdExponential(a, b, h - f);
    const Eigen::Matrix3d first = holdExponential(a, b, f);
    const Eigen::Vector2d g1 = rest.topLeftCorner<2, 2>() * first.topRightCorner<2, 1>();
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j)
            phi_[static_cast<std::size_t>(2 * i + j)] = full(i, j);
        gamma0_[static_cast<std::size_t>(i)] = rest(i, 2);
        gamma1_[static_cast<std::size_t>(i)] = g1(i);
    }
    // Two slots beyond d keep both u[k-d] and u[k-d-1] after the newest input is written. With d =
    // 0 the ring has 2 slots, and u[k-d] is the input just written.
    inputs_.assign(d + 2, 0.0);
}

void DiscretePlant::advance(double u)
{
    // Ring of the last d + 2 inputs: newest is u[k], the one after it (oldest) u[k-d-1].
    // Wrapped by a comparison: a division per index was a fifth of the loop's time.
    const std::size_t n = inputs_.size();
    const auto next = [n](std::size_t i) { return i >= n ? i - n : i; };
    // Indices stay below n and n >= 2, so newest_ + 2 is below 2n and one subtraction brings it
    // back into range.
    newest_ = next(newest_ + 1);
    inputs_[newest_] = u;
    const double late = inputs_[next(newest_ + 2)];  // u[k-d]
    const double later = inputs_[next(newest_ + 1)]; // u[k-d-1]
    // The old state is copied first so that the second row uses x[k] and not the freshly updated
    // x0.
    const double x0 = x_[0], x1 = x_[1];
    x_[0] = phi_[0] * x0 + phi_[1] * x1 + gamma0_[0] * late + gamma1_[0] * later;
    x_[1] = phi_[2] * x0 + phi_[3] * x1 + gamma0_[1] * late + gamma1_[1] * later;
}

bool LoopPrediction::has(PredictionNote note) const
{
    return std::find(notes.begin(), notes.end(), note) != notes.end();
}

namespace {

bool predictable(const ProcessModel &model, const PidGains &gains, double h, const LoopSetup &setup)
{
    const double K = model.gain;
    // Written as negated comparisons so that a NaN in any of these fails the check.
    if (!(h >= prediction::MinPeriod) || !(gains.ti > 0.0) || !(gains.td >= 0.0) || !(K != 0.0) || !isFinite(K)
        || !isFinite(gains.kp) || !isFinite(gains.ti) || !isFinite(gains.td) || !isFinite(model.deadTime)
        || !isFinite(h) || !isFinite(setup.initialValue) || !isFinite(setup.setpointStep))
        return false;
    switch (model.kind) {
    case ProcessModel::Kind::Integrating:
        return true;
    case ProcessModel::Kind::FirstOrder:
        return model.timeConstant > 0.0;
    case ProcessModel::Kind::SecondOrder:
        break;
    }
    // Second order needs a positive natural frequency and a positive damping.
    return model.naturalFrequency > 0.0 && model.damping > 0.0;
}

// The loop as the firmware runs it, one controller period at a time, recording each sample.
class LoopRun {
public:
    // m_integral starts at the rest input, so with zero error the first output equals the input
    // the plant rests at and there is no jump. m_previous starts at y0, so the first derivative
    // update sees no change. The bound is the smaller of maxSamples periods and maxTime / h; for
    // example, h = 0.5 and maxTime 4000 give 8000.
    LoopRun(const ProcessModel &model, const DiscretePid &pid, double h, const LoopSetup &setup, LoopPrediction &p)
        : m_plant(model, h)
        , m_pid(pid)
        , m_setup(setup)
        , m_p(p)
        , m_h(h)
        , m_y0(setup.initialValue)
        , m_r(p.setpoint)
        , m_u0(p.initialInput)
        , m_integral(p.initialInput)
        , m_previous(setup.initialValue)
        , m_band(prediction::SettleBand * std::abs(setup.setpointStep))
        , m_runaway(prediction::Runaway * std::max(std::abs(setup.setpointStep), 1.0))
        , m_periods(std::min(static_cast<double>(setup.maxSamples), std::floor(setup.maxTime / h)))
    {
    }

    enum class End { Settled, Bound, Runaway };

    void setDisturbance(double d) { m_disturbance = d; }

    // Samples until settled as the namespace's rule says (and `least` samples recorded), until
    // the bound, or until the error runs away.
    End phase(std::size_t least)
    {
        std::size_t lastOutside = 0;
        // At least one period runs, even when the bound rounds down to zero.
        const auto periods = static_cast<std::size_t>(std::max(m_periods, 1.0));
        for (std::size_t k = 0; k < periods; ++k) {
            const double e = sample();
            // A non-finite error or one beyond the runaway bound ends the phase at once; that
            // sample is already recorded.
            if (!isFinite(e) || std::abs(e) > m_runaway)
                return End::Runaway;
            if (std::abs(e) > m_band)
                lastOutside = k;
            // The phase ends once the time inside the band is at least the time it took to enter
            // it for good: a last outside sample at k = 40 ends it at k = 81. lastOutside starts
            // at 0, so the earliest end is k = 1, after two samples. k counts only this phase's
            // samples.
            if (k >= 2 * lastOutside + 1 && k + 1 >= least)
                return End::Settled;
        }
        return End::Bound;
    }

private:
    // One period: read y, compute and hold u, advance the plant. Returns the error.
    double sample()
    {
        // The plant reports the deviation from rest, so y0 is added back.
        const double y = m_y0 + m_plant.output();
        const double e = m_r - y;
        // The derivative acts on the measurement, not the error, so a set-point step gives it no
        // kick.
        m_derivative = m_pid.ad * m_derivative - m_pid.bd * (y - m_previous);
        m_previous = y;
        const double v = m_pid.kp * e + m_integral + m_derivative;
        const double u = std::clamp(v, m_setup.outputMin, m_setup.outputMax);
        const double di = m_pid.kiH * e;
        // The integral freezes only while the output is past a limit and the error would push it
        // further past it. Integration that pulls the output back out of saturation goes on.
        const bool heldUp = v > m_setup.outputMax && di > 0.0;
        const bool heldDown = v < m_setup.outputMin && di < 0.0;
        if (!m_setup.antiWindup || !(heldUp || heldDown))
            m_integral += di;
        if (u != v)
            m_p.saturated = true;
        // Sample k is recorded before the plant advances, so the output read at time k h is paired
        // with the input held from then on. Time comes from the sample count, so it continues
        // across both phases.
        m_p.time.push_back(static_cast<double>(m_p.output.size()) * m_h);
        m_p.output.push_back(y);
        m_p.controllerOutput.push_back(u);
        // The plant takes deviations from the rest input. The load is added after the clamp, so
        // the output range does not limit it.
        m_plant.advance(u - m_u0 + m_disturbance);
        return e;
    }

    DiscretePlant m_plant;
    const DiscretePid &m_pid;
    const LoopSetup &m_setup;
    LoopPrediction &m_p;
    double m_h;
    double m_y0;
    double m_r;
    double m_u0;
    double m_integral;
    double m_derivative = 0.0;
    double m_previous;
    double m_disturbance = 0.0;
    double m_band;
    double m_runaway;
    double m_periods;
};

// The set-point phase's figures: the read-out's shape, IAE, the output's peak and variation.
void setpointFigures(LoopPrediction &p)
{
    const double h = p.period;
    // Only the set-point phase's samples are used. Rise and settling times come out in controller
    // periods and are scaled by h.
    const std::span<const double> y(p.output.data(), p.loadStart);
    const std::span<const double> u(p.controllerOutput.data(), p.loadStart);
    if (const StepFigures f = stepFigures(y); f.shape) {
        StepShape s = *f.shape;
        s.riseTime *= h;
        s.settlingTime *= h;
        p.shape = s;
    }
    double previousU = p.initialInput;
    for (std::size_t k = 0; k < y.size(); ++k) {
        p.iae += std::abs(p.setpoint - y[k]) * h;
        p.totalVariation += std::abs(u[k] - previousU);
        previousU = u[k];
        // The first sample always sets the peak, since the default 0 was never reached. A later
        // sample replaces it only with a strictly larger excursion, so a tie keeps the earlier
        // one.
        if (std::abs(u[k] - p.initialInput) > std::abs(p.outputPeak - p.initialInput) || k == 0)
            p.outputPeak = u[k];
    }
}

void loadFigures(LoopPrediction &p)
{
    // With no load phase this range is empty and both figures stay 0.
    for (std::size_t k = p.loadStart; k < p.output.size(); ++k) {
        const double e = std::abs(p.setpoint - p.output[k]);
        p.loadPeak = std::max(p.loadPeak, e);
        p.loadIae += e * p.period;
    }
}

} // namespace

std::optional<LoopPrediction> predictLoop(const ProcessModel &model, const PidGains &gains, double h,
                                          const LoopSetup &setup)
{
    if (!predictable(model, gains, h, setup))
        return std::nullopt;
    const std::optional<DiscretePid> pid = discretePid(gains, h);
    if (!pid)
        return std::nullopt;

    LoopPrediction p;
    p.period = h;
    p.setpoint = setup.initialValue + setup.setpointStep;
    // Without a given input, the rest input is y0 / K clamped to the output range: y0 = 100 and K
    // = 2 give 50.
    p.initialInput =
        setup.initialInput.value_or(std::clamp(setup.initialValue / model.gain, setup.outputMin, setup.outputMax));
    // The default load is LoadFraction of the steady input change the step needs: a step of 40
    // with K = 2 gives 2.
    p.load = setup.loadStep.value_or(prediction::LoadFraction * setup.setpointStep / model.gain);

    p.horizon = std::min(static_cast<double>(setup.maxSamples) * h, setup.maxTime);

    LoopRun run(model, *pid, h, setup, p);
    const LoopRun::End setpointEnd = run.phase(1);
    p.loadStart = p.output.size();
    // A load on a loop that has not settled tells nothing more: no load phase then.
    if (setpointEnd == LoopRun::End::Runaway) {
        p.notes.push_back(PredictionNote::Unstable);
    } else if (setpointEnd == LoopRun::End::Bound) {
        p.notes.push_back(PredictionNote::Unsettled);
    } else {
        run.setDisturbance(p.load);
        // Passing loadStart as the least count makes the load phase at least as long as the
        // set-point phase.
        const LoopRun::End loadEnd = run.phase(p.loadStart);
        if (loadEnd == LoopRun::End::Runaway)
            p.notes.push_back(PredictionNote::Unstable);
        else if (loadEnd == LoopRun::End::Bound)
            p.notes.push_back(PredictionNote::LoadUnsettled);
    }

    // Figures are computed from whatever was recorded, also after a runaway.
    setpointFigures(p);
    loadFigures(p);
    return p;
}
