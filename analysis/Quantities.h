#pragma once

#include "analysis/Identification.h"
#include "analysis/InputSteps.h"
#include "analysis/TuningEvaluation.h"
#include "link/Motor.h"
#include "link/Measurement.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

// The numbers a script can read of one motor's response and put limits on: the step figures of
// the read-out, the parameters of the model identified and, where tuning is asked for, the
// settings and margins of its first row. Times are in samples, or in ms when a sample period is
// given.
enum class Quantity {
    Initial,
    Final,
    Peak,
    Rise,
    Overshoot,
    Settling,
    Gain,
    TimeConstant,
    DeadTime,
    Damping,
    NaturalFrequency,
    Rms,
    // Of the first tuning row.
    Kp,
    Ti,
    Td,
    MaxSensitivity,
    GainMargin, // +inf where the phase never falls through -180 degrees
    PhaseMargin,
};

struct QuantityInfo {
    enum class Unit { Counts, Time, Percent, PerTime, Ratio, Degrees };

    Quantity quantity;
    const char *name; // as written in an expectation and in the JSON
    Unit unit;
};

inline constexpr std::array<QuantityInfo, 18> Quantities{{
    {Quantity::Initial, "initial", QuantityInfo::Unit::Counts},
    {Quantity::Final, "final", QuantityInfo::Unit::Counts},
    {Quantity::Peak, "peak", QuantityInfo::Unit::Counts},
    {Quantity::Rise, "rise", QuantityInfo::Unit::Time},
    {Quantity::Overshoot, "overshoot", QuantityInfo::Unit::Percent},
    {Quantity::Settling, "settling", QuantityInfo::Unit::Time},
    {Quantity::Gain, "K", QuantityInfo::Unit::Counts},
    {Quantity::TimeConstant, "T", QuantityInfo::Unit::Time},
    {Quantity::DeadTime, "L", QuantityInfo::Unit::Time},
    {Quantity::Damping, "zeta", QuantityInfo::Unit::Ratio},
    {Quantity::NaturalFrequency, "wn", QuantityInfo::Unit::PerTime},
    {Quantity::Rms, "rms", QuantityInfo::Unit::Counts},
    {Quantity::Kp, "Kp", QuantityInfo::Unit::Ratio},
    {Quantity::Ti, "Ti", QuantityInfo::Unit::Time},
    {Quantity::Td, "Td", QuantityInfo::Unit::Time},
    {Quantity::MaxSensitivity, "Ms", QuantityInfo::Unit::Ratio},
    {Quantity::GainMargin, "GM", QuantityInfo::Unit::Ratio},
    {Quantity::PhaseMargin, "PM", QuantityInfo::Unit::Degrees},
}};

// The quantity `name` names, in any case; none for a name of nothing we measure.
std::optional<Quantity> quantityNamed(std::string_view name);
const QuantityInfo &quantityInfo(Quantity quantity);
// Whether the quantity is one of a tuning row's.
bool isTuningQuantity(Quantity quantity);

// Which rows to tune for which motors: every rule with every controller, in their order (the
// first row is the first rule's first controller), h and tauC in samples.
struct TuningRequest {
    std::vector<TuningRule> rules;
    std::vector<ControllerType> controllers;
    std::vector<Motor> motors;
    TuningOptions options;
};

// Every quantity of both motors of one measurement, taken from the curves as drawn, as the
// window's read-out and its identification take them. An absent value is one the response has
// not got: a step too small to read, or a parameter the chosen model does not have (zeta and
// wn of a first order). T of a second order is 1/wn. K is per set-point count where the input's
// step is known (see inputSteps()), in counts otherwise, as the window shows it. A first tuning row
// whose loop is unstable gives no tuning quantity at all, so that every limit on it fails.
class MeasuredValues {
public:
    // `periodMs` turns sample counts into ms (and rad per sample into rad per ms); none keeps
    // samples. `tuning` evaluates the rows asked for (evaluateTunings on the motor's
    // identification and input step).
    MeasuredValues(const Measurement &measurement, std::optional<double> periodMs,
                   const std::optional<TuningRequest> &tuning = std::nullopt);

    std::optional<double> value(Motor motor, Quantity quantity) const;
    const CurveIdentification &identification(Motor motor) const
    {
        return motor == Motor::A ? m_identification.a : m_identification.b;
    }
    // The step in the motor's input that gains are divided by, where it is known.
    std::optional<double> inputStep(Motor motor) const { return motor == Motor::A ? m_inputSteps.a : m_inputSteps.b; }
    // The motor's tuning rows; none where it was not tuned.
    const std::optional<std::vector<TuningEvaluation>> &tunings(Motor motor) const
    {
        return m_tunings[motor == Motor::A ? 0 : 1];
    }

private:
    void tune(const Measurement &measurement, const TuningRequest &tuning, double scale);

    MeasurementIdentification m_identification;
    InputSteps m_inputSteps;
    std::array<std::optional<std::vector<TuningEvaluation>>, 2> m_tunings;
    std::array<std::array<std::optional<double>, Quantities.size()>, 2> m_values{};
};
