#pragma once

// Models built from their parameters, for the tuning's and the prediction's tests.

#include "analysis/Identification.h"

#include <cmath>

inline ProcessModel firstOrder(double K, double T, double L)
{
    ProcessModel m;
    m.kind = ProcessModel::Kind::FirstOrder;
    m.gain = K;
    m.timeConstant = T;
    m.deadTime = L;
    return m;
}

inline ProcessModel secondOrder(double K, double zeta, double wn, double L)
{
    ProcessModel m;
    m.kind = ProcessModel::Kind::SecondOrder;
    m.gain = K;
    m.damping = zeta;
    m.naturalFrequency = wn;
    m.deadTime = L;
    return m;
}

// The second order of two lags tau1 >= tau2: wn = 1/sqrt(tau1 tau2), zeta = (tau1 + tau2) wn / 2.
inline ProcessModel twoLags(double K, double tau1, double tau2, double L)
{
    const double wn = 1.0 / std::sqrt(tau1 * tau2);
    return secondOrder(K, 0.5 * (tau1 + tau2) * wn, wn, L);
}
