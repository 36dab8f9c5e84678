#include "analysis/Identification.h"

#include "analysis/StepTravel.h"

#include <Eigen/Core>
#include <unsupported/Eigen/NonLinearOptimization>
#include <unsupported/Eigen/NumericalDiff>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <numbers>

namespace {

using identification::MaxDeadTime;
using std::numbers::pi;

using stepresponse::SettlingBand;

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

// The nonlinear parameters as Levenberg-Marquardt sees them: each runs over the whole real line
// and maps into its bounds by a logistic curve (on a logarithmic scale for what must stay
// positive). Clamping instead leaves a flat cost and a zero gradient past the bound, and a search
// that reaches it never comes back.
struct Bounds {
    double lo;
    double hi;
    bool logarithmic;
};
constexpr Bounds TimeConstantBounds{1e-2, 1e4, true};
constexpr Bounds DampingBounds{1e-2, 50.0, true};
constexpr Bounds FrequencyBounds{1e-4, 3.0, true};
constexpr Bounds DeadTimeBounds{0.0, MaxDeadTime, false};

double fromSearch(const Bounds &b, double x)
{
    const double s = 1.0 / (1.0 + std::exp(-x));
    if (b.logarithmic)
        return std::exp(std::log(b.lo) + (std::log(b.hi) - std::log(b.lo)) * s);
    return b.lo + (b.hi - b.lo) * s;
}

// Empty for a value that is not strictly inside its bounds (a NaN included).
std::optional<double> toSearch(const Bounds &b, double v)
{
    if (!(v > b.lo && v < b.hi))
        return std::nullopt;
    const double s = b.logarithmic ? (std::log(v) - std::log(b.lo)) / (std::log(b.hi) - std::log(b.lo))
                                   : (v - b.lo) / (b.hi - b.lo);
    const double x = std::log(s / (1.0 - s));
    return std::isfinite(x) ? std::optional(x) : std::nullopt;
}

// A model's nonlinear parameters: T, L for the first order, zeta, wn, L for the second.
using Shape = std::array<double, 3>;

const Bounds &boundsOf(ProcessModel::Kind kind, std::size_t i)
{
    static constexpr std::array<Bounds, 3> first{TimeConstantBounds, DeadTimeBounds, DeadTimeBounds};
    static constexpr std::array<Bounds, 3> second{DampingBounds, FrequencyBounds, DeadTimeBounds};
    return kind == ProcessModel::Kind::FirstOrder ? first[i] : second[i];
}

Eigen::Index parameterCount(ProcessModel::Kind kind)
{
    return kind == ProcessModel::Kind::FirstOrder ? 2 : 3;
}

std::optional<Eigen::VectorXd> searchPoint(ProcessModel::Kind kind, const Shape &p)
{
    Eigen::VectorXd x(parameterCount(kind));
    for (Eigen::Index i = 0; i < x.size(); ++i) {
        const auto v = toSearch(boundsOf(kind, std::size_t(i)), p[std::size_t(i)]);
        if (!v)
            return std::nullopt;
        x[i] = *v;
    }
    return x;
}

Shape shapeAt(ProcessModel::Kind kind, const Eigen::VectorXd &x)
{
    Shape p{};
    for (Eigen::Index i = 0; i < x.size(); ++i)
        p[std::size_t(i)] = fromSearch(boundsOf(kind, std::size_t(i)), x[i]);
    return p;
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

void fillShape(ProcessModel::Kind kind, const Shape &p, Eigen::VectorXd &f)
{
    if (kind == ProcessModel::Kind::FirstOrder)
        firstOrderSamples(p[0], p[1], f);
    else
        secondOrderSamples(p[0], p[1], p[2], f);
}

// Residuals of the best offset and gain for the shape at search point x.
struct FitFunctor {
    using Scalar = double;
    enum { InputsAtCompileTime = Eigen::Dynamic, ValuesAtCompileTime = Eigen::Dynamic };
    using InputType = Eigen::VectorXd;
    using ValueType = Eigen::VectorXd;
    using JacobianType = Eigen::MatrixXd;

    std::span<const double> y;
    ProcessModel::Kind kind;
    mutable Eigen::VectorXd f; // the shape, kept between calls

    int inputs() const { return static_cast<int>(parameterCount(kind)); }
    int values() const { return static_cast<int>(y.size()); }

    LinearPart fill(const Shape &p) const
    {
        f.resize(values());
        // A shape that is not finite explains nothing: the search then steps back from it.
        if (std::all_of(p.begin(), p.end(), [](double v) { return std::isfinite(v); }))
            fillShape(kind, p, f);
        if (!f.allFinite())
            f.setZero();
        return solveLinear(y, f);
    }

    int operator()(const Eigen::VectorXd &x, Eigen::VectorXd &residuals) const
    {
        const LinearPart lin = fill(shapeAt(kind, x));
        const Eigen::Map<const Eigen::VectorXd> v(y.data(), values());
        residuals = v - (lin.offset + lin.gain * f.array()).matrix();
        return 0;
    }

    // The sum of squared residuals of a shape, in one pass over it: the scans call this
    // thousands of times. yc is y less its mean, yy its sum of squares.
    double cost(const Shape &p) const
    {
        f.resize(values());
        fillShape(kind, p, f);
        const auto n = static_cast<double>(values());
        const double sf = f.sum();
        const double sff = f.squaredNorm() - sf * sf / n;
        const double sfy = f.dot(yc);
        const double c = sff > 1e-12 * n ? yy - sfy * sfy / sff : yy;
        return std::isfinite(c) ? c : std::numeric_limits<double>::infinity();
    }

    Eigen::VectorXd yc;
    double yy = 0.0;
    void centre()
    {
        const Eigen::Map<const Eigen::VectorXd> v(y.data(), values());
        yc = v.array() - v.mean();
        yy = yc.squaredNorm();
    }
};

FitFunctor fitFunctor(std::span<const double> y, ProcessModel::Kind kind)
{
    FitFunctor functor{y, kind, {}, {}, 0.0};
    functor.centre();
    return functor;
}

struct Fit {
    ProcessModel model;
    double rms = 0.0;
};

Fit finishFit(const FitFunctor &functor, const Shape &p)
{
    const LinearPart lin = functor.fill(p);
    ProcessModel m;
    m.kind = functor.kind;
    m.initialValue = lin.offset;
    m.gain = lin.gain;
    if (m.kind == ProcessModel::Kind::FirstOrder) {
        m.timeConstant = p[0];
        m.deadTime = p[1];
    } else {
        m.damping = p[0];
        m.naturalFrequency = p[1];
        m.deadTime = p[2];
    }
    return {m, rmsAgainst(functor.y, [&](double t) { return m.at(t); })};
}

// The dead times of a coarse scan, `per` in each sample's interval and none on a sample, where the
// cost has a corner; up to the last that leaves a few samples to fit.
std::vector<double> deadTimeScan(std::size_t n, int per)
{
    std::vector<double> scan;
    const double last = std::min(MaxDeadTime - 1.0, static_cast<double>(n) - 4.0);
    for (double L = 0.5 / per; L <= last; L += 1.0 / per)
        scan.push_back(L);
    return scan;
}

// The best shape of a grid at each dead time of a coarse scan, and of these the few at local
// minima over the dead time, best first: the cost has a corner wherever the dead time passes a
// sample, and a search started at one dead time rarely crosses many of them.
std::vector<Shape> scanStarts(const FitFunctor &functor, const std::vector<Shape> &grid,
                              const std::vector<double> &deadTimes, std::size_t keep)
{
    const std::size_t at = functor.kind == ProcessModel::Kind::FirstOrder ? 1 : 2;
    std::vector<std::pair<double, Shape>> profile;
    for (double L : deadTimes) {
        std::pair<double, Shape> best{std::numeric_limits<double>::infinity(), {}};
        for (Shape p : grid) {
            p[at] = L;
            if (const double c = functor.cost(p); c < best.first)
                best = {c, p};
        }
        profile.push_back(best);
    }
    std::vector<std::pair<double, Shape>> minima;
    for (std::size_t i = 0; i < profile.size(); ++i) {
        const double c = profile[i].first;
        if (std::isfinite(c) && (i == 0 || c <= profile[i - 1].first)
            && (i + 1 == profile.size() || c <= profile[i + 1].first))
            minima.push_back(profile[i]);
    }
    std::sort(minima.begin(), minima.end(), [](const auto &l, const auto &r) { return l.first < r.first; });
    std::vector<Shape> starts;
    for (std::size_t i = 0; i < std::min(keep, minima.size()); ++i)
        starts.push_back(minima[i].second);
    return starts;
}

// Levenberg-Marquardt from the scan's starts and the best two of the others (dropping any that
// is not finite or not inside the bounds), then once more from the best result with its dead
// time a sample earlier and later; the best result.
std::optional<Fit> bestFit(std::span<const double> y, ProcessModel::Kind kind, const std::vector<Shape> &scanned,
                           const std::vector<Shape> &others)
{
    const FitFunctor functor = fitFunctor(y, kind);
    std::vector<std::pair<double, Eigen::VectorXd>> ranked;
    for (const Shape &p : others) {
        if (const auto x = searchPoint(kind, p); x) {
            if (const double c = functor.cost(p); std::isfinite(c))
                ranked.emplace_back(c, *x);
        }
    }
    std::sort(ranked.begin(), ranked.end(), [](const auto &l, const auto &r) { return l.first < r.first; });
    ranked.resize(std::min<std::size_t>(ranked.size(), 2));
    std::vector<Eigen::VectorXd> starts;
    for (const auto &[cost, x] : ranked)
        starts.push_back(x);
    for (const Shape &p : scanned) {
        if (const auto x = searchPoint(kind, p))
            starts.push_back(*x);
    }

    std::optional<Fit> best;
    std::optional<Shape> bestShape;
    auto search = [&](Eigen::VectorXd x) {
        Eigen::NumericalDiff<FitFunctor> numeric(functor);
        Eigen::LevenbergMarquardt<Eigen::NumericalDiff<FitFunctor>> lm(numeric);
        lm.parameters.maxfev = 1000;
        lm.parameters.xtol = 1e-12;
        lm.parameters.ftol = 1e-14;
        lm.minimize(x);
        const Shape p = shapeAt(kind, x);
        const Fit fit = finishFit(functor, p);
        if (std::isfinite(fit.rms) && (!best || fit.rms < best->rms)) {
            best = fit;
            bestShape = p;
        }
    };
    for (const Eigen::VectorXd &x : starts)
        search(x);
    if (!bestShape)
        return best;
    const std::size_t at = kind == ProcessModel::Kind::FirstOrder ? 1 : 2;
    const Shape found = *bestShape;
    // A first order's cost has the most corners to stall at, and its searches cost the least.
    const std::vector<double> shifts = kind == ProcessModel::Kind::FirstOrder ? std::vector{-1.0, -0.5, 0.5, 1.0}
                                                                              : std::vector{-1.0, 1.0};
    for (double shift : shifts) {
        Shape p = found;
        p[at] += shift;
        if (const auto x = searchPoint(kind, p))
            search(*x);
    }
    return best;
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

// Whether the last tenth still moves by more than the settling band and by more than the noise
// explains. The noise is read from the whole curve's third differences, which the step and a slow
// ringing hardly move, with a count's rounding added; the tail moves by the rise of the line fitted
// to it when its slope is beyond four standard errors, and by its farthest sample from that line
// (ringing that a line misses) when that is beyond five standard deviations.
bool unsettled(std::span<const double> y, double size)
{
    const std::size_t n = y.size();
    std::vector<double> jerks;
    for (std::size_t k = 3; k < n; ++k)
        jerks.push_back(std::abs(y[k] - 3.0 * y[k - 1] + 3.0 * y[k - 2] - y[k - 3]));
    // The mean of the smaller three quarters: a median of whole counts would jump by a count.
    // For white noise of deviation s that mean is 0.5149 s sqrt 20 (a third difference has
    // sqrt 20 times the noise's deviation).
    double sigma = 0.0;
    if (!jerks.empty()) {
        const std::size_t kept = std::max<std::size_t>(1, jerks.size() * 3 / 4);
        std::nth_element(jerks.begin(), jerks.begin() + static_cast<std::ptrdiff_t>(kept - 1), jerks.end());
        double sum = 0.0;
        for (std::size_t i = 0; i < kept; ++i)
            sum += jerks[i];
        sigma = sum / static_cast<double>(kept) / (0.5149 * std::sqrt(20.0));
    }
    const double noise = std::sqrt(sigma * sigma + 1.0 / 12.0);

    const std::size_t m = std::min(n, std::max<std::size_t>(3, n / 10));
    const std::span<const double> tail = y.last(m);
    const double tm = 0.5 * static_cast<double>(m - 1);
    double ym = 0.0;
    for (double v : tail)
        ym += v / static_cast<double>(m);
    double sxx = 0.0, sxy = 0.0;
    for (std::size_t k = 0; k < m; ++k) {
        sxx += (static_cast<double>(k) - tm) * (static_cast<double>(k) - tm);
        sxy += (static_cast<double>(k) - tm) * (tail[k] - ym);
    }
    const double slope = sxy / sxx;
    const double band = SettlingBand * size;
    if (std::abs(slope) * static_cast<double>(m - 1) > band && std::abs(slope) > 4.0 * noise / std::sqrt(sxx))
        return true;
    double farthest = 0.0;
    for (std::size_t k = 0; k < m; ++k)
        farthest = std::max(farthest, std::abs(tail[k] - ym - slope * (static_cast<double>(k) - tm)));
    return farthest > band && farthest > 5.0 * noise;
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
    if (!stepresponse::readable(y)) {
        result.notes.push_back(IdentificationNote::StepTooSmall);
        return result;
    }
    const double step = y.back() - y.front();
    const std::size_t n = y.size();
    const double size = std::abs(step);
    const StepTravel z{y, step > 0 ? 1.0 : -1.0};
    auto t = [&](double p) { return firstReach(z, p * size); };

    if (clipped(y))
        result.notes.push_back(IdentificationNote::Clipped);
    if (unsettled(y, size))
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

    // Overshoot and peak time, for an overshoot Mp the formula reads (0 < Mp < 1): a curve
    // whose last sample lies in a trough can pass yf by more than its whole step.
    const std::size_t peak = peakSample(z);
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
    const double mp = (peakTravel - size) / size;
    if (mp > identification::OvershootThreshold / 100.0 && mp < 1.0 && peakTime > 0.0) {
        const double lnMp = std::log(mp);
        const double zeta = -lnMp / std::sqrt(pi * pi + lnMp * lnMp);
        const double wn = pi / (peakTime * std::sqrt(1.0 - zeta * zeta));
        MethodValues row;
        row.gain = step;
        row.damping = zeta;
        row.naturalFrequency = wn;
        row.rms = rmsAgainst(y, [&](double t) { return y.front() + step * secondOrderUnit(t, zeta, wn); });
        result[M::OvershootPeak] = row;
    }

    // Least-squares fits.
    if (n < identification::MinFitSamples) {
        result.notes.push_back(IdentificationNote::TooFewSamples);
        return result;
    }
    const std::vector<double> deadTimes = deadTimeScan(n, 1);
    std::vector<Shape> firstStarts{{std::max(t(0.632), 0.5), 0.5, 0.0}};
    for (M m : {M::Smith, M::SundaresanKrishnaswamy}) {
        if (const MethodValues &row = result[m]; row.timeConstant && row.deadTime)
            firstStarts.push_back({*row.timeConstant, *row.deadTime, 0.0});
    }
    std::vector<Shape> firstGrid;
    for (double T = 0.25; T < 300.0; T *= 1.6)
        firstGrid.push_back({T, 0.0, 0.0});
    const std::optional<Fit> first = bestFit(
        y, ProcessModel::Kind::FirstOrder,
        scanStarts(fitFunctor(y, ProcessModel::Kind::FirstOrder), firstGrid, deadTimeScan(n, 2), 5), firstStarts);
    if (!first)
        return result;

    const double T1 = first->model.timeConstant;
    const double L1 = first->model.deadTime;
    std::vector<Shape> secondStarts;
    if (const MethodValues &os = result[M::OvershootPeak]; os.damping) {
        const double root = std::sqrt(1.0 - *os.damping * *os.damping);
        secondStarts.push_back({*os.damping, *os.naturalFrequency, 0.5});
        // The same damping behind the first-order fit's dead time.
        if (peakTime > L1)
            secondStarts.push_back({*os.damping, pi / ((peakTime - L1) * root), L1});
    }
    // Non-oscillating starts: the lags' sum 2 zeta / wn spread over the first-order fit's time
    // constant and half its dead time.
    for (double zeta : {0.7, 1.0, 2.0, 8.0})
        secondStarts.push_back({zeta, 2.0 * zeta / (T1 + 0.5 * L1), 0.5 * L1});
    std::vector<Shape> secondGrid;
    for (double zeta : {0.05, 0.1, 0.2, 0.35, 0.6, 1.0, 1.7, 3.0}) {
        for (double wn = 0.02; wn < 2.5; wn *= 1.4)
            secondGrid.push_back({zeta, wn, 0.0});
    }
    // A second order starts later than its dead time, where a first order would see it start:
    // the scan stops a few samples past the first-order fit's dead time.
    std::vector<double> secondDeadTimes;
    for (double L : deadTimes) {
        if (L <= L1 + 4.0)
            secondDeadTimes.push_back(L);
    }
    const std::optional<Fit> second = bestFit(
        y, ProcessModel::Kind::SecondOrder,
        scanStarts(fitFunctor(y, ProcessModel::Kind::SecondOrder), secondGrid, secondDeadTimes, 3), secondStarts);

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
    return identifyCurve(stepresponse::asDoubles(samples));
}

MeasurementIdentification identifyMeasurement(const Measurement &measurement)
{
    const Measurement::Curves drawn = measurement.drawn();
    return {identifyCurve(drawn.a), identifyCurve(drawn.b)};
}
