#include "analysis/IdentificationFit.h"

#include "analysis/IdentificationShapes.h"

#include <Eigen/Core>
#include <unsupported/Eigen/NonLinearOptimization>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace identification {

namespace {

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

void fillShape(ProcessModel::Kind kind, const Shape &p, Eigen::VectorXd &f)
{
    if (kind == ProcessModel::Kind::FirstOrder)
        firstOrderSamples(p[0], p[1], f);
    else
        secondOrderSamples(p[0], p[1], p[2], f);
}

// The parameter's derivative by its search coordinate, through the logistic map.
double slopeOfSearch(const Bounds &b, double x, double p)
{
    const double s = 1.0 / (1.0 + std::exp(-x));
    const double ds = s * (1.0 - s);
    return b.logarithmic ? p * (std::log(b.hi) - std::log(b.lo)) * ds : (b.hi - b.lo) * ds;
}

// Residuals of the best offset and gain for the shape at search point x, and their Jacobian in
// closed form: with the linear part solved for each shape (variable projection), the residual is
// r = yc - c fc (fc the shape less its mean, c = fc.yc / fc.fc), and its derivative by a shape
// parameter with derivative g is -c (g - mean g - b fc) - fc (g.r) / fc.fc with b = fc.g / fc.fc
// (Golub and Pereyra's, the projection's own derivative included).
struct FitFunctor {
    using Scalar = double;
    enum { InputsAtCompileTime = Eigen::Dynamic, ValuesAtCompileTime = Eigen::Dynamic };
    using InputType = Eigen::VectorXd;
    using ValueType = Eigen::VectorXd;
    using JacobianType = Eigen::MatrixXd;

    std::span<const double> y;
    ProcessModel::Kind kind;
    Eigen::VectorXd yc; // y less its mean
    double yy = 0.0;    // its sum of squares
    // Kept between calls, so that no call allocates.
    mutable Eigen::VectorXd f;
    mutable ShapeDerivatives g;

    int inputs() const { return static_cast<int>(parameterCount(kind)); }
    int values() const { return static_cast<int>(y.size()); }

    // The shape's values (and derivatives) at p; zero where they are not finite, which explains
    // nothing, so the search steps back from there.
    void fill(const Shape &p, bool derivatives) const
    {
        const bool finite = std::all_of(p.begin(), p.end(), [](double v) { return std::isfinite(v); });
        if (finite && derivatives && kind == ProcessModel::Kind::FirstOrder)
            firstOrderDerivatives(p[0], p[1], f, g);
        else if (finite && derivatives)
            secondOrderDerivatives(p[0], p[1], p[2], f, g);
        else if (finite)
            fillShape(kind, p, f);
        if (!finite || !f.allFinite() || (derivatives && !g.allFinite())) {
            f.setZero();
            g.setZero();
        }
    }

    // fc in f, and c; c = 0 for a shape that is flat over the samples.
    double centreShape() const
    {
        const auto n = static_cast<double>(values());
        f.array() -= f.mean();
        const double sff = f.squaredNorm();
        return sff > 1e-12 * n ? f.dot(yc) / sff : 0.0;
    }

    LinearPart linear(const Shape &p) const
    {
        fill(p, false);
        return solveLinear(y, f);
    }

    int operator()(const Eigen::VectorXd &x, Eigen::VectorXd &residuals) const
    {
        fill(shapeAt(kind, x), false);
        const double c = centreShape();
        residuals = yc - c * f;
        return 0;
    }

    int df(const Eigen::VectorXd &x, Eigen::MatrixXd &jacobian) const
    {
        const Shape p = shapeAt(kind, x);
        fill(p, true);
        const double c = centreShape();
        const double sff = f.squaredNorm();
        for (Eigen::Index j = 0; j < x.size(); ++j) {
            auto col = jacobian.col(j);
            if (c == 0.0) {
                col.setZero();
                continue;
            }
            auto gj = g.col(j);
            const double slope = slopeOfSearch(boundsOf(kind, std::size_t(j)), x[j], p[std::size_t(j)]);
            const double gm = gj.mean();
            const double b = f.dot(gj) / sff;
            const double gr = gj.dot(yc) - c * f.dot(gj); // g.r with r = yc - c fc
            col = slope * (-c * (gj.array() - gm - b * f.array()).matrix() - (gr / sff) * f);
        }
        return 0;
    }

