#pragma once

#include "analysis/Identification.h"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

// PI and PID settings from the identified models of one motor. Times in samples; gains per
// set-point count of the motor's input: the identified gain (counts of output) divided by the
// step the input took, signed, so a falling step of a plant that follows its set-point still has
// K > 0 and Kp > 0. Where the input's step is unknown it is taken as the output's own change
// (K = 1 per unit step, noted), never a sign of its own.
//
// Every rule is given in the ideal (parallel) form with a filtered derivative,
//   C(s) = Kp (1 + 1/(Ti s) + Td s / (1 + Td s / N)),  N = 10,
// and a rule published in series form, Kc (1 + 1/(tauI s)) (1 + tauD s), is converted:
//   Kp = Kc (1 + tauD/tauI), Ti = tauI + tauD, Td = tauI tauD / (tauI + tauD).
//
// The controller runs at period h, whose zero-order hold delays by about h/2, so every rule takes
// the dead time theta = L + h/2; a continuous controller (h = 0) takes at least
// tuning::MinDeadTime, so that a model without dead time gets a finite gain (noted wherever the
// model's own L is below MinDeadTime).
// tauC is each rule's own: TuningOptions::closedLoopRatio times the theta that rule took, or an
// absolute time where one is given. With a = K theta / T and r = theta / T for the first-order model:
// - SIMC (Skogestad 2003, "Simple analytic rules for model reduction and PID controller tuning"),
//   closed-loop time constant tauC (default theta, "tight"; larger is smoother):
//   PI from the first-order model: Kc = T / (K (tauC + theta)), tauI = min(T, 4 (tauC + theta)).
//   PID from the second-order fit: overdamped (tau1 >= tau2) in series form
//   Kc = tau1 / (K (tauC + theta)), tauI = min(tau1, 4 (tauC + theta)), tauD = tau2; underdamped
//   by direct synthesis of the same closed loop: Kp = 2 zeta / (K wn (tauC + theta)),
//   Ti = 2 zeta / wn, Td = 1 / (2 zeta wn).
// - AMIGO (Astrom & Hagglund 2004, "Revisiting the Ziegler-Nichols step response method for PID
//   control"): PI Kp = 0.15/K + (0.35 - theta T / (theta + T)^2) T / (K theta),
//   Ti = 0.35 theta + 13 theta T^2 / (T^2 + 12 theta T + 7 theta^2);
//   PID Kp = (0.2 + 0.45 T / theta) / K, Ti = theta (0.4 theta + 0.8 T) / (theta + 0.1 T),
//   Td = 0.5 theta T / (0.3 theta + T).
// - Lambda (lambda tuning, Dahlin 1968, as Astrom & Hagglund 2006 give it), lambda = tauC, the dead
//   time in the denominator as a first-order Taylor term: PI Kp = T / (K (lambda + theta)),
//   Ti = T; PID (Rivera, Morari & Skogestad 1986, "Internal model control. 4. PID controller
//   design", the dead time as a first-order Pade term) Kp = (2T + theta) / (K (2 lambda + theta)),
//   Ti = T + theta/2, Td = T theta / (2T + theta).
// - IMC (Rivera, Morari & Skogestad 1986, table 1, Pade term throughout), lambda = tauC: PI
//   Kp = (2T + theta) / (2 K lambda), Ti = T + theta/2, recommended for lambda > 1.7 theta; PID as
//   the lambda PID above, recommended for lambda > 0.8 theta. Outside, noted.
// - Ziegler-Nichols reaction curve (1942): PI Kp = 0.9/a, Ti = 3.33 theta; PID Kp = 1.2/a,
//   Ti = 2 theta, Td = 0.5 theta. Noted for r outside 0.1 to 1.
// - Cohen-Coon (1953): PI Kp = (T / (K theta)) (0.9 + r/12), Ti = theta (30 + 3r) / (9 + 20r);
//   PID Kp = (T / (K theta)) (4/3 + r/4), Ti = theta (32 + 6r) / (13 + 8r), Td = 4 theta / (11 + 2r).
//   Noted for r outside 0.1 to 1.
// - Chien-Hrones-Reswick (1952), set-point response, 0 % overshoot: PI 0.35/a, 1.2T; PID 0.6/a, T,
//   0.5 theta. 20 % overshoot: PI 0.6/a, T; PID 0.95/a, 1.4T, 0.47 theta. Noted for r outside
//   0.1 to 1, where their tests lay.
// Every rule but SIMC's PID takes the first-order model, and all of those were made for essentially
// monotone step responses (AMIGO's authors say so outright): noted when the second-order fit
// overshoots by more than the identification's 2 %, which the first-order model cannot show. None
// divides by theta = 0 or K = 0: the settings are absent then, with a note.
// - Robust (target Ms, RobustDesign.h): the PI or PID with the largest integral gain whose
//   maximum sensitivity is at most TuningOptions::maxSensitivity on the identification's chosen
//   model (any kind), theta = L + h/2; no tauC. Its design's notes become the row's: the target
//   outside 1.2 to 2.0 OutsideRange (designed all the same), Ms <= 1 BadTarget, a plant that never
//   reaches -180 degrees NoPhaseCrossover, no stable controller within the target TargetNotMet.
// - An integrating plant k e^(-theta s) / s (k per set-point count and sample) gets SIMC's
//   integrating rule, Kc = 1 / (k (tauC + theta)), tauI = 4 (tauC + theta), as a PI; every other
//   rule and controller none, with a note.
namespace tuning {

inline constexpr double DerivativeFilter = 10.0; // N
// Range of r = theta / T the reaction-curve rules (Ziegler-Nichols, Cohen-Coon, CHR) were made on.
inline constexpr double ReactionCurveMinRatio = 0.1;
inline constexpr double ReactionCurveMaxRatio = 1.0;
// Rivera et al.'s recommended least lambda / theta for the IMC PI and PID.
inline constexpr double ImcPiMinLambda = 1.7;
inline constexpr double ImcPidMinLambda = 0.8;
// The least theta a rule takes for a continuous controller, in samples: a dead time far below a
// sample is not resolved by the measurement, and dividing by it gave gains of 10^12.
inline constexpr double MinDeadTime = 0.05;

} // namespace tuning

