#include "range/CharacteristicPlot.h"

#include "chart/Chart.h"
#include "display/ChartSettings.h"
#include "display/CurveColours.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

class PlotTexts {
    Q_DECLARE_TR_FUNCTIONS(CharacteristicPlot)
};

int curveIndex(Motor motor, SweepBranch branch)
{
    return (motor == Motor::A ? 0 : 2) + (branch == SweepBranch::Up ? 0 : 1);
}

} // namespace

CharacteristicPlot::CharacteristicPlot(QWidget *parent)
    : m_chart(new Chart(parent))
{
    m_chart->setBorderStyle(Chart::BorderStyle::Single);
    m_chart->setMinimumSize(240, 120);
    for (ChartAxis *axis : {&m_chart->xAxis(), &m_chart->yAxis()}) {
        // Counts of a set-point and of an output share one scale: the full byte and a margin.
        axis->setAutoScale(false);
        axis->setRange(0, 280);
        axis->setMajorTicks(7);
        axis->setShowGrid(true);
    }
    // The chart is low in a small window: fewer labels up its side.
    m_chart->yAxis().setMajorTicks(4);
    for (int i = 0; i < Curves; ++i) {
        ChartCurve &curve = m_chart->addCurve();
        curve.setContainer(&m_data[static_cast<std::size_t>(i)]);
        curve.setColor(CurveColours::motor(i / 2));
        curve.setPenWidth(2);
        curve.setPenStyle(i % 2 == 0 ? Qt::SolidLine : Qt::DashLine);
        curve.setPointVisible(true);
        curve.setCursorStops(false);
        curve.resetBinding();
    }
    retranslate();
}

void CharacteristicPlot::retranslate()
{
    // The screen reader's words of the main chart; then this chart's own names.
    applyChartTexts(*m_chart);
    m_chart->setAccessibleName(PlotTexts::tr("Statická charakteristika: ustálený výstup proti žádané hodnotě"));
    m_chart->curve(0).setName(PlotTexts::tr("Motor A nahoru"));
    m_chart->curve(1).setName(PlotTexts::tr("Motor A dolů"));
    m_chart->curve(2).setName(PlotTexts::tr("Motor B nahoru"));
    m_chart->curve(3).setName(PlotTexts::tr("Motor B dolů"));
}

QString CharacteristicPlot::legend()
{
    const auto swatch = [](const QColor &colour, const char *line, const QString &text) {
        return QStringLiteral("<span style=\"color:%1\">%2</span>&nbsp;%3")
            .arg(colour.name(), QString::fromUtf8(line), text.toHtmlEscaped());
    };
    //: the x and y of the characteristic's chart
    const QString axes = PlotTexts::tr("vodorovně žádaná hodnota, svisle ustálený výstup");
    return QStringLiteral("%1 &nbsp; %2 &nbsp; %3 &nbsp; %4; %5")
        .arg(swatch(CurveColours::MotorA, "━", PlotTexts::tr("A nahoru")),
             swatch(CurveColours::MotorA, "╍", PlotTexts::tr("A dolů")),
             swatch(CurveColours::MotorB, "━", PlotTexts::tr("B nahoru")),
             swatch(CurveColours::MotorB, "╍", PlotTexts::tr("B dolů")), axes.toHtmlEscaped());
}

void CharacteristicPlot::clear()
{
    for (int i = 0; i < Curves; ++i) {
        m_data[static_cast<std::size_t>(i)].clear();
        m_chart->curve(i).resetBinding();
    }
    m_chart->update();
}

void CharacteristicPlot::show(const std::vector<SweepSteps::MotorRange> &ranges)
{
    clear();
    for (const SweepSteps::MotorRange &motor : ranges) {
        // Each branch along its set-points, so that its line runs left to right.
        std::vector<CharacteristicPoint> points = motor.range.points;
        std::stable_sort(points.begin(), points.end(), [](const CharacteristicPoint &l, const CharacteristicPoint &r) {
            return l.setpoint < r.setpoint;
        });
        for (const CharacteristicPoint &point : points)
            m_data[static_cast<std::size_t>(curveIndex(motor.motor, point.branch))].append(
                DataRow{point.setpoint, point.output});
    }
    for (int i = 0; i < Curves; ++i) {
        const DataContainer &data = m_data[static_cast<std::size_t>(i)];
        ChartCurve &curve = m_chart->curve(i);
        if (data.isEmpty())
            continue;
        curve.setFirstLine(0);
        curve.setLastLine(data.rowCount() - 1);
        curve.setXColumn(1);
        curve.setYColumn(2);
    }
    m_chart->update();
}
