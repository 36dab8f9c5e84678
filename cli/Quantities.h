#pragma once

#include "Measurement.h"

#include <QString>

#include <array>
#include <optional>
#include <string_view>

// The numbers a script can read of one motor's response and put limits on: the step figures of
// the read-out. Times are in samples, or in ms when a sample period is given.
enum class Quantity { Initial, Final, Peak, Rise, Overshoot, Settling };

struct QuantityInfo {
    Quantity quantity;
    const char *name; // as written in an expectation and in the JSON
    bool isTime;      // scaled by the sample period
};

inline constexpr std::array<QuantityInfo, 6> Quantities{{
    {Quantity::Initial, "initial", false},
    {Quantity::Final, "final", false},
    {Quantity::Peak, "peak", false},
    {Quantity::Rise, "rise", true},
    {Quantity::Overshoot, "overshoot", false},
    {Quantity::Settling, "settling", true},
}};

// The quantity `name` names, in any case; none for a name of nothing we measure.
std::optional<Quantity> quantityNamed(std::string_view name);
const QuantityInfo &quantityInfo(Quantity quantity);

enum class Motor { A, B };

// Every quantity of both motors of one measurement, taken from the curves as drawn, as the
// window's read-out takes them. An absent value is a figure the response has not got (a step
// too small to read).
class MeasuredValues {
public:
    // `periodMs` turns sample counts into ms; none keeps samples.
    MeasuredValues(const Measurement &measurement, std::optional<double> periodMs);

    std::optional<double> value(Motor motor, Quantity quantity) const;

private:
    std::array<std::array<std::optional<double>, Quantities.size()>, 2> m_values{};
};
