#include "identification/ModelCurves.h"

#include "chart/Chart.h"
#include "display/CurveColours.h"
#include "display/CurveLoader.h"

namespace {

// Points of a drawn model per sample: smooth at the chart's sizes, and every sample among them.
constexpr int ModelPointsPerSample = 4;

} // namespace

ModelCurves::ModelCurves(Chart &chart)
    : m_chart(chart)
    , m_firstCurve(chart.curveCount())
{
    for (int motor = 0; motor < Motors; ++motor) {
        ChartCurve &curve = chart.addCurve();
        curve.setContainer(&m_points[static_cast<std::size_t>(motor)]);
        curve.setColor(CurveColours::motor(motor));
        curve.setPenWidth(2);
        curve.setPenStyle(Qt::DashLine);
        curve.setCursorStops(false);
        curve.setAutoScaled(false);
        curve.resetBinding();
    }
    retranslate();
}

void ModelCurves::retranslate()
{
    curve(0).setName(tr("Model A"));
    curve(1).setName(tr("Model B"));
}

ChartCurve &ModelCurves::curve(int motor) const
{
    return m_chart.curve(m_firstCurve + motor);
}

void ModelCurves::show(const MeasurementIdentification &identification, int samples)
{
    const std::array<const CurveIdentification *, Motors> curves{&identification.a, &identification.b};
    for (int motor = 0; motor < Motors; ++motor) {
        const auto m = static_cast<std::size_t>(motor);
        if (const auto &model = curves[m]->model; model && samples > 1)
            loadFunction(curve(motor), m_points[m], samples - 1, ModelPointsPerSample,
                         [&model](double t) { return model->at(t); });
        else
            curve(motor).resetBinding();
    }
}

void ModelCurves::hide()
{
    curve(0).resetBinding();
    curve(1).resetBinding();
}
