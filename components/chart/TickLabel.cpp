#include "chart/TickLabel.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

std::string formatTickLabel(double value, int labelWidth, int labelDecimals)
{
    if (value == 0.0)
        value = 0.0; // no "-0"
    const int precision = std::clamp(labelWidth, 1, 17);
    char buffer[64];
    // to_chars with a precision formats like printf's %g (trailing zeros removed)
    // but ignores the locale, which a Czech desktop would otherwise turn into "7,9".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    std::string text(buffer, result.ptr);
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    const auto e = text.find('E');
    if (e == std::string::npos || !std::isfinite(value))
        return text;
    // Rewrite the exponent with the requested minimum number of digits.
    const char sign = text[e + 1];
    std::string digits = text.substr(e + 2);
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    const auto minDigits = static_cast<std::size_t>(std::max(1, labelDecimals));
    if (digits.size() < minDigits)
        digits.insert(0, minDigits - digits.size(), '0');
    return text.substr(0, e + 1) + sign + digits;
}
