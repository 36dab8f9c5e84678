/*
 * Builds the predicted-response widget: a title, an upper chart with three curves (measured step,
 * set-point, output), a lower chart with the controller's output, and a legend beneath. show()
 * gets every series and axis range from predictionPlot. It writes each series into its
 * DataContainer through PlotCurves::show and colours the measured and output curves in the
 * caller's colour on each call. Both show() and retranslate() reach curves by index 0, 1 and 2,
 * which follow the order of the addCurve calls in the constructor, so reordering those calls means
 * reordering both methods. m_setpointCounts, set in show(), decides which title
 * showControllerTitle() gives the lower chart.
 */
#include "tuning/ResponsePlot.h"

#include "appcore/TuningTexts.h"
#include "chart/Chart.h"
#include "tuning/PlotCurves.h"

#include <QLabel>
#include <QLocale>
#include <QStringList>
#include <QVBoxLayout>

#include <array>

namespace {

// Shared by the lower curve and its legend swatch, so the two always match.
const QColor ControllerColour{0x1f, 0x4e, 0xb4};
// The dashed set-point curve and its legend swatch use this one colour.
const QColor SetpointColour{0x70, 0x70, 0x70};

} // namespace

ResponsePlot::ResponsePlot(QWidget *parent)
    : QWidget(parent)
{
    using namespace PlotCurves;
    m_title = new QLabel(this);
    m_legend = new QLabel(this);
    m_legend->setWordWrap(true);
    m_controllerTitle = new QLabel(this);
    // Curve 0 is the measured step, 1 the set-point, 2 the output; show() and retranslate() rely
    // on this order.
    m_chart = createChart(this);
    // The measured step only for scale: faint, behind, and under the prediction.
    addCurve(m_chart, &m_measuredData, Qt::gray, 1).setBehind(true);
    addCurve(m_chart, &m_setpointData, SetpointColour, 1, Qt::DashLine);
    addCurve(m_chart, &m_outputData, Qt::red, 2);
    // Its own axis: in set-point counts it may span more or less than the output's.
    m_controllerChart = createChart(this);
    // The lower chart gets a floor on its size, so its single curve stays readable next to the
    // taller response chart.
    m_controllerChart->setMinimumSize(360, 100);
    addCurve(m_controllerChart, &m_controllerData, ControllerColour, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_title);
    // Stretch 3 here against 2 for the controller chart divides the spare height between the two
    // charts in that ratio; the labels take only what they need.
    layout->addWidget(m_chart, 3);
    layout->addWidget(m_controllerTitle);
    layout->addWidget(m_controllerChart, 2);
    layout->addWidget(m_legend);
}

void ResponsePlot::show(const QString &title, std::span<const std::int32_t> measured, const LoopPrediction *prediction,
                        const QColor &colour, bool setpointCounts)
{
    m_title->setText(title);
    m_setpointCounts = setpointCounts;
    const PredictionPlot plot = predictionPlot(measured, prediction);
    QColor faint = colour;
    // Alpha 90 of 255 keeps the measured step faint. The same faint colour goes into the legend,
    // so its swatch looks like the curve.
    faint.setAlpha(90);
    m_chart->curve(0).setColor(faint);
    m_chart->curve(2).setColor(colour);
    // Each upper container is paired with its series in curve-index order, so position in this
    // array must match the addCurve order in the constructor.
    const std::array<std::pair<DataContainer *, const std::vector<PlotPoint> *>, 3> curves{{
        {&m_measuredData, &plot.measured},
        {&m_setpointData, &plot.setpoint},
        {&m_outputData, &plot.output},
    }};
    for (int curve = 0; curve < 3; ++curve) {
        const auto &[data, series] = curves[static_cast<std::size_t>(curve)];
        PlotCurves::show(m_chart->curve(curve), *data, *series);
    }
    PlotCurves::show(m_controllerChart->curve(0), m_controllerData, plot.controllerOutput);
    // Both charts take the same time range, so the controller's steps line up under the output
    // they cause.
    PlotCurves::setRange(m_chart->xAxis(), plot.time);
    PlotCurves::setRange(m_chart->yAxis(), plot.value);
    PlotCurves::setRange(m_controllerChart->xAxis(), plot.time);
    PlotCurves::setRange(m_controllerChart->yAxis(), plot.controller);
    // Rewritten on every show, because setpointCounts may have changed since the last call.
    showControllerTitle();
    // Passing whether a prediction exists lets the legend explain its absence. A prediction
    // without a load step gets no second line.
    showLegend(plot, colour, faint, prediction != nullptr);
}

void ResponsePlot::showLegend(const PredictionPlot &plot, const QColor &colour, const QColor &faint, bool predicted)
{
    const auto swatch = [](const QColor &c, const QString &text) {
        // The label renders rich text. The caller's text is HTML-escaped and the colour goes in by
        // its name, e.g. "#1f4eb4" for the controller.
        return QStringLiteral("<span style=\"color:%1\">━</span>&nbsp;%2").arg(c.name(), text.toHtmlEscaped());
    };
    const QStringList legend{swatch(colour, tr("výstup")), swatch(ControllerColour, tr("akční veličina")),
                             swatch(SetpointColour, tr("žádaná hodnota")), swatch(faint, tr("změřená přechodovka"))};
    QString text = legend.join(QStringLiteral(" &nbsp; "));
    // A load step wins over the "no prediction" note. A row with a load always has a prediction,
    // so both never need saying.
    if (plot.loadStart)
        text += QStringLiteral("<br>")
              + tr("Skok žádané hodnoty v čase 0, porucha na vstupu soustavy (%1) od %2; čas ve vzorcích měření.")
                    .arg(QLocale().toString(plot.load, 'f', 1), TuningTexts::fieldValue(*plot.loadStart, std::nullopt))
                    .toHtmlEscaped();
    else if (!predicted)
        text += QStringLiteral("<br>") + tr("Bez předpovědi: řádek nemá nastavení nebo perioda regulátoru je 0.");
    m_legend->setText(text);
}

// Curves are named by the same indices the constructor created them in.
void ResponsePlot::retranslate()
{
    m_chart->setAccessibleName(tr("Předpovězená odezva"));
    m_chart->curve(0).setName(tr("Změřená přechodovka"));
    m_chart->curve(1).setName(tr("Žádaná hodnota"));
    m_chart->curve(2).setName(tr("Výstup"));
    m_controllerChart->setAccessibleName(tr("Předpovězená akční veličina"));
    m_controllerChart->curve(0).setName(tr("Akční veličina"));
    showControllerTitle();
}

void ResponsePlot::showControllerTitle()
{
    m_controllerTitle->setText(m_setpointCounts ? tr("Akční veličina v dílcích žádané hodnoty")
                                                : tr("Akční veličina v jednotkách skoku vstupu"));
}
