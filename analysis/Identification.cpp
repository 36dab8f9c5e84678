#include "analysis/Identification.h"
#include "analysis/StepTravel.h"

#include <Eigen/Core>
#include <unsupported/Eigen/NonLinearOptimization>
#include <unsupported/Eigen/NumericalDiff>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

using identification::MaxDeadTime;
using std::numbers::pi;

// The settling band, also the least overshoot that counts.
constexpr double Band = 0.02;

// Strejc's table of n equal lags: n, Tu/T, Tg/T, Tu/Tg.
struct StrejcRow {
    int n;
    double tuT;
    double tgT;
    double ratio;
};
constexpr std::array<StrejcRow, 9> StrejcTable{{
    {2, 0.2817, 2.7183, 0.1036},
    {3, 0.8055, 3.6945, 0.2180},
    {4, 1.4254, 4.4635, 0.3194},
    {5, 2.1002, 5.1186, 0.4103},
    {6, 2.8113, 5.6991, 0.4933},
    {7, 3.5489, 6.2258, 0.5700},
    {8, 4.3069, 6.7113, 0.6417},
    {9, 5.0810, 7.1640, 0.7092},
    {10, 5.8685, 7.5898, 0.7732},
}};

// Unit step response of a first-order lag delayed by L.
double firstOrderShape(double t, double T, double L)
{
    const double u = t - L;
    return u > 0.0 ? -std::expm1(-u / T) : 0.0;
}

// Unit step response of wn^2 / (s^2 + 2 zeta wn s + wn^2) at u >= 0, one expression on both
// sides of zeta = 1 written so that it is continuous there and does not overflow when heavily
// overdamped: 1 - e^(-a) (C(x) + a S(x)) with a = zeta wn u and x = wn u sqrt|1 - zeta^2|,
// C = cos, S = sin x / x below zeta = 1 and C = cosh, S = sinh x / x above.
double secondOrderUnit(double u, double zeta, double wn)
{
    if (u <= 0.0)
        return 0.0;
    const double a = zeta * wn * u;
    if (zeta < 1.0) {
        const double x = wn * u * std::sqrt(1.0 - zeta * zeta);
        const double s = x < 1e-6 ? 1.0 - x * x / 6.0 : std::sin(x) / x;
        return 1.0 - std::exp(-a) * (std::cos(x) + a * s);
    }
    const double x = wn * u * std::sqrt(zeta * zeta - 1.0);
    const double up = std::exp(x - a);
    const double down = std::exp(-x - a);
    const double c = 0.5 * (up + down);
    const double s = x < 1e-6 ? std::exp(-a) * (1.0 + x * x / 6.0) : 0.5 * (up - down) / x;
    return 1.0 - (c + a * s);
}

// n equal lags of T behind a dead time L.
double lagsShape(double t, double T, int n, double L)
{
    const double x = (t - L) / T;
    if (x <= 0.0)
        return 0.0;
    double term = 1.0;
    double sum = 1.0;
    for (int k = 1; k < n; ++k) {
        term *= x / k;
        sum += term;
    }
    return 1.0 - std::exp(-x) * sum;
}

double rmsAgainst(std::span<const double> y, auto &&model)
{
    double sum = 0.0;
    for (std::size_t k = 0; k < y.size(); ++k) {
        const double r = y[k] - model(static_cast<double>(k));
        sum += r * r;
    }
    return std::sqrt(sum / static_cast<double>(y.size()));
}

// Offset and gain of y ~ offset + gain * f, least squares in closed form.
struct LinearPart {
    double offset = 0.0;
    double gain = 0.0;
};

LinearPart solveLinear(std::span<const double> y, const Eigen::VectorXd &f)
{
    const auto n = static_cast<double>(y.size());
    const Eigen::Map<const Eigen::VectorXd> v(y.data(), static_cast<Eigen::Index>(y.size()));
    const double fm = f.sum() / n;
    const double ym = v.sum() / n;
    const Eigen::VectorXd fc = f.array() - fm;
    const double sff = fc.squaredNorm();
    // A shape that is flat over the samples (its dead time past the last) explains nothing.
    if (!(sff > 1e-12 * n))
        return {ym, 0.0};
    const double gain = fc.dot(v) / sff;
    return {ym - gain * fm, gain};
}

