#pragma once

#include "analysis/StepTravel.h"
#include "link/Measurement.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The plant behind a measured step response, identified the ways control courses teach it.
// Sample k is at time k: every time is in samples, every frequency in radians per sample, and
// gains and values are in counts (the app scales times by the sample period for display).
//
// y0 is the first sample, yf the last, step = yf - y0. Thresholds are y0 + p * step, and a
// falling step is read in its own direction, as the step figures read it. The crossing time
// t_p of a threshold is the first time the curve reaches it, on the straight line between the
// last sample short of it and the first sample at or past it.
//
// Least-squares fits (gain K and offset solved in closed form for each trial of the rest, which
// Eigen's Levenberg-Marquardt searches with the closed-form Jacobian, each parameter mapped
// smoothly into its bounds, 0 <= L < 40; from the best point of a coarse scan over the dead time,
// the best of the classical estimates, and the best result's dead time shifted by up to a sample):
// - first order plus dead time: y = y0 + K (1 - e^(-(t - L)/T)) for t >= L, y0 before;
// - second order plus dead time: y = y0 + K s(t - L) with s the unit step response of
//   wn^2 / (s^2 + 2 zeta wn s + wn^2); searched by zeta < 1 and wn when underdamped, by its two
//   time constants when overdamped, 1 / ((T1 s + 1)(T2 s + 1)) with zeta = (T1 + T2) / (2 sqrt(T1 T2))
//   and wn = 1 / sqrt(T1 T2), so no bound of wn limits a fast curve (a first order is T2 -> 0).
// Classical methods, K = yf - y0 for each:
// - Smith (28.3 %, 63.2 %): T = 1.5 (t63 - t28), L = t63 - T;
// - Sundaresan-Krishnaswamy (35.3 %, 85.3 %): T = 0.67 (t85 - t35), L = 1.3 t35 - 0.29 t85;
// - Broida (28 %, 40 %): T = 5.5 (t40 - t28), L = 2.8 t28 - 1.8 t40; meant for L/T < 0.25,
//   noted when its own L/T is outside;
// - Kupfmuller: the tangent at the steepest sample crosses y0 at Tu and reaches yf Tg later;
//   the row reads L = Tu, T = Tg. A sample's slope is the five-point central difference; where
//   the curve leaves its initial rest (a dead time ending on a sample) also the three-point
//   forward one, which sees the full slope after that corner;
// - Strejc: n from Tu/Tg by the nearest ratio of the table (1 below 0.1036), T = Tg / (Tg/T)_n,
//   L = Tu - (Tu/T)_n T (the table's nearest ratio may exceed the curve's, so L can come out a
//   little below 0);
// - overshoot and peak time (only when the peak passes yf by more than 2 % of |step|, the
//   settling band, and by less than |step|): Mp the overshoot as a fraction, tp the peak's time (the vertex of the
//   parabola through the peak sample and its neighbours), zeta = -ln Mp / sqrt(pi^2 + ln^2 Mp),
//   wn = pi / (tp sqrt(1 - zeta^2)).
// A method's L below 0 is given as 0 (noted). Every row's RMS is the root mean square of the
// curve against the row's own model, in counts (Strejc's is K e^(-Ls) / (Ts + 1)^n; the
// overshoot row's has no dead time).
//
// A fit that ends within a thousandth of a bound of T, zeta, wn (an overdamped one: of its longer
// lag) or of L's upper bound leaves that value out of its row (and K with T's upper bound, where K
// only follows T), noted; a dead time of 0 is a value, not a bound, and so is an overdamped fit's
// shorter lag at its lower bound (a first order). The integrating fit y = y0 + K (t - L) for t >= L is solved
// for y0 and K in closed form at each L of a scan, refined by golden section.
//
// The model: integrating when its fit is within 5 % of the better of the other two fits' RMS
// (each raised by a hundredth of a count; it has a parameter fewer); otherwise second order
// when its fit cuts the first-order fit's RMS by at least a fifth (RMS2 <= 0.8 RMS1) or
// overshoots by more than 2 % itself (zeta < 0.78; the fit rather than the peak sample, which
// noise lifts past the band); first order otherwise; a fit at a bound only when the other is too.
//
// Notes on the curve: unsettled also when the chosen model is still more than 2 % of its gain
// short of its final value at the last sample (an integrating model always); faster than the
// sampling when it travels from 10 % to 90 % of its step within one sample; moving at the
// trigger when, before it reaches 10 %, it travels against its step by more than a tenth of the
// step and six times the noise (read as the unsettled note reads it), or, in its step's direction,
// when it travels from its first samples without speeding up and then speeds up sharply before
// half its travel (a response from rest speeds up from its start: movingWithStep).
//
// No model and no value at all when |step| < stepresponse::MinStep (or a sample is not
// finite). The fits need at least MinFitSamples samples.
namespace identification {

inline constexpr double MaxDeadTime = 40.0;
inline constexpr std::size_t MinFitSamples = 8;
// The model-choice rule: second order when RMS2 <= SecondOrderRmsRatio * RMS1.
inline constexpr double SecondOrderRmsRatio = 0.8;
// Overshoot in % of |step| beyond which the curve counts as overshooting: the settling band.
inline constexpr double OvershootThreshold = 100.0 * stepresponse::SettlingBand;
// The damping below which a second order overshoots by more than that, where
// e^(-pi z / sqrt(1 - z^2)) = Mp, that is z = -ln Mp / sqrt(pi^2 + ln^2 Mp).
inline constexpr double OvershootDamping = 0.7797;

} // namespace identification

