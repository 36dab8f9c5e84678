#include "chart/AxisMapping.h"

#include <algorithm>
#include <cmath>

double mapValueToPixel(double value, double axisMin, double axisMax, double pixelAtMin, double pixelAtMax)
{
    const double width = axisMax - axisMin;
    if (width == 0.0 || !std::isfinite(width))
        return (pixelAtMin + pixelAtMax) / 2.0;
    const double pixel = pixelAtMin + (value - axisMin) / width * (pixelAtMax - pixelAtMin);
    // Raster engines work in fixed point; keep absurd points far outside, but finite.
    constexpr double Limit = 1e6;
    return std::clamp(pixel, -Limit, Limit);
}
