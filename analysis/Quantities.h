#pragma once

#include "analysis/Identification.h"
#include "link/Measurement.h"

#include <array>
#include <optional>
#include <string_view>

// The numbers a script can read of one motor's response and put limits on: the step figures of
// the read-out, and the parameters of the model identified. Times are in samples, or in ms when
// a sample period is given.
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
};

struct QuantityInfo {
    enum class Unit { Counts, Time, Percent, PerTime, Ratio };

    Quantity quantity;
    const char *name; // as written in an expectation and in the JSON
    Unit unit;
};

inline constexpr std::array<QuantityInfo, 12> Quantities{{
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
}};

// The quantity `name` names, in any case; none for a name of nothing we measure.
std::optional<Quantity> quantityNamed(std::string_view name);
const QuantityInfo &quantityInfo(Quantity quantity);

enum class Motor { A, B };

// Every quantity of both motors of one measurement, taken from the curves as drawn, as the
// window's read-out and its identification take them. An absent value is one the response has
// not got: a step too small to read, or a parameter the chosen model does not have (zeta and
// wn of a first order). T of a second order is 1/wn. K is per set-point count where the input's
// step is known (see inputSteps()), in counts otherwise, as the window shows it.
class MeasuredValues {
public:
    // `periodMs` turns sample counts into ms (and rad per sample into rad per ms); none keeps
    // samples.
    MeasuredValues(const Measurement &measurement, std::optional<double> periodMs);

    std::optional<double> value(Motor motor, Quantity quantity) const;
    const CurveIdentification &identification(Motor motor) const
    {
        return motor == Motor::A ? m_identification.a : m_identification.b;
    }
    // The step in the motor's input that gains are divided by, where it is known.
    std::optional<double> inputStep(Motor motor) const { return motor == Motor::A ? m_inputSteps.a : m_inputSteps.b; }

private:
    MeasurementIdentification m_identification;
    InputSteps m_inputSteps;
    std::array<std::array<std::optional<double>, Quantities.size()>, 2> m_values{};
};
