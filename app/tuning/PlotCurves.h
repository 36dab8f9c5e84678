#pragma once

#include "analysis/AxisRange.h"
#include "analysis/PredictionPlot.h"

#include <Qt>

#include <span>

class Chart;
class ChartAxis;
class ChartCurve;
class DataContainer;
class QColor;
class QWidget;

// The tuning window's charts as its plots set them up: a framed chart with a grid, curves that
// draw a series through a container of their own, and axes set to a computed range.
namespace PlotCurves {

Chart *createChart(QWidget *parent);
ChartCurve &addCurve(Chart *chart, const DataContainer *data, const QColor &colour, int width,
                     Qt::PenStyle style = Qt::SolidLine);
// A guide or marker: drawn, but left out of the axes' scaling.
ChartCurve &addMarker(Chart *chart, const DataContainer *data, const QColor &colour, int width,
                      Qt::PenStyle style = Qt::SolidLine);
// The series into `data` and the curve over all of it; nothing drawn for an empty series.
void show(ChartCurve &curve, DataContainer &data, std::span<const PlotPoint> series);
void setRange(ChartAxis &axis, const AxisRange &range);

} // namespace PlotCurves
