#pragma once

#include <Eigen/Core>

// The unit step responses the identification's models and methods are made of, at a time u
// after their dead time (0 for u <= 0), and sampled at 0..n-1 for the fits.
namespace identification {

// 1 - e^(-u/T).
double firstOrderUnit(double u, double T);
// The unit step response of wn^2 / (s^2 + 2 zeta wn s + wn^2), under- and overdamped in one
// expression that is continuous at zeta = 1.
double secondOrderUnit(double u, double zeta, double wn);
// n equal lags of T.
double lagsUnit(double u, double T, int n);

// The shapes at the samples 0..f.size()-1 behind a dead time L, as the functions above give them.
void firstOrderSamples(double T, double L, Eigen::VectorXd &f);
void secondOrderSamples(double zeta, double wn, double L, Eigen::VectorXd &f);

// The same with their derivatives in the columns of d: by T and L for the first order, by zeta,
// wn and L for the second, all in closed form.
using ShapeDerivatives = Eigen::Matrix<double, Eigen::Dynamic, 3>;
void firstOrderDerivatives(double T, double L, Eigen::VectorXd &f, ShapeDerivatives &d);
void secondOrderDerivatives(double zeta, double wn, double L, Eigen::VectorXd &f, ShapeDerivatives &d);

// The overdamped second order by its two time constants, 1 / ((T1 s + 1)(T2 s + 1)), in either
// order, and its derivatives by T1, T2 and L; exact also where T1 = T2 (critically damped) and
// where one of them is far shorter than the other.
void overdampedSamples(double T1, double T2, double L, Eigen::VectorXd &f);
void overdampedDerivatives(double T1, double T2, double L, Eigen::VectorXd &f, ShapeDerivatives &d);

} // namespace identification
