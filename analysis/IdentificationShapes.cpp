#include "analysis/IdentificationShapes.h"

#include <algorithm>
#include <cmath>

namespace identification {

double firstOrderUnit(double u, double T)
{
    return u > 0.0 ? -std::expm1(-u / T) : 0.0;
}

// 1 - e^(-a) (C(x) + a S(x)) with a = zeta wn u and x = wn u sqrt|1 - zeta^2|, C = cos,
// S = sin x / x below zeta = 1 and C = cosh, S = sinh x / x above: continuous at zeta = 1 and
// free of overflow when heavily overdamped.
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

double lagsUnit(double u, double T, int n)
{
    const double x = u / T;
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

// The fits evaluate these thousands of times, so the exponentials and the oscillation advance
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

void firstOrderDerivatives(double T, double L, Eigen::VectorXd &f, ShapeDerivatives &d)
{
    const auto n = f.size();
    auto k = static_cast<Eigen::Index>(std::floor(L)) + 1;
    const Eigen::Index rest = std::min(k, n);
    f.head(rest).setZero();
    d.topRows(rest).setZero();
    if (k >= n)
        return;
    const double q = std::exp(-1.0 / T);
    double u = static_cast<double>(k) - L;
    double e = std::exp(-u / T);
    for (; k < n; ++k, u += 1.0, e *= q) {
        f[k] = 1.0 - e;
        d(k, 0) = -u * e / (T * T);
        d(k, 1) = -e / T;
    }
}

namespace {

// Walks u = k - L over the samples past the dead time with E = e^(-sigma u), EC = E cos du and
// ES = E sin(du) / d (cosh and sinh above zeta = 1, 1 and u when critically damped), each
// advanced by a constant factor or rotation.
template <class Visit>
void secondOrderWalk(double zeta, double wn, double L, Eigen::Index n, Visit visit)
{
    auto k = static_cast<Eigen::Index>(std::floor(L)) + 1;
    if (k >= n)
        return;
    double u = static_cast<double>(k) - L;
    const double sigma = zeta * wn;
    const double d = wn * std::sqrt(std::abs(1.0 - zeta * zeta));
    const double q = std::exp(-sigma);
    double e = std::exp(-sigma * u);
    if (d * static_cast<double>(n) < 1e-7) {
        for (; k < n; ++k, u += 1.0, e *= q)
            visit(k, u, e, e, e * u);
    } else if (zeta < 1.0) {
        const double cr = std::cos(d), sr = std::sin(d);
        double c = std::cos(d * u), s = std::sin(d * u);
        for (; k < n; ++k, u += 1.0, e *= q) {
            visit(k, u, e, e * c, e * s / d);
            const double next = c * cr - s * sr;
            s = s * cr + c * sr;
            c = next;
        }
    } else {
        const double q1 = std::exp(-(sigma - d)), q2 = std::exp(-(sigma + d));
        double e1 = std::exp(-(sigma - d) * u), e2 = std::exp(-(sigma + d) * u);
        for (; k < n; ++k, u += 1.0, e *= q, e1 *= q1, e2 *= q2)
            visit(k, u, e, 0.5 * (e1 + e2), 0.5 * (e1 - e2) / d);
    }
}

} // namespace

// With tau = wn u: f = 1 - EC - sigma ES, df/dL = -wn^2 ES, df/dwn = wn u ES and
// df/dzeta = (tau EC - wn ES) / (1 - zeta^2); near zeta = 1, where that difference cancels,
// its series E tau^3 (-1/3 + (1 - zeta^2) tau^2 / 30).
void secondOrderDerivatives(double zeta, double wn, double L, Eigen::VectorXd &f, ShapeDerivatives &d)
{
    const auto n = f.size();
    const Eigen::Index rest = std::min(static_cast<Eigen::Index>(std::floor(L)) + 1, n);
    f.head(rest).setZero();
    d.topRows(rest).setZero();
    const double sigma = zeta * wn;
    const double b2 = 1.0 - zeta * zeta;
    const double longest = wn * static_cast<double>(n);
    const bool series = std::abs(b2) * longest * longest < 1e-3;
    secondOrderWalk(zeta, wn, L, n, [&](Eigen::Index k, double u, double e, double ec, double es) {
        const double tau = wn * u;
        f[k] = 1.0 - ec - sigma * es;
        d(k, 0) = series ? e * tau * tau * tau * (-1.0 / 3.0 + b2 * tau * tau / 30.0) : (tau * ec - wn * es) / b2;
        d(k, 1) = u * wn * es;
        d(k, 2) = -wn * wn * es;
    });
}

} // namespace identification
