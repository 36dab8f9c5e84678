#include "ChartSettings.h"

#include "Chart.h"
#include "CurveColours.h"
#include "DataContainer.h"

#include <QFont>

namespace {

void setUpAxis(ChartAxis& axis, const QFont& labelFont)
{
    axis.setRange(0.0, 10.0);
    axis.setMajorTicks(10);
    axis.setMinorTicks(5);
    axis.setLabelWidth(5);
    axis.setLabelDecimals(2);
    axis.setAutoScale(false);
    axis.setMargins(0.0);
    axis.setShowGrid(false);
    axis.setLabelFont(labelFont);
}

void setUpCurve(ChartCurve& curve, const DataContainer& container, const QColor& color)
{
    curve.setContainer(&container);
    curve.setColor(color);
    curve.setPenWidth(2);
    curve.setPointVisible(false);
    curve.setLineVisible(true);
    curve.setInterleave(1);
    curve.resetBinding();
}

} // namespace

void applyChartSettings(Chart& plot, DataContainer& containerA, DataContainer& containerB)
{
    plot.setBackgroundColor(Qt::white);
    plot.setBorderStyle(Chart::BorderStyle::None);
    plot.setTransparent(false);
    plot.setMouseMode(Chart::MouseMode::None);

    // The labels use the window's own 8-point font: one font to load, one look.
    QFont labelFont = plot.font();
    labelFont.setPointSize(8);
    setUpAxis(plot.xAxis(), labelFont);
    setUpAxis(plot.yAxis(), labelFont);

    plot.removeAllCurves();
    setUpCurve(plot.addCurve(), containerA, CurveColours::MotorA);
    setUpCurve(plot.addCurve(), containerB, CurveColours::MotorB);
    plot.curve(0).setName(QStringLiteral("Motor A"));
    plot.curve(1).setName(QStringLiteral("Motor B"));
    plot.setAccessibleName(QStringLiteral("Přechodová charakteristika"));
}