// The nonlinear parameters as Levenberg-Marquardt sees them: logarithms for what must stay
// positive, the dead time clamped to its range.
double clampedDeadTime(double l)
{
    return std::clamp(l, 0.0, std::nextafter(MaxDeadTime, 0.0));
}
double positive(double p, double lo, double hi)
{
    return std::exp(std::clamp(p, std::log(lo), std::log(hi)));
}
double firstOrderT(double p)
{
    return positive(p, 1e-2, 1e4);
}
double secondOrderZeta(double p)
{
    return positive(p, 1e-2, 50.0);
}
double secondOrderWn(double p)
{
    return positive(p, 1e-4, 3.0);
}

// The unit shapes at the samples 0..n-1, as firstOrderShape and secondOrderUnit give them.
// The fits evaluate them thousands of times, so the exponentials and the oscillation advance
// from sample to sample by a constant factor and rotation instead of being called anew.
void firstOrderSamples(double T, double L, Eigen::VectorXd &f)
{
    const auto n = f.size();
    auto k = static_cast<Eigen::Index>(std::floor(L)) + 1; // first sample past the dead time
    f.head(std::min(k, n)).setZero();
    if (k >= n)
        return;
    const double q = std::exp(-1.0 / T);
    double e = std::exp(-(static_cast<double>(k) - L) / T);
    for (; k < n; ++k, e *= q)
        f[k] = 1.0 - e;
}

void secondOrderSamples(double zeta, double wn, double L, Eigen::VectorXd &f)
{
    const auto n = f.size();
    auto k = static_cast<Eigen::Index>(std::floor(L)) + 1;
    f.head(std::min(k, n)).setZero();
    if (k >= n)
        return;
    const double u0 = static_cast<double>(k) - L;
    const double sigma = zeta * wn;
    const double d = wn * std::sqrt(std::abs(1.0 - zeta * zeta)); // damped or hyperbolic frequency
    if (d * static_cast<double>(n) < 1e-7) {
        // Critically damped, to within rounding.
        const double q = std::exp(-sigma);
        double e = std::exp(-sigma * u0);
        for (double u = u0; k < n; ++k, u += 1.0, e *= q)
            f[k] = 1.0 - e * (1.0 + sigma * u);
    } else if (zeta < 1.0) {
        // 1 - e^(-sigma u) (cos du + sigma/d sin du)
        const double q = std::exp(-sigma);
        const double cr = std::cos(d), sr = std::sin(d);
        double e = std::exp(-sigma * u0), c = std::cos(d * u0), s = std::sin(d * u0);
        for (; k < n; ++k) {
            f[k] = 1.0 - e * (c + sigma / d * s);
            e *= q;
            const double next = c * cr - s * sr;
            s = s * cr + c * sr;
            c = next;
        }
    } else {
        // 1 - (e1 + e2)/2 - sigma (e1 - e2)/(2 d), e1,2 = e^(-(sigma -+ d) u)
        const double q1 = std::exp(-(sigma - d)), q2 = std::exp(-(sigma + d));
        double e1 = std::exp(-(sigma - d) * u0), e2 = std::exp(-(sigma + d) * u0);
        for (; k < n; ++k, e1 *= q1, e2 *= q2)
            f[k] = 1.0 - 0.5 * (e1 + e2) - 0.5 * sigma * (e1 - e2) / d;
    }
}

void fillShape(const ProcessModel::Kind kind, const Eigen::VectorXd &x, Eigen::VectorXd &f)
{
    if (kind == ProcessModel::Kind::FirstOrder)
        firstOrderSamples(firstOrderT(x[0]), clampedDeadTime(x[1]), f);
    else
        secondOrderSamples(secondOrderZeta(x[0]), secondOrderWn(x[1]), clampedDeadTime(x[2]), f);
}

// Residuals of the best offset and gain for the shape given by x.
struct FitFunctor {
    using Scalar = double;
    enum { InputsAtCompileTime = Eigen::Dynamic, ValuesAtCompileTime = Eigen::Dynamic };
    using InputType = Eigen::VectorXd;
    using ValueType = Eigen::VectorXd;
    using JacobianType = Eigen::MatrixXd;

    std::span<const double> y;
    ProcessModel::Kind kind;
    mutable Eigen::VectorXd f; // the shape, kept between calls

    int inputs() const { return kind == ProcessModel::Kind::FirstOrder ? 2 : 3; }
    int values() const { return static_cast<int>(y.size()); }

