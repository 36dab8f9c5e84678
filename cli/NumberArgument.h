#pragma once

#include <QString>

#include <optional>

// The one rule for every number an option takes: the whole text is the number (surrounding
// blanks aside), with a decimal point or comma, finite, within its range. "7x", "1e400" or
// "nan" are no numbers; nothing keeps a valid prefix.
struct NumberRange {
    double least = 0.0;
    double most = 0.0;
    bool leastIncluded = true;
    bool integer = false; // only whole numbers, written without a decimal mark
};

std::optional<double> parseNumber(const QString &text, const NumberRange &range);
