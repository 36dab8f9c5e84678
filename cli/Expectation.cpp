#include "cli/Expectation.h"

#include <QRegularExpression>

#include <cmath>

namespace {

std::optional<double> number(QString text)
{
    // A decimal comma is how Czech writes it; either is taken.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::variant<Expectation, ExpectationError> parseExpectation(const QString &text)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*([^.\s<>=!]+)\.([^\s<>=!]+)\s*(<=|>=|==|!=|=|<|>)\s*([-+]?[0-9.,]+)\s*)"
                       R"((?:(?:±|\+-|\+/-)\s*([0-9.,]+)\s*)?$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return ExpectationError{ExpectationError::Kind::Malformed, {}};

    Expectation expectation;
    expectation.text = text.trimmed();
    const QString letter = match.captured(1);
    const std::optional<Motor> motor = motorFromLetter(letter.toStdString());
    if (!motor)
        return ExpectationError{ExpectationError::Kind::UnknownMotor, letter};
    expectation.motor = *motor;

    const QString name = match.captured(2);
    const std::optional<Quantity> quantity = quantityNamed(name.toStdString());
    if (!quantity)
        return ExpectationError{ExpectationError::Kind::UnknownQuantity, name};
    expectation.quantity = *quantity;

    using Comparison = Expectation::Comparison;
    const QString op = match.captured(3);
    if (op == QLatin1String("<"))
        expectation.comparison = Comparison::Less;
    else if (op == QLatin1String("<="))
        expectation.comparison = Comparison::LessOrEqual;
    else if (op == QLatin1String(">"))
        expectation.comparison = Comparison::Greater;
    else if (op == QLatin1String(">="))
        expectation.comparison = Comparison::GreaterOrEqual;
    else if (op == QLatin1String("!="))
        expectation.comparison = Comparison::NotEqual;
    else
        expectation.comparison = Comparison::Equal;

    const std::optional<double> value = number(match.captured(4));
    if (!value)
        return ExpectationError{ExpectationError::Kind::Malformed, {}};
    expectation.value = *value;
    if (match.hasCaptured(5)) {
        const std::optional<double> tolerance = number(match.captured(5));
        // A tolerance says how near is equal; on an ordering it would mean nothing.
        if (!tolerance
            || (expectation.comparison != Comparison::Equal && expectation.comparison != Comparison::NotEqual))
            return ExpectationError{ExpectationError::Kind::Malformed, {}};
        expectation.tolerance = *tolerance;
    }
    return expectation;
}

bool Expectation::holdsFor(std::optional<double> measured) const
{
    // An infinite gain margin is a value like any other; a NaN is none.
    if (!measured || std::isnan(*measured))
        return false;
    const double x = *measured;
    switch (comparison) {
    case Comparison::Less:
        return x < value;
    case Comparison::LessOrEqual:
        return x <= value;
    case Comparison::Greater:
        return x > value;
    case Comparison::GreaterOrEqual:
        return x >= value;
    case Comparison::Equal:
        return std::abs(x - value) <= tolerance;
    case Comparison::NotEqual:
        return std::abs(x - value) > tolerance;
    }
    return false;
}
