/*
 * Fits a step curve by searching only a shape's nonlinear parameters while its offset and gain are
 * solved in closed form for each trial. fromSearch and toSearch map each parameter between the
 * real line and its bounds by a logistic curve, and boundsOf gives the bounds in the Shape's
 * order. A FitFunctor keeps the centred samples yc and their sum of squares yy from fitFunctor,
 * and reuses the buffers f and g. fill writes the shape into f, and centreShape then centres f in
 * place, so each of operator(), df and cost refills f before centring it. finishFit turns the
 * shape that was found into a ProcessModel with its RMS.
 */
#include "analysis/IdentificationFitFunctor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace identification {

namespace {

// Least squares of y on a constant and f: gain = fc.y / fc.fc and offset = ym - gain fm. For
// example, y = {1,3,5} and f = {0,1,2} give fm = 1, ym = 3, fc = {-1,0,1}, sff = 2 and fc.y = 4,
// so the gain is 2 and the offset is 1.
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

double fromSearch(const Bounds &b, double x)
{
    // At x = 0, s is one half, which gives the midpoint, or on a logarithmic scale the geometric
    // mean: TimeConstantBounds give 10.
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
    // The logit inverts fromSearch. Rounding can make s 0 or 1 close to a bound, so the result is
    // checked for finiteness.
    const double x = std::log(s / (1.0 - s));
    return std::isfinite(x) ? std::optional(x) : std::nullopt;
}

// The parameter's derivative by its search coordinate, through the logistic map.
double slopeOfSearch(const Bounds &b, double x, double p)
{
    const double s = 1.0 / (1.0 + std::exp(-x));
    const double ds = s * (1.0 - s);
    // Because p = exp(log lo + span s), dp/dx is p times the log span times s(1 - s).
    return b.logarithmic ? p * (std::log(b.hi) - std::log(b.lo)) * ds : (b.hi - b.lo) * ds;
}

} // namespace

const Bounds &boundsOf(Family family, std::size_t i)
{
    // The entries follow the Shape's layout. The first order reads only entries 0 and 1.
    static constexpr std::array<Bounds, 3> first{TimeConstantBounds, DeadTimeBounds, DeadTimeBounds};
    static constexpr std::array<Bounds, 3> under{DampingBounds, FrequencyBounds, DeadTimeBounds};
    static constexpr std::array<Bounds, 3> over{LagBounds, LagBounds, DeadTimeBounds};
    return family == Family::FirstOrder ? first[i] : family == Family::Underdamped ? under[i] : over[i];
}

Eigen::Index parameterCount(Family family)
{
    return family == Family::FirstOrder ? 2 : 3;
}

std::optional<Eigen::VectorXd> searchPoint(Family kind, const Shape &p)
{
    // A single parameter outside its bounds makes the whole point empty. The first order converts
    // only two parameters.
    Eigen::VectorXd x(parameterCount(kind));
    for (Eigen::Index i = 0; i < x.size(); ++i) {
        const auto v = toSearch(boundsOf(kind, std::size_t(i)), p[std::size_t(i)]);
        if (!v)
            return std::nullopt;
        x[i] = *v;
    }
    return x;
}

Shape shapeAt(Family kind, const Eigen::VectorXd &x)
{
    Shape p{};
    for (Eigen::Index i = 0; i < x.size(); ++i)
        p[std::size_t(i)] = fromSearch(boundsOf(kind, std::size_t(i)), x[i]);
    return p;
}

void fillShape(Family family, const Shape &p, Eigen::VectorXd &f)
{
    if (family == Family::FirstOrder)
        firstOrderSamples(p[0], p[1], f);
    else if (family == Family::Underdamped)
        secondOrderSamples(p[0], p[1], p[2], f);
    else
        overdampedSamples(p[0], p[1], p[2], f);
}

void FitFunctor::fill(const Shape &p, bool derivatives) const
{
    // Non-finite parameters leave f unwritten. The reset below zeroes it, so centreShape reads the
    // shape as flat and gives c = 0.
    const bool finite = std::all_of(p.begin(), p.end(), [](double v) { return std::isfinite(v); });
    if (finite && derivatives && kind == Family::FirstOrder)
        firstOrderDerivatives(p[0], p[1], f, g);
    else if (finite && derivatives && kind == Family::Underdamped)
        secondOrderDerivatives(p[0], p[1], p[2], f, g);
    else if (finite && derivatives)
        overdampedDerivatives(p[0], p[1], p[2], f, g);
    else if (finite)
        fillShape(kind, p, f);
    if (!finite || !f.allFinite() || (derivatives && !g.allFinite())) {
        f.setZero();
        g.setZero();
    }
}