    // The sum of squared residuals of a shape.
    double cost(const Shape &p) const
    {
        fill(p, false);
        const double c = centreShape();
        const double value = yy - c * f.dot(yc);
        return std::isfinite(value) ? value : std::numeric_limits<double>::infinity();
    }
};

FitFunctor fitFunctor(std::span<const double> y, ProcessModel::Kind kind)
{
    FitFunctor functor{y, kind, {}, 0.0, Eigen::VectorXd(y.size()), ShapeDerivatives(y.size(), 3)};
    const Eigen::Map<const Eigen::VectorXd> v(y.data(), functor.values());
    functor.yc = v.array() - v.mean();
    functor.yy = functor.yc.squaredNorm();
    return functor;
}

Fit finishFit(const FitFunctor &functor, const Shape &p)
{
    const LinearPart lin = functor.linear(p);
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

// The cost of one shape at each of the scan's dead times with the same fraction of a sample:
// the shape behind dead time m + delta is the one behind delta shifted by m samples, so it is
// computed once and each dead time costs a dot product (its sums over the samples the shift
// keeps come from prefix sums).
struct PrefixSums {
    std::vector<double> sums, squares; // over the first j samples
};

void scanShifts(const FitFunctor &functor, Shape p, double delta, const std::vector<double> &deadTimes,
                PrefixSums &prefix, std::vector<std::pair<double, Shape>> &profile)
{
    const std::size_t at = functor.kind == ProcessModel::Kind::FirstOrder ? 1 : 2;
    const Eigen::Index n = functor.values();
    const auto count = static_cast<double>(n);
    p[at] = delta;
    fillShape(functor.kind, p, functor.f);
    const Eigen::VectorXd &f = functor.f;
    if (!f.allFinite())
        return;
    std::vector<double> &sums = prefix.sums, &squares = prefix.squares;
    for (Eigen::Index j = 0; j < n; ++j) {
        sums[std::size_t(j) + 1] = sums[std::size_t(j)] + f[j];
        squares[std::size_t(j) + 1] = squares[std::size_t(j)] + f[j] * f[j];
    }
    for (std::size_t i = 0; i < deadTimes.size(); ++i) {
        const double m = deadTimes[i] - delta;
        if (std::abs(m - std::round(m)) > 1e-9)
            continue;
        const auto shift = static_cast<Eigen::Index>(std::lround(m));
        const Eigen::Index kept = n - shift;
        const double sf = sums[std::size_t(kept)];
        const double sff = squares[std::size_t(kept)] - sf * sf / count;
        const double sfy = f.head(kept).dot(functor.yc.segment(shift, kept));
        const double c = sff > 1e-12 * count ? functor.yy - sfy * sfy / sff : functor.yy;
        if (std::isfinite(c) && c < profile[i].first) {
            profile[i] = {c, p};
            profile[i].second[at] = deadTimes[i];
        }
    }
}

// The best shape of a grid at each dead time of a coarse scan, and of these the few at local
// minima over the dead time, best first: the cost has a corner wherever the dead time passes a
// sample, and a search started at one dead time rarely crosses many of them.
std::vector<Shape> scanStarts(const FitFunctor &functor, const std::vector<Shape> &grid,
                              const std::vector<double> &deadTimes, std::size_t keep)
{
    std::vector<std::pair<double, Shape>> profile(deadTimes.size(), {std::numeric_limits<double>::infinity(), Shape{}});
    std::vector<double> fractions;
    for (double L : deadTimes) {
        const double delta = L - std::floor(L);
        if (std::none_of(fractions.begin(), fractions.end(), [&](double d) { return std::abs(d - delta) < 1e-9; }))
            fractions.push_back(delta);
    }
    PrefixSums prefix{std::vector<double>(functor.y.size() + 1), std::vector<double>(functor.y.size() + 1)};
    for (const Shape &p : grid) {
        for (double delta : fractions)
            scanShifts(functor, p, delta, deadTimes, prefix, profile);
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

// How many starts each fit searches from. Chosen on the benchmark's grid of 2,160 curves: of
// the first order's five scan minima and the second order's three only the best ever gave a fit
// better by 0.1 % than all other starts, as did the second order's best other start and its dead
// time a sample earlier; the first order's dead time half a sample and a sample either side did.
struct Starts {
    std::size_t others;
    std::size_t scanned;
    std::vector<double> deadTimeShifts;
};
const Starts &startsOf(ProcessModel::Kind kind)
{
    static const Starts first{2, 1, {-1.0, -0.5, 0.5, 1.0}};
    static const Starts second{1, 1, {-1.0}};
    return kind == ProcessModel::Kind::FirstOrder ? first : second;
}

// Levenberg-Marquardt from the scan's starts and the best of the others (dropping any that is
// not finite or not inside the bounds), then once more from the best result with its dead time
// shifted; the best result.
std::optional<Fit> bestFit(std::span<const double> y, ProcessModel::Kind kind, const std::vector<Shape> &scanned,
                           const std::vector<Shape> &others)
{
    FitFunctor functor = fitFunctor(y, kind);
    std::vector<std::pair<double, Eigen::VectorXd>> ranked;
    for (const Shape &p : others) {
        if (const auto x = searchPoint(kind, p); x) {
            if (const double c = functor.cost(p); std::isfinite(c))
                ranked.emplace_back(c, *x);
        }
    }
    std::sort(ranked.begin(), ranked.end(), [](const auto &l, const auto &r) { return l.first < r.first; });
    ranked.resize(std::min(ranked.size(), startsOf(kind).others));
    std::vector<Eigen::VectorXd> starts;
    for (const auto &[cost, x] : ranked)
        starts.push_back(x);
    for (const Shape &p : scanned) {
        if (const auto x = searchPoint(kind, p))
            starts.push_back(*x);
    }

    // Candidates are compared by the search's own residuals; only the best is written out as a model.
    double bestRms = std::numeric_limits<double>::infinity();
    std::optional<Shape> bestShape;
    Eigen::VectorXd residuals(functor.values());
    auto search = [&](Eigen::VectorXd x) {
        Eigen::LevenbergMarquardt<FitFunctor> lm(functor);
        lm.parameters.maxfev = 1000;
        lm.parameters.xtol = 1e-8;
        lm.parameters.ftol = 1e-10;
        lm.minimize(x);
        functor(x, residuals);
        const double rms = residuals.norm();
        if (std::isfinite(rms) && rms < bestRms) {
            bestRms = rms;
            bestShape = shapeAt(kind, x);
        }
    };
    for (const Eigen::VectorXd &x : starts)
        search(x);
    if (!bestShape)
        return std::nullopt;
    const std::size_t at = kind == ProcessModel::Kind::FirstOrder ? 1 : 2;
    const Shape found = *bestShape;
    // A first order's cost has the most corners to stall at, and its searches cost the least.
    for (double shift : startsOf(kind).deadTimeShifts) {
        Shape p = found;
        p[at] += shift;
        if (const auto x = searchPoint(kind, p))
            search(*x);
    }
    return finishFit(functor, *bestShape);
}

} // namespace

std::array<AtBound, 3> atBounds(const ProcessModel &model)
{
    std::array<AtBound, 3> at{};
    if (model.kind == ProcessModel::Kind::Integrating)
        return at;
    const bool first = model.kind == ProcessModel::Kind::FirstOrder;
    const std::array<double, 3> values = first ? std::array{model.timeConstant, model.deadTime, 0.0}
                                               : std::array{model.damping, model.naturalFrequency, model.deadTime};
    for (std::size_t i = 0; i < std::size_t(parameterCount(model.kind)); ++i) {
        const Bounds &b = boundsOf(model.kind, i);
        const double near = 1e-3;
        if (b.logarithmic) {
            const double range = std::log(b.hi) - std::log(b.lo);
            at[i].lower = std::log(values[i]) - std::log(b.lo) < near * range;
            at[i].upper = std::log(b.hi) - std::log(values[i]) < near * range;
        } else {
            at[i].upper = b.hi - values[i] < near * (b.hi - b.lo);
        }
    }
    return at;
}

std::optional<Fit> fitFirstOrder(std::span<const double> y, const std::vector<Shape> &starts)
{
    std::vector<Shape> grid;
    for (double T = 0.25; T < 300.0; T *= 1.6)
        grid.push_back({T, 0.0, 0.0});
    const FitFunctor functor = fitFunctor(y, ProcessModel::Kind::FirstOrder);
    return bestFit(
        y, ProcessModel::Kind::FirstOrder,
        scanStarts(functor, grid, deadTimeScan(y.size(), 2), startsOf(ProcessModel::Kind::FirstOrder).scanned), starts);
}

std::optional<Fit> fitSecondOrder(std::span<const double> y, double firstDeadTime, const std::vector<Shape> &starts)
{
    std::vector<Shape> grid;
    for (double zeta : {0.05, 0.1, 0.2, 0.35, 0.6, 1.0, 1.7, 3.0}) {
        for (double wn = 0.02; wn < 2.5; wn *= 1.4)
            grid.push_back({zeta, wn, 0.0});
    }
    // A second order starts later than its dead time, where a first order would see it start:
    // the scan stops a few samples past the first-order fit's dead time.
    std::vector<double> deadTimes;
    for (double L : deadTimeScan(y.size(), 1)) {
        if (L <= firstDeadTime + 4.0)
            deadTimes.push_back(L);
    }
    const FitFunctor functor = fitFunctor(y, ProcessModel::Kind::SecondOrder);
    return bestFit(y, ProcessModel::Kind::SecondOrder,
                   scanStarts(functor, grid, deadTimes, startsOf(ProcessModel::Kind::SecondOrder).scanned), starts);
}

} // namespace identification
