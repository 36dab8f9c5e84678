#include "chart/AxisMapping.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

double mapLogValueToPixel(double value, double axisMin, double axisMax, double pixelAtMin, double pixelAtMax)
{
    if (!(axisMin > 0.0) || !(axisMax > 0.0))
        return (pixelAtMin + pixelAtMax) / 2.0;
    const double logValue = value > 0.0 ? std::log10(value) : -std::numeric_limits<double>::infinity();
    const double pixel = mapValueToPixel(logValue, std::log10(axisMin), std::log10(axisMax), pixelAtMin, pixelAtMax);
    // Infinity times a zero-length axis.
    return std::isnan(pixel) ? pixelAtMin : pixel;
}

double axisValueAt(double fraction, double axisMin, double axisMax, bool logarithmic)
{
    if (logarithmic && axisMin > 0.0 && axisMax > 0.0)
        return axisMin * std::pow(axisMax / axisMin, fraction);
    return axisMin + fraction * (axisMax - axisMin);
}
