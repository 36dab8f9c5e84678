#pragma once

#include "analysis/Identification.h"
#include "analysis/StepFigures.h"
#include "analysis/TuningRules.h"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

// The identified model under a PI/PID as the firmware would run it, sample by sample at period h.
// Times in samples of the measurement, values in counts.
//
// The plant is the model discretised exactly for a zero-order hold (Astrom & Wittenmark, "Computer-
// Controlled Systems", 2.3): with the dead time L = d h + f (d whole periods, 0 <= f < h) the input
// held over a period reaches the plant as u[k-d-1] for the first f of it and u[k-d] for the rest,
//   x[k+1] = Phi x[k] + Gamma1 u[k-d-1] + Gamma0 u[k-d],
//   Phi = e^(A h), Gamma0 = int_0^(h-f) e^(A s) ds B, Gamma1 = e^(A (h-f)) int_0^f e^(A s) ds B,
// so the outputs equal the continuous ones at the sampling instants, no Pade term anywhere. The
// hold's own delay of about h/2 comes out of this by itself.
class DiscretePlant {
public:
    // The model's initial value and gain are its own: output() is the deviation from the rest the
    // plant starts in, for inputs given as deviations from the input it rested at.
    DiscretePlant(const ProcessModel &model, double period);

    double output() const { return x_[0]; }
    // Holds u for one period.
    void advance(double u);

private:
    std::array<double, 4> phi_{}; // row-major 2x2
    std::array<double, 2> gamma0_{};
    std::array<double, 2> gamma1_{};
    std::array<double, 2> x_{};
    std::vector<double> inputs_; // the last d + 2 inputs, a ring
    std::size_t newest_ = 0;
};

// A phase ends once the output has stayed within SettleBand of |step| of the set-point as long as it
// took to get there for good (and, for the load, at least as long as the set-point phase).
namespace prediction {
inline constexpr double SettleBand = 1e-3;
inline constexpr double LoadFraction = 0.1;
// The shortest controller period predicted, in samples of the measurement: below it the command
// line and the window refuse the period (the simulation's length grows as 1/h).
inline constexpr double MinPeriod = 1e-3;
// A phase's bounds: 500,000 periods (12 MB of samples) and 4,000 samples of the measurement, fifty
// times an 80-sample record.
inline constexpr std::size_t MaxPeriods = 500000;
inline constexpr double MaxTime = 4000.0;
// An error this many times |step| (at least 1 count) means the loop runs away.
inline constexpr double Runaway = 100.0;
} // namespace prediction

// The loop's scenario. A set-point step of `setpointStep` counts from the plant at rest on
// `initialValue`; once that has settled, a load step at the plant's input (none where it did not
// settle within the bound or ran away).
struct LoopSetup {
    double initialValue = 0.0;          // y0, counts
    double setpointStep = 0.0;          // counts
    std::optional<double> initialInput; // the input the plant rests at; y0 / K when absent
    std::optional<double> loadStep;     // at the input; 10 % of the set-point step's input (0.1 step / K)
    double outputMin = 0.0;             // the controller's output range: a set-point byte
    double outputMax = 255.0;
    bool antiWindup = true; // no integration while the output is held in that direction
    // Each phase ends where it settles, or after whichever comes first of maxSamples controller
    // periods and maxTime samples of the measurement: memory and time stay bounded for any
    // h >= prediction::MinPeriod.
    std::size_t maxSamples = prediction::MaxPeriods;
    double maxTime = prediction::MaxTime;
};

enum class PredictionNote {
    Unsettled,     // the set-point step had not settled within the bound (LoopPrediction::horizon)
    LoadUnsettled, // nor the load step
    Unstable,      // the error grew past prediction::Runaway steps (or overflowed): the loop diverges
    Count,         // not a note: how many, for the table of their ids and texts (TuningTexts)
};

struct LoopPrediction {
    double period = 1.0;
    // Sample k at time k h: the process output and the controller's (held) output; the load acts
    // from sample loadStart on.
    std::vector<double> time;
    std::vector<double> output;
    std::vector<double> controllerOutput;
    std::size_t loadStart = 0;
    double setpoint = 0.0;
    double initialInput = 0.0; // the controller's output at rest before the step
    double load = 0.0;
    double horizon = 0.0; // a phase's bound, samples of the measurement

    // Set-point phase: the read-out's figures of the output (times in samples of the measurement),
    // absent for a step under StepFigures::MinStep; IAE = sum |e| h; the controller output's
    // largest excursion from its start (the value it reached) and its total variation sum |du|.
    std::optional<StepShape> shape;
    double iae = 0.0;
    double outputPeak = 0.0;
    double totalVariation = 0.0;
    bool saturated = false; // the output was held at a limit at some sample
    // Load phase: the largest |y - r| and IAE.
    double loadPeak = 0.0;
    double loadIae = 0.0;
    std::vector<PredictionNote> notes;

    bool has(PredictionNote note) const;
};

// Absent for h < prediction::MinPeriod, Ti <= 0, a gain of 0 or a value that is not finite.
std::optional<LoopPrediction> predictLoop(const ProcessModel &model, const PidGains &gains, double period,
                                          const LoopSetup &setup);