double FitFunctor::centreShape() const
{
    const auto n = static_cast<double>(values());
    // This centres the shape in place. Because fc has zero mean, fc.yc equals fc.y.
    f.array() -= f.mean();
    const double sff = f.squaredNorm();
    return sff > 1e-12 * n ? f.dot(yc) / sff : 0.0;
}

LinearPart FitFunctor::linear(const Shape &p) const
{
    fill(p, false);
    // solveLinear centres its own copy, so f stays as the raw shape.
    return solveLinear(y, f);
}

int FitFunctor::operator()(const Eigen::VectorXd &x, Eigen::VectorXd &residuals) const
{
    fill(shapeAt(kind, x), false);
    const double c = centreShape();
    // Centring both sides removes the offset, so only the gain c remains in the residual.
    residuals = yc - c * f;
    return 0;
}

int FitFunctor::df(const Eigen::VectorXd &x, Eigen::MatrixXd &jacobian) const
{
    const Shape p = shapeAt(kind, x);
    fill(p, true);
    const double c = centreShape();
    const double sff = f.squaredNorm();
    for (Eigen::Index j = 0; j < x.size(); ++j) {
        auto col = jacobian.col(j);
        // A flat shape gives zero columns, so the search gets no direction from it.
        if (c == 0.0) {
            col.setZero();
            continue;
        }
        auto gj = g.col(j);
        // The chain rule carries the derivative from the parameter back to the search coordinate.
        const double slope = slopeOfSearch(boundsOf(kind, std::size_t(j)), x[j], p[std::size_t(j)]);
        const double gm = gj.mean();
        const double b = f.dot(gj) / sff;
        const double gr = gj.dot(yc) - c * f.dot(gj); // g.r with r = yc - c fc
        col = slope * (-c * (gj.array() - gm - b * f.array()).matrix() - (gr / sff) * f);
    }
    return 0;
}

double FitFunctor::cost(const Shape &p) const
{
    fill(p, false);
    const double c = centreShape();
    // Since c = fc.yc / fc.fc, |yc - c fc|^2 reduces to yy - c fc.yc without forming the
    // residuals.
    const double value = yy - c * f.dot(yc);
    return std::isfinite(value) ? value : std::numeric_limits<double>::infinity();
}

FitFunctor fitFunctor(std::span<const double> y, Family kind)
{
    // g always has three columns, so the buffers fit every family.
    FitFunctor functor{y, kind, {}, 0.0, Eigen::VectorXd(y.size()), ShapeDerivatives(y.size(), 3)};
    const Eigen::Map<const Eigen::VectorXd> v(y.data(), functor.values());
    // yc and yy are computed once here. The functor keeps only a span, so y must outlive it.
    functor.yc = v.array() - v.mean();
    functor.yy = functor.yc.squaredNorm();
    return functor;
}

Fit finishFit(const FitFunctor &functor, const Shape &p)
{
    const LinearPart lin = functor.linear(p);
    ProcessModel m;
    m.kind = functor.kind == Family::FirstOrder ? ProcessModel::Kind::FirstOrder : ProcessModel::Kind::SecondOrder;
    m.initialValue = lin.offset;
    m.gain = lin.gain;
    if (functor.kind == Family::FirstOrder) {
        m.timeConstant = p[0];
        m.deadTime = p[1];
    } else if (functor.kind == Family::Underdamped) {
        m.damping = p[0];
        m.naturalFrequency = p[1];
        m.deadTime = p[2];
    } else {
        // wn^2 / (s^2 + 2 zeta wn s + wn^2) = 1 / ((T1 s + 1)(T2 s + 1)).
        const double root = std::sqrt(p[0] * p[1]);
        // root = sqrt(T1 T2), so wn = 1/root and zeta = (T1 + T2)/(2 root). For example, T1 = 4
        // and T2 = 1 give root = 2, wn = 0.5 and zeta = 1.25.
        m.damping = std::max(1.0, 0.5 * (p[0] + p[1]) / root); // not below 1 by rounding
        m.naturalFrequency = 1.0 / root;
        m.deadTime = p[2];
    }
    // The RMS compares the assembled model with every sample.
    return {m, rmsAgainst(functor.y, [&](double t) { return m.at(t); })};
}

} // namespace identification
