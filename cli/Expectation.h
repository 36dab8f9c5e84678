#pragma once

#include "analysis/Quantities.h"

#include <QString>

#include <optional>
#include <variant>

// A limit on one measured quantity, as given on the command line: MOTOR.NAME OP VALUE, e.g.
// "A.overshoot<=40", "B.rise<35", "A.final=100±2" (also "+-" for "±").
struct Expectation {
    enum class Comparison { Less, LessOrEqual, Greater, GreaterOrEqual, Equal, NotEqual };

    QString text; // as given, for the report
    Motor motor = Motor::A;
    Quantity quantity = Quantity::Initial;
    Comparison comparison = Comparison::Equal;
    double value = 0.0;
    double tolerance = 0.0; // only with Equal and NotEqual

    // Whether `measured` keeps the limit; an absent value keeps none, an infinite one compares as
    // such (a gain margin without end keeps GM>=2).
    bool holdsFor(std::optional<double> measured) const;
};

struct ExpectationError {
    enum class Kind { Malformed, UnknownMotor, UnknownQuantity };
    Kind kind;
    QString part; // the motor or the name that is unknown
};

std::variant<Expectation, ExpectationError> parseExpectation(const QString &text);