    int operator()(const Eigen::VectorXd &x, Eigen::VectorXd &residuals) const
    {
        f.resize(values());
        fillShape(kind, x, f);
        const LinearPart lin = solveLinear(y, f);
        const Eigen::Map<const Eigen::VectorXd> v(y.data(), values());
        residuals = v - (lin.offset + lin.gain * f.array()).matrix();
        return 0;
    }
};

struct Fit {
    ProcessModel model;
    double rms = 0.0;
};

Fit finishFit(std::span<const double> y, ProcessModel::Kind kind, const Eigen::VectorXd &x)
{
    Eigen::VectorXd f(static_cast<Eigen::Index>(y.size()));
    fillShape(kind, x, f);
    const LinearPart lin = solveLinear(y, f);
    ProcessModel m;
    m.kind = kind;
    m.initialValue = lin.offset;
    m.gain = lin.gain;
    if (kind == ProcessModel::Kind::FirstOrder) {
        m.timeConstant = firstOrderT(x[0]);
        m.deadTime = clampedDeadTime(x[1]);
    } else {
        m.damping = secondOrderZeta(x[0]);
        m.naturalFrequency = secondOrderWn(x[1]);
        m.deadTime = clampedDeadTime(x[2]);
    }
    return {m, rmsAgainst(y, [&](double t) { return m.at(t); })};
}

// Levenberg-Marquardt from the two starts that fit best as they are; the best result.
std::optional<Fit> bestFit(std::span<const double> y, ProcessModel::Kind kind, std::vector<Eigen::VectorXd> starts)
{
    FitFunctor functor{y, kind, {}};
    std::vector<std::pair<double, Eigen::VectorXd>> ranked;
    Eigen::VectorXd residuals;
    for (const Eigen::VectorXd &x : starts) {
        functor(x, residuals);
        ranked.emplace_back(residuals.squaredNorm(), x);
    }
    std::sort(ranked.begin(), ranked.end(), [](const auto &l, const auto &r) { return l.first < r.first; });
    ranked.resize(std::min<std::size_t>(ranked.size(), 2));

    std::optional<Fit> best;
    for (auto &[cost, x] : ranked) {
        Eigen::NumericalDiff<FitFunctor> numeric(functor);
        Eigen::LevenbergMarquardt<Eigen::NumericalDiff<FitFunctor>> lm(numeric);
        lm.parameters.maxfev = 200;
        lm.parameters.xtol = 1e-8;
        lm.parameters.ftol = 1e-10;
        lm.minimize(x);
        const Fit fit = finishFit(y, kind, x);
        if (std::isfinite(fit.rms) && (!best || fit.rms < best->rms))
            best = fit;
    }
    return best;
}

bool finite(std::optional<double> v)
{
    return v && std::isfinite(*v);
}

// A first-order-plus-dead-time row from T and L, with its RMS.
MethodValues firstOrderRow(std::span<const double> y, double step, double T, double L)
{
    MethodValues row;
    if (!(T > 0.0) || !std::isfinite(T) || !std::isfinite(L))
        return row;
    row.gain = step;
    row.timeConstant = T;
    row.deadTime = L;
    row.rms = rmsAgainst(y, [&](double t) { return y.front() + step * firstOrderShape(t, T, L); });
    return row;
}

bool clipped(std::span<const double> y)
{
    auto atRail = [](double v) { return v <= 0.0 || v >= 255.0; };
    // The run the curve starts with, at rest on a rail, is not clipping.
    std::size_t k = 1;
    while (k < y.size() && y[k] == y.front())
        ++k;
    return std::any_of(y.begin() + static_cast<std::ptrdiff_t>(k), y.end(), atRail);
}

} // namespace

double ProcessModel::at(double t) const
{
    if (kind == Kind::FirstOrder)
        return initialValue + gain * firstOrderShape(t, timeConstant, deadTime);
    return initialValue + gain * secondOrderUnit(t - deadTime, damping, naturalFrequency);
}

bool CurveIdentification::has(IdentificationNote note) const
{
    return std::find(notes.begin(), notes.end(), note) != notes.end();
}

