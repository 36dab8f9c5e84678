#pragma once

#include <string>

// Text of an axis label: the general number format with at most labelWidth
// significant digits, without trailing zeros or a trailing point. Scientific
// notation only where the general format picks it, written like 1.2346E+05 with
// at least labelDecimals exponent digits. Independent of the C locale.
std::string formatTickLabel(double value, int labelWidth, int labelDecimals);
