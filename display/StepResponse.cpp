#include "display/StepResponse.h"

#include "chart/Chart.h"
#include "chart/DataContainer.h"

#include <stdexcept>

namespace {

void bindSamples(ChartCurve& curve, int rows)
{
    curve.setFirstLine(0);
    curve.setLastLine(rows - 1);
    curve.setXColumn(1); // sample index
    curve.setYColumn(2); // sample value
}

} // namespace

void ShowStepResponse(Chart& Plot, DataContainer& ContainerA, DataContainer& ContainerB, const Measurement& measurement)
{
    if (Plot.curveCount() < 2)
        throw std::invalid_argument("ShowStepResponse needs a chart with two curves");

    // Unbind first: no curve may point at rows that are about to go away. Curves over other
    // containers (a reference) stay as they are.
    for (int i = 0; i < Plot.curveCount(); ++i) {
        ChartCurve& curve = Plot.curve(i);
        if (i < 2 || curve.container() == &ContainerA || curve.container() == &ContainerB)
            curve.resetBinding();
    }

    ContainerA.clear();
    ContainerB.clear();
    const Measurement::Curves drawn = measurement.drawn();
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        ContainerA.append(DataRow{static_cast<double>(i), static_cast<double>(drawn.a[i])});
        ContainerB.append(DataRow{static_cast<double>(i), static_cast<double>(drawn.b[i])});
    }

    bindSamples(Plot.curve(0), static_cast<int>(drawn.size()));
    bindSamples(Plot.curve(1), static_cast<int>(drawn.size()));
    Plot.xAxis().setAutoScale(true);
    Plot.yAxis().setAutoScale(true);
}