CurveIdentification identifyCurve(std::span<const double> y)
{
    using M = IdentificationMethod;
    CurveIdentification result;
    const double step = y.empty() ? 0.0 : y.back() - y.front();
    if (y.size() < 2 || !(std::abs(step) >= identification::MinStep && std::isfinite(step))
        || !std::all_of(y.begin(), y.end(), [](double v) { return std::isfinite(v); })) {
        result.notes.push_back(IdentificationNote::StepTooSmall);
        return result;
    }
    const std::size_t n = y.size();
    const double size = std::abs(step);
    const StepTravel z{y, step > 0 ? 1.0 : -1.0};
    auto t = [&](double p) { return firstReach(z, p * size); };

    if (clipped(y))
        result.notes.push_back(IdentificationNote::Clipped);
    const std::size_t tail = std::max<std::size_t>(2, n / 10);
    const auto [lo, hi] = std::minmax_element(y.end() - static_cast<std::ptrdiff_t>(tail), y.end());
    if (*hi - *lo > Band * size)
        result.notes.push_back(IdentificationNote::Unsettled);

    // Two-point methods.
    {
        const double t28 = t(0.283), t63 = t(0.632);
        const double T = 1.5 * (t63 - t28);
        result[M::Smith] = firstOrderRow(y, step, T, t63 - T);
    }
    {
        const double t35 = t(0.353), t85 = t(0.853);
        result[M::SundaresanKrishnaswamy] = firstOrderRow(y, step, 0.67 * (t85 - t35), 1.3 * t35 - 0.29 * t85);
    }
    {
        const double t28 = t(0.28), t40 = t(0.40);
        const double T = 5.5 * (t40 - t28);
        const double L = 2.8 * t28 - 1.8 * t40;
        result[M::Broida] = firstOrderRow(y, step, T, L);
        if (result[M::Broida].timeConstant && !(L / T < 0.25))
            result.notes.push_back(IdentificationNote::BroidaOutOfRange);
    }

    // Tangent at the steepest point. The slope at a sample is that of the quartic through it
    // and two neighbours on each side (the five-point central difference, exact to the fourth
    // order, so a sharp bend does not flatten it); where the curve leaves its initial rest on a
    // sample, the corner of an ending dead time, it is the slope of the parabola through that
    // sample and the next two, which sees the full slope after the corner.
    if (n >= 5) {
        double slope = 0.0;
        std::size_t at = 0;
        auto consider = [&](std::size_t k, double s) {
            if (s > slope) {
                slope = s;
                at = k;
            }
        };
        for (std::size_t k = 2; k + 2 < n; ++k)
            consider(k, (z(k - 2) - 8.0 * z(k - 1) + 8.0 * z(k + 1) - z(k + 2)) / 12.0);
        std::size_t rest = 0;
        while (rest + 1 < n && z(rest + 1) == 0.0)
            ++rest;
        if (rest > 0 && rest + 2 < n)
            consider(rest, 0.5 * (-3.0 * z(rest) + 4.0 * z(rest + 1) - z(rest + 2)));
        if (slope > 0.0) {
            const double tu = static_cast<double>(at) - z(at) / slope;
            const double tg = size / slope;
            result[M::Kupfmuller] = firstOrderRow(y, step, tg, tu);

            const double ratio = tu / tg;
            MethodValues strejc;
            if (ratio < StrejcTable.front().ratio) {
                strejc = firstOrderRow(y, step, tg, tu);
                strejc.order = 1.0;
            } else {
                const StrejcRow *nearest = &StrejcTable.front();
                for (const StrejcRow &row : StrejcTable) {
                    if (std::abs(row.ratio - ratio) < std::abs(nearest->ratio - ratio))
                        nearest = &row;
                }
                const double T = tg / nearest->tgT;
                const double L = tu - nearest->tuT * T;
                strejc.gain = step;
                strejc.timeConstant = T;
                strejc.deadTime = L;
                strejc.order = nearest->n;
                strejc.rms = rmsAgainst(y, [&](double t) { return y.front() + step * lagsShape(t, T, nearest->n, L); });
            }
            result[M::Strejc] = strejc;
        }
    }

    // Overshoot and peak time.
    std::size_t peak = 0;
    for (std::size_t k = 1; k < n; ++k) {
        if (z(k) > z(peak))
            peak = k;
    }
    double peakTime = static_cast<double>(peak);
    double peakTravel = z(peak);
    if (peak > 0 && peak + 1 < n) {
        const double a = z(peak - 1), b = z(peak), c = z(peak + 1);
        const double curvature = a - 2.0 * b + c;
        if (curvature < 0.0) {
            const double offset = 0.5 * (a - c) / curvature;
            peakTime += offset;
            peakTravel = b - 0.25 * (a - c) * offset;
        }
    }
    const bool overshoots = peakTravel - size > identification::OvershootThreshold / 100.0 * size;
    if (overshoots) {
        const double lnMp = std::log((peakTravel - size) / size);
        const double zeta = -lnMp / std::sqrt(pi * pi + lnMp * lnMp);
        if (zeta < 1.0 && peakTime > 0.0) {
            const double wn = pi / (peakTime * std::sqrt(1.0 - zeta * zeta));
            MethodValues row;
            row.gain = step;
            row.damping = zeta;
            row.naturalFrequency = wn;
            row.rms = rmsAgainst(y, [&](double t) { return y.front() + step * secondOrderUnit(t, zeta, wn); });
            result[M::OvershootPeak] = row;
        }
    }

    // Least-squares fits.
    if (n < identification::MinFitSamples) {
        result.notes.push_back(IdentificationNote::TooFewSamples);
        return result;
    }
    std::vector<Eigen::VectorXd> firstStarts;
    for (M m : {M::Smith, M::SundaresanKrishnaswamy}) {
        const MethodValues &row = result[m];
        if (finite(row.timeConstant) && finite(row.deadTime))
            firstStarts.push_back(Eigen::Vector2d(std::log(std::max(*row.timeConstant, 0.2)),
                                                  std::clamp(*row.deadTime, 0.0, MaxDeadTime - 1.0)));
    }
    if (firstStarts.empty())
        firstStarts.push_back(Eigen::Vector2d(std::log(std::max(t(0.632), 0.5)), 0.0));
    const std::optional<Fit> first = bestFit(y, ProcessModel::Kind::FirstOrder, firstStarts);
    if (!first)
        return result;

    const double T1 = first->model.timeConstant;
    const double L1 = first->model.deadTime;
    std::vector<Eigen::VectorXd> secondStarts;
    if (const MethodValues &os = result[M::OvershootPeak]; os.damping) {
        secondStarts.push_back(Eigen::Vector3d(std::log(*os.damping), std::log(*os.naturalFrequency), 0.0));
        // The same damping behind the first-order fit's dead time.
        if (peakTime > L1)
            secondStarts.push_back(
                Eigen::Vector3d(std::log(*os.damping),
                                std::log(pi / ((peakTime - L1) * std::sqrt(1.0 - *os.damping * *os.damping))), L1));
    }
    // Non-oscillating starts: the lags' sum 2 zeta / wn spread over the first-order fit's time
    // constant and half its dead time.
    for (double zeta : {0.7, 1.0, 2.0})
        secondStarts.push_back(Eigen::Vector3d(std::log(zeta), std::log(2.0 * zeta / (T1 + 0.5 * L1)), 0.5 * L1));
    const std::optional<Fit> second = bestFit(y, ProcessModel::Kind::SecondOrder, secondStarts);

    result.firstOrder = first->model;
    MethodValues &f1 = result[M::FirstOrderFit];
    f1.gain = first->model.gain;
    f1.timeConstant = T1;
    f1.deadTime = L1;
    f1.rms = first->rms;
    result.model = first->model;
    if (second) {
        result.secondOrder = second->model;
        MethodValues &f2 = result[M::SecondOrderFit];
        f2.gain = second->model.gain;
        f2.damping = second->model.damping;
        f2.naturalFrequency = second->model.naturalFrequency;
        f2.deadTime = second->model.deadTime;
        f2.rms = second->rms;
        const bool fitOvershoots = second->model.damping < identification::OvershootDamping;
        if (fitOvershoots || second->rms <= identification::SecondOrderRmsRatio * first->rms)
            result.model = second->model;
    }
    return result;
}

CurveIdentification identifyCurve(std::span<const std::int32_t> samples)
{
    const std::vector<double> values(samples.begin(), samples.end());
    return identifyCurve(std::span<const double>(values));
}

MeasurementIdentification identifyMeasurement(const Measurement &measurement)
{
    const Measurement::Curves drawn = measurement.drawn();
    return {identifyCurve(drawn.a), identifyCurve(drawn.b)};
}

InputSteps inputSteps(const Measurement &measurement)
{
    InputSteps steps;
    const auto &trigger = measurement.trigger();
    if (!trigger)
        return steps;
    const Measurement::Curves drawn = measurement.drawn();
    const auto fromRest = [](std::span<const std::int32_t> samples, int setpoint) -> std::optional<double> {
        if (samples.empty() || std::abs(samples.front()) >= identification::MinStep || setpoint <= 0)
            return std::nullopt;
        return setpoint;
    };
    steps.a = fromRest(drawn.a, trigger->setpoints.a);
    steps.b = fromRest(drawn.b, trigger->setpoints.b);
    return steps;
}
