#include "display/StepResponse.h"

#include "chart/Chart.h"
#include "chart/DataContainer.h"
#include "display/CurveLoader.h"

#include <stdexcept>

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

    const Measurement::Curves drawn = measurement.drawn();
    loadSamples(Plot.curve(0), ContainerA, drawn.a);
    loadSamples(Plot.curve(1), ContainerB, drawn.b);
    Plot.xAxis().setAutoScale(true);
    Plot.yAxis().setAutoScale(true);
}
