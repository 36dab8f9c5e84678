#pragma once

#include "analysis/LoopMargins.h"
#include "analysis/PlantResponse.h"
#include "analysis/TuningRules.h"

#include <optional>
#include <span>
#include <vector>

// A PI or PID that keeps the maximum sensitivity Ms = max |1 / (1 + L(jw))| at most a target,
// optionally also Mt = max |L / (1 + L)|, on one plant or on every plant of a set at once, and
// among those has the largest integral gain ki = Kp / Ti: the integrated error after a load step
// is 1 / ki, so this is the best load rejection the robustness allows (MIGO, Astrom, Panagopoulos
// & Hagglund 1998; the integral-gain objective of Hast, Astrom, Bernhardsson & Boyd, "PID design
// by convex-concave optimization", ECC 2013).
//
// The controller is the tuning's ideal form with its derivative filter N (TuningRules.h), in gains
//   C(s) = kp + ki / s + kd s / (1 + s kd / (kp N)),  Ti = kp / ki, Td = kd / kp.
// The plant's dead time is exact and the controller's period enters as the hold's half period,
// theta = L + h/2 (plantResponse), as the margins take it: the loop is continuous, not the
// discrete one on the unit circle, so the design's Ms is the one the margins report for it.
//
// The constraints |1 + L| >= 1/Ms (and |L| <= Mt |1 + L|) are held on a logarithmic grid from a
// tenth of each plant's -135 deg frequency to ten times its -180 deg one, NLopt's SLSQP (gradients
// in closed form) solving from a few starts in gains scaled by the plant. Then a dense sweep of |S|
// and |T| on each plant adds the frequency of every peak that passes the target, refined, and the
// design is solved again from where it was (an exchange method for the continuum of frequencies),
// at most MaxRefinements times, the frequencies found kept for the later starts. The closed loop must be stable: the
// Nyquist curve does not encircle -1 (the argument of 1 + L turns by the loop's integrators times 90 deg from low to
// high frequency). Each plant's margins are then taken by loopMargins on the loop. A plant must reach -180 deg (a dead
// time or an order of three or more); the other sort has no largest ki.
namespace robust {

inline constexpr double DefaultMaxSensitivity = 1.4;
// The range the design is offered for: below 1.2 the loops get very slow, above 2.0 they ring.
inline constexpr double MinMaxSensitivity = 1.2;
inline constexpr double MaxMaxSensitivity = 2.0;
// The grid is coarse because SLSQP's cost grows with the constraints; the dense sweep's peaks
// close the gaps (60 a decade moved ki by under 0.02 % on the simulator's motors, at twice the time).
inline constexpr int GridPointsPerDecade = 20;
inline constexpr int MaxRefinements = 6;
// How far the re-checked Ms may pass the target and still meet it: the margins' own accuracy.
inline constexpr double Tolerance = 1e-3;

} // namespace robust

struct RobustTarget {
    double maxSensitivity = robust::DefaultMaxSensitivity; // Ms > 1
    std::optional<double> maxComplementary;                // Mt >= 1, when it is held too
};

enum class RobustNote {
    NoModel,          // no plant, or one the response cannot be made of
    NoGain,           // a plant's gain is 0
    MixedSigns,       // the plants' gains differ in sign: one controller cannot serve both
    NoPhaseCrossover, // a plant never reaches -180 deg: ki has no bound
    BadTarget,        // Ms <= 1, Mt < 1 or not finite
    OutsideRange,     // Ms outside 1.2 to 2.0: designed all the same
    NotMet,           // the solver found no stable controller within the target
};

// One plant's loop with the design, as the margin code takes it.
struct RobustCheck {
    LoopMargins margins;
    double maxComplementary = 0.0; // Mt of this loop, from the same dense sweep as the design's
};

struct RobustDesign {
    ControllerType controller = ControllerType::PI;
    RobustTarget target;
    std::optional<PidGains> gains;   // absent with NoModel, NoGain, MixedSigns, NoPhaseCrossover, BadTarget, NotMet
    double integralGain = 0.0;       // ki = Kp / Ti
    std::vector<RobustCheck> checks; // one per plant, in their order
    std::vector<RobustNote> notes;

    bool has(RobustNote note) const;
    // Every plant's Ms (and Mt) within the target, to robust::Tolerance.
    bool meetsTarget() const;
};

RobustDesign designRobust(ControllerType controller, std::span<const PlantResponse> plants,
                          const RobustTarget &target = {});
// The identification's models at controller period h (theta = L + h/2).
RobustDesign designRobust(ControllerType controller, std::span<const ProcessModel> models, double period,
                          const RobustTarget &target = {});

// The loop of the design's gains with one plant, in the margins' form.
FrequencyResponse robustLoop(const PlantResponse &plant, const PidGains &gains);
