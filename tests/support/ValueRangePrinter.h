#pragma once

#include "chart/AutoScale.h"

#include <ostream>

// GoogleTest shows a failed range comparison as "min..max" instead of raw bytes.
inline void PrintTo(const ValueRange &range, std::ostream *out)
{
    *out << range.min << ".." << range.max;
}
