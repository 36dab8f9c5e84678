#include "StepResponse.h"

#include "Chart.h"
#include "DataContainer.h"

#include <stdexcept>

namespace {

void bindSamples(ChartCurve& curve)
{
    curve.setFirstLine(0);
    curve.setLastLine(SampleStore::PairsShown - 1);
    curve.setXColumn(1); // sample index
    curve.setYColumn(2); // sample value
}

} // namespace

void ShowStepResponse(Chart& Plot, DataContainer& ContainerA, DataContainer& ContainerB, const SampleStore& store)
{
    if (Plot.curveCount() < 2)
        throw std::invalid_argument("ShowStepResponse needs a chart with two curves");

    // Unbind first: no curve may point at rows that are about to go away.
    for (int i = 0; i < Plot.curveCount(); ++i)
        Plot.curve(i).resetBinding();

    ContainerA.clear();
    ContainerB.clear();
    for (int i = 0; i < SampleStore::PairsShown; ++i) {
        const auto index = static_cast<std::size_t>(i);
        ContainerA.append(DataRow{static_cast<double>(i), static_cast<double>(store.SamplesA[index])});
        ContainerB.append(DataRow{static_cast<double>(i), static_cast<double>(store.SamplesB[index])});
    }

    bindSamples(Plot.curve(0));
    bindSamples(Plot.curve(1));
    Plot.xAxis().setAutoScale(true);
    Plot.yAxis().setAutoScale(true);
}
