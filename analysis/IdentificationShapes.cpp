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

} // namespace identification
