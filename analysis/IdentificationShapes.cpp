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

namespace {

// With p1 = 1/T1 <= p2 = 1/T2, x = (p2 - p1) u and r = e^(-x): psi = (1 - r) / x, chi = (psi - 1) / x
// and omega = (psi - r) / x, each a difference that cancels for a small x, where their series
// take over (ten terms leave an error below 1e-13 of their value for x < 0.1).
struct Lags {
    double psi, chi, omega;
};

Lags lagsAt(double x, double r)
{
    if (x >= 0.1) {
        const double psi = (1.0 - r) / x;
        return {psi, (psi - 1.0) / x, (psi - r) / x};
    }
    // chi = sum_{j>=1} c_j x^(j-1) with c_j = (-1)^j / (j+1)!, psi = 1 + x chi and
    // omega = -sum_{j>=1} j c_j x^(j-1), by Horner from the highest term.
    double chi = 0.0, omega = 0.0;
    double factorial = 39916800.0; // 11!
    for (int j = 10; j >= 1; --j) {
        const double c = (j % 2 == 0 ? 1.0 : -1.0) / factorial;
        chi = chi * x + c;
        omega = omega * x - c * j;
        factorial /= j + 1;
    }
    return {1.0 + x * chi, chi, omega};
}

// Walks u = k - L over the samples past the dead time with e = e^(-p1 u) and the lags' terms at
// x = (p2 - p1) u, the exponentials advanced by a constant factor (and flushed to 0 before they
// become denormal, which is slow and adds nothing).
template <class Visit>
void overdampedWalk(double p1, double p2, double L, Eigen::Index n, Visit visit)
{
    auto k = static_cast<Eigen::Index>(std::floor(L)) + 1;
    if (k >= n)
        return;
    double u = static_cast<double>(k) - L;
    const double delta = p2 - p1;
    const double q = std::exp(-p1), qr = std::exp(-delta);
    double e = std::exp(-p1 * u), r = std::exp(-delta * u);
    for (; k < n; ++k, u += 1.0, e *= q, r *= qr) {
        e = e < 1e-250 ? 0.0 : e;
        r = r < 1e-250 ? 0.0 : r;
        visit(k, u, e, lagsAt(delta * u, r));
    }
}

} // namespace

// f = 1 - e (1 + p1 u psi), df/dT1 = p1^2 p2 u^2 e chi, df/dT2 = -p1 p2^2 u^2 e omega and
// df/dL = -p1 p2 u e psi, for T1 >= T2; the model is symmetric in the two, so a pair in the other
// order is read swapped.
void overdampedSamples(double T1, double T2, double L, Eigen::VectorXd &f)
{
    const auto n = f.size();
    f.head(std::min(static_cast<Eigen::Index>(std::floor(L)) + 1, n)).setZero();
    const double p1 = 1.0 / std::max(T1, T2), p2 = 1.0 / std::min(T1, T2);
    overdampedWalk(p1, p2, L, n,
                   [&](Eigen::Index k, double u, double e, const Lags &g) { f[k] = 1.0 - e * (1.0 + p1 * u * g.psi); });
}

void overdampedDerivatives(double T1, double T2, double L, Eigen::VectorXd &f, ShapeDerivatives &d)
{
    const auto n = f.size();
    const Eigen::Index rest = std::min(static_cast<Eigen::Index>(std::floor(L)) + 1, n);
    f.head(rest).setZero();
    d.topRows(rest).setZero();
    const bool swapped = T1 < T2;
    const double p1 = 1.0 / std::max(T1, T2), p2 = 1.0 / std::min(T1, T2);
    const Eigen::Index slow = swapped ? 1 : 0, fast = swapped ? 0 : 1;
    overdampedWalk(p1, p2, L, n, [&](Eigen::Index k, double u, double e, const Lags &g) {
        const double pu = p1 * p2 * u * e;
        f[k] = 1.0 - e * (1.0 + p1 * u * g.psi);
        d(k, slow) = p1 * u * pu * g.chi;
        d(k, fast) = -p2 * u * pu * g.omega;
        d(k, 2) = -pu * g.psi;
    });
}

} // namespace identification
