#include "display/CurveLoader.h"

#include "chart/ChartCurve.h"
#include "chart/DataContainer.h"

#include <cmath>

namespace {

void bindAll(ChartCurve &curve, int rows)
{
    curve.setFirstLine(0);
    curve.setLastLine(rows - 1);
    curve.setXColumn(1);
    curve.setYColumn(2);
}

} // namespace

void loadSamples(ChartCurve &curve, DataContainer &container, std::span<const std::int32_t> samples)
{
    curve.resetBinding();
    container.clear();
    for (std::size_t i = 0; i < samples.size(); ++i)
        container.append(DataRow{static_cast<double>(i), static_cast<double>(samples[i])});
    bindAll(curve, static_cast<int>(samples.size()));
}

void loadFunction(ChartCurve &curve, DataContainer &container, double last, int pointsPerUnit,
                  const std::function<double(double)> &f)
{
    curve.resetBinding();
    container.clear();
    const int points = static_cast<int>(std::lround(last * pointsPerUnit)) + 1;
    for (int i = 0; i < points; ++i) {
        const double x = static_cast<double>(i) / pointsPerUnit;
        container.append(DataRow{x, f(x)});
    }
    bindAll(curve, points);
}
