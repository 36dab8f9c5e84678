#include "analysis/IdentificationFit.h"

#include "analysis/IdentificationShapes.h"

#include <Eigen/Core>
#include <unsupported/Eigen/NonLinearOptimization>
#include <unsupported/Eigen/NumericalDiff>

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

} // namespace

std::optional<Fit> fitFirstOrder(std::span<const double> y, const std::vector<Shape> &starts)
{
    std::vector<Shape> grid;
    for (double T = 0.25; T < 300.0; T *= 1.6)
        grid.push_back({T, 0.0, 0.0});
    const FitFunctor functor = fitFunctor(y, ProcessModel::Kind::FirstOrder);
    return bestFit(y, ProcessModel::Kind::FirstOrder, scanStarts(functor, grid, deadTimeScan(y.size(), 2), 5), starts);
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
    return bestFit(y, ProcessModel::Kind::SecondOrder, scanStarts(functor, grid, deadTimes, 3), starts);
}

} // namespace identification