enum class TuningRule { Simc, Amigo, Lambda, Imc, ZieglerNichols, CohenCoon, ChrNoOvershoot, Chr20, Robust };
inline constexpr std::size_t TuningRuleCount = 9;
// The target-Ms design first: the one row every plant gets that holds a stated robustness.
inline constexpr std::array<TuningRule, TuningRuleCount> AllTuningRules{
    TuningRule::Robust,         TuningRule::Simc,      TuningRule::Amigo,          TuningRule::Lambda, TuningRule::Imc,
    TuningRule::ZieglerNichols, TuningRule::CohenCoon, TuningRule::ChrNoOvershoot, TuningRule::Chr20,
};

// SIMC, Lambda and IMC take tauC; a tauC that is not a time (below 0 or not finite) leaves only
// those without settings, noted, and every other rule as without it.
bool takesClosedLoopTime(TuningRule rule);

enum class ControllerType { PI, PID };

enum class TuningNote {
    NoModel,           // the identification gave no model this rule takes
    NoDeadTime,        // theta = 0 (no dead time and no period) where the rule divides by it
    NoGain,            // the model's gain is 0
    OutsideRange,      // the model or tauC lies outside the range the rule was published for
    OvershootingPlant, // the rule took the first-order model of a plant that overshoots
    BadClosedLoopTime, // tauC < 0 or not finite (only the rules that take tauC)
    PerUnitStep,       // the input's step is unknown: gains per unit step (the output's own change)
    ShortDeadTime,     // the model's L is below tuning::MinDeadTime: theta is taken as at least that
    NotForIntegrating, // the plant integrates and this rule or controller has no form for it
    NoPhaseCrossover,  // robust: the model never reaches -180 degrees, so ki has no bound
    BadTarget,         // robust: the Ms target is not above 1 or not finite
    TargetNotMet,      // robust: no stable controller holds the Ms target
    Count,             // not a note: how many, for the table of their ids and texts (TuningTexts)
};

// Ideal form, times in samples.
struct PidGains {
    double kp = 0.0;
    double ti = 0.0;
    double td = 0.0; // 0 for a PI
};

// Series form, where the rule is stated so.
struct PidSeries {
    double kc = 0.0;
    double tauI = 0.0;
    double tauD = 0.0;
};

struct TuningOptions {
    double period = 1.0;                  // h, samples
    std::optional<double> closedLoopTime; // tauC (lambda), samples, the same for every rule
    double closedLoopRatio = 1.0;         // tauC / theta of each rule where closedLoopTime is absent
    double maxSensitivity = 1.4;          // the robust rule's Ms target (robust::DefaultMaxSensitivity)
};

// The fits of one motor, gains per set-point count of its input.
struct TuningModels {
    std::optional<ProcessModel> firstOrder;
    std::optional<ProcessModel> secondOrder;
    std::optional<ProcessModel> integrating{}; // the identification's model where it integrates
    bool perUnitStep = false;                  // the input's step was unknown
    std::optional<ProcessModel> chosen{};      // the identification's chosen model: the robust rule's
};
// The identification's fits, gains divided by the input's signed step (set-point counts), or by
// the chosen model's own gain where the step is unknown or 0.
TuningModels tuningModels(const CurveIdentification &identification, std::optional<double> inputStep);

struct Tuning {
    TuningRule rule = TuningRule::Simc;
    ControllerType controller = ControllerType::PI;
    std::optional<ProcessModel::Kind> modelKind; // which model the rule took
    double deadTime = 0.0;                       // theta = max(L + h/2, MinDeadTime) it used
    double closedLoopTime = 0.0;                 // tauC it used (SIMC, lambda, IMC; 0 for the rest)
    double maxSensitivity = 0.0;                 // the Ms target it held to (robust; 0 for the rest)
    std::optional<PidGains> gains;
    std::optional<PidSeries> series;
    std::vector<TuningNote> notes;

    bool has(TuningNote note) const;
};

Tuning tune(TuningRule rule, ControllerType controller, const TuningModels &models, const TuningOptions &options = {});

// Series form to ideal form.
PidGains idealFromSeries(const PidSeries &series);

// The coefficients the firmware runs at period h > 0, positional form with the derivative on the
// measurement:
//   u = Kp e + I + D;  I += ki_h e;  D = ad D - bd (y - y_prev)
// with ad = Td / (Td + N h), bd = Kp Td N / (Td + N h), ki_h = Kp h / Ti; also Ki = Kp / Ti and
// Kd = Kp Td. Absent for h <= 0 or Ti <= 0.
struct DiscretePid {
    double period = 1.0;
    double kp = 0.0;
    double ki = 0.0;
    double kd = 0.0;
    double kiH = 0.0;
    double ad = 0.0;
    double bd = 0.0;
};
std::optional<DiscretePid> discretePid(const PidGains &gains, double period);
