#include "tuning/PlotCurves.h"

#include "chart/Chart.h"

namespace PlotCurves {

Chart *createChart(QWidget *parent)
{
    auto *chart = new Chart(parent);
    chart->setBorderStyle(Chart::BorderStyle::Single);
    chart->xAxis().setShowGrid(true);
    chart->yAxis().setShowGrid(true);
    chart->setMinimumSize(360, 170);
    return chart;
}

ChartCurve &addCurve(Chart *chart, const DataContainer *data, const QColor &colour, int width, Qt::PenStyle style)
{
    ChartCurve &curve = chart->addCurve();
    curve.setContainer(data);
    curve.setColor(colour);
    curve.setPenWidth(width);
    curve.setPenStyle(style);
    curve.setCursorStops(false);
    curve.resetBinding();
    return curve;
}

ChartCurve &addMarker(Chart *chart, const DataContainer *data, const QColor &colour, int width, Qt::PenStyle style)
{
    ChartCurve &curve = addCurve(chart, data, colour, width, style);
    curve.setAutoScaled(false);
    return curve;
}

void show(ChartCurve &curve, DataContainer &data, std::span<const PlotPoint> series)
{
    data.clear();
    for (const PlotPoint &point : series)
        data.append(DataRow{point.t, point.value});
    if (data.rowCount() == 0) {
        curve.resetBinding();
        return;
    }
    curve.setFirstLine(0);
    curve.setLastLine(data.rowCount() - 1);
    curve.setXColumn(1);
    curve.setYColumn(2);
}

void setRange(ChartAxis &axis, const AxisRange &range)
{
    axis.setRange(range.from, range.to);
    axis.setMajorTicks(range.majorTicks);
}

} // namespace PlotCurves
