#include "display/ChartSettings.h"

#include "chart/Chart.h"
#include "chart/DataContainer.h"
#include "display/CurveColours.h"

#include <QCoreApplication>
#include <QFont>

namespace {

// The context of the chart's texts in the translations; display/ has no widget class of its own.
class ChartTexts {
    Q_DECLARE_TR_FUNCTIONS(ChartTexts)
};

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

    // The labels use the window's own 8-point font: one font to load, one look.
    QFont labelFont = plot.font();
    labelFont.setPointSize(8);
    setUpAxis(plot.xAxis(), labelFont);
    setUpAxis(plot.yAxis(), labelFont);

    plot.removeAllCurves();
    setUpCurve(plot.addCurve(), containerA, CurveColours::MotorA);
    setUpCurve(plot.addCurve(), containerB, CurveColours::MotorB);
    applyChartTexts(plot);
}

void applyChartTexts(Chart& plot)
{
    plot.curve(0).setName(ChartTexts::tr("Motor A"));
    plot.curve(1).setName(ChartTexts::tr("Motor B"));
    plot.setAccessibleName(ChartTexts::tr("Přechodová charakteristika"));

    ChartWording wording;
    wording.noData = ChartTexts::tr("Žádná data.");
    wording.unnamedCurve = ChartTexts::tr("Křivka %1");
    //: One curve for a screen reader: %1 its name, %2 its colour, %3 how many points, x and y from-to.
    wording.curve = ChartTexts::tr("%1 (%2): počet bodů %3, x od %4 do %5, y od %6 do %7.");
    wording.colourName = [](const QColor& colour) {
        if (colour == CurveColours::MotorA) {
            //: The colour of motor A's curve, #ff0000.
            return ChartTexts::tr("červená");
        }
        if (colour == CurveColours::MotorB) {
            //: The colour of motor B's curve, #00ff00 (lime).
            return ChartTexts::tr("zelená");
        }
        return QString();
    };
    plot.setWording(std::move(wording));
}
