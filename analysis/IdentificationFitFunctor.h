#pragma once

#include "analysis/IdentificationFit.h"
#include "analysis/IdentificationShapes.h"

#include <Eigen/Core>

#include <cstddef>
#include <optional>
#include <span>

// What the fits' searches are made of: the shapes' parameters mapped into their bounds, and the
// residuals with their Jacobian for Levenberg-Marquardt.
namespace identification {

// Offset and gain of y ~ offset + gain * f, least squares in closed form.
struct LinearPart {
    double offset = 0.0;
    double gain = 0.0;
};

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
// An overdamped second order's lags: the shorter reaches further down than a first order's T, so
// that a first-order curve with a long lag is met as closely as zeta up to 50 met it (T1/T2 up to
// 1e4), the lag at 1e-2 left residuals of a few thousandths of a count on exact curves.
constexpr Bounds LagBounds{1e-4, 1e4, true};
// Underdamped only: the overdamped second order is searched by its two time constants, where no
// bound of wn limits a fast curve, and the two families meet at zeta = 1.
constexpr Bounds DampingBounds{1e-2, 1.0, true};
constexpr Bounds FrequencyBounds{1e-4, 3.0, true};
constexpr Bounds DeadTimeBounds{0.0, MaxDeadTime, false};

// The shapes searched: the first order (T, L), the underdamped second order (zeta, wn, L) and the
// overdamped one (T1, T2, L, either lag the longer).
enum class Family { FirstOrder, Underdamped, Overdamped };

const Bounds &boundsOf(Family family, std::size_t i);
Eigen::Index parameterCount(Family family);
// The search point of a shape; empty for one not strictly inside its bounds.
std::optional<Eigen::VectorXd> searchPoint(Family family, const Shape &p);
Shape shapeAt(Family family, const Eigen::VectorXd &x);
// The shape's samples behind its dead time.
void fillShape(Family family, const Shape &p, Eigen::VectorXd &f);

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
    Family kind;
    Eigen::VectorXd yc; // y less its mean
    double yy = 0.0;    // its sum of squares
    // Kept between calls, so that no call allocates.
    mutable Eigen::VectorXd f;
    mutable ShapeDerivatives g;

    int inputs() const { return static_cast<int>(parameterCount(kind)); }
    int values() const { return static_cast<int>(y.size()); }

    // The shape's values (and derivatives) at p; zero where they are not finite, which explains
    // nothing, so the search steps back from there.
    void fill(const Shape &p, bool derivatives) const;

    // fc in f, and c; c = 0 for a shape that is flat over the samples.
    double centreShape() const;

    LinearPart linear(const Shape &p) const;

    int operator()(const Eigen::VectorXd &x, Eigen::VectorXd &residuals) const;

    int df(const Eigen::VectorXd &x, Eigen::MatrixXd &jacobian) const;

    // The sum of squared residuals of a shape.
    double cost(const Shape &p) const;
};

FitFunctor fitFunctor(std::span<const double> y, Family family);
// The model of a shape, its offset and gain solved, and its RMS.
Fit finishFit(const FitFunctor &functor, const Shape &p);

} // namespace identification