struct ProcessModel {
    // Integrating: y = y0 + K (t - L) for t >= L, y0 before; K in counts per sample.
    enum class Kind { FirstOrder, SecondOrder, Integrating };

    Kind kind = Kind::FirstOrder;
    double initialValue = 0.0;     // offset, counts
    double gain = 0.0;             // K, counts
    double timeConstant = 0.0;     // T, samples (first order)
    double damping = 0.0;          // zeta (second order)
    double naturalFrequency = 0.0; // wn, rad per sample (second order)
    double deadTime = 0.0;         // L, samples

    // The model's response at time t (samples).
    double at(double t) const;
};

enum class IdentificationMethod {
    FirstOrderFit,
    SecondOrderFit,
    Smith,
    SundaresanKrishnaswamy,
    Broida,
    Kupfmuller,
    Strejc,
    OvershootPeak,
};
inline constexpr std::size_t IdentificationMethodCount = 8;
inline constexpr std::array<IdentificationMethod, IdentificationMethodCount> AllIdentificationMethods{
    IdentificationMethod::FirstOrderFit, IdentificationMethod::SecondOrderFit,
    IdentificationMethod::Smith,         IdentificationMethod::SundaresanKrishnaswamy,
    IdentificationMethod::Broida,        IdentificationMethod::Kupfmuller,
    IdentificationMethod::Strejc,        IdentificationMethod::OvershootPeak,
};

// One method's values; absent where the method gives none.
struct MethodValues {
    std::optional<double> gain;             // K, counts
    std::optional<double> timeConstant;     // T, samples
    std::optional<double> deadTime;         // L, samples
    std::optional<double> order;            // n
    std::optional<double> damping;          // zeta
    std::optional<double> naturalFrequency; // wn, rad per sample
    std::optional<double> rms;              // counts
    bool deadTimeClipped = false;           // the method's L came out below 0 and is given as 0
};

enum class IdentificationNote {
    StepTooSmall,       // |step| < 2 counts: nothing to identify
    TooFewSamples,      // too short for the fits
    Clipped,            // the curve reaches 0 or 255 after its start
    Unsettled,          // its last tenth still moves by more than 2 % of |step| and than noise explains
    BroidaOutOfRange,   // Broida's own L/T is 0.25 or more
    DeadTimeClipped,    // a classical method's L came out below 0: given as 0
    FitAtBound,         // a fit ended at a bound of a parameter: that value is left out
    Integrating,        // the curve is a ramp: the integrating model is chosen
    FasterThanSampling, // from 10 % to 90 % of the step within one sample
    MovingAtTrigger,    // the curve first moves against its step: it was still moving at the trigger
    NotFromRest,        // stepped from set-point 0 (after a Stop) but started far from 0: not at rest yet
    MovingWithStep,     // it moves with its step before its response begins: still moving at the trigger
};

struct CurveIdentification {
    std::array<MethodValues, IdentificationMethodCount> methods;
    std::optional<ProcessModel> firstOrder;  // the first-order fit
    std::optional<ProcessModel> secondOrder; // the second-order fit
    std::optional<ProcessModel> integrating; // the integrating fit
    std::optional<ProcessModel> model;       // the chosen one of these
    std::vector<IdentificationNote> notes;

    const MethodValues &operator[](IdentificationMethod m) const { return methods[static_cast<std::size_t>(m)]; }
    MethodValues &operator[](IdentificationMethod m) { return methods[static_cast<std::size_t>(m)]; }
    bool has(IdentificationNote note) const;
};

CurveIdentification identifyCurve(std::span<const double> samples);
CurveIdentification identifyCurve(std::span<const std::int32_t> samples);

// Both curves of a measurement as drawn.
struct MeasurementIdentification {
    CurveIdentification a;
    CurveIdentification b;
};
MeasurementIdentification identifyMeasurement(const Measurement &measurement);
