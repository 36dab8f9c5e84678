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

const QColor ControllerColour{0x1f, 0x4e, 0xb4};
const QColor SetpointColour{0x70, 0x70, 0x70};

} // namespace

ResponsePlot::ResponsePlot(QWidget *parent)
    : QWidget(parent)
{
    using namespace PlotCurves;
    m_title = new QLabel(this);
    m_legend = new QLabel(this);
    m_legend->setWordWrap(true);
    m_chart = createChart(this);
    // The measured step only for scale: faint, behind, and under the prediction.
    addCurve(m_chart, &m_measuredData, Qt::gray, 1).setBehind(true);
    addCurve(m_chart, &m_setpointData, SetpointColour, 1, Qt::DashLine);
    addCurve(m_chart, &m_controllerData, ControllerColour, 1);
    addCurve(m_chart, &m_outputData, Qt::red, 2);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_title);
    layout->addWidget(m_chart, 1);
    layout->addWidget(m_legend);
}

void ResponsePlot::show(const QString &title, std::span<const std::int32_t> measured,
                        const LoopPrediction *prediction, const QColor &colour)
{
    m_title->setText(title);
    PlotSeries measuredSeries;
    for (std::size_t k = 0; k < measured.size(); ++k)
        measuredSeries.push_back({static_cast<double>(k), static_cast<double>(measured[k])});
    const ResponseDisplay shown = prediction ? responseDisplay(*prediction) : ResponseDisplay{};
    QColor faint = colour;
    faint.setAlpha(90);
    m_chart->curve(0).setColor(faint);
    m_chart->curve(3).setColor(colour);
    const std::array<std::pair<DataContainer *, const PlotSeries *>, 4> curves{{
        {&m_measuredData, &measuredSeries},
        {&m_setpointData, &shown.setpoint},
        {&m_controllerData, &shown.controller},
        {&m_outputData, &shown.output},
    }};
    SeriesExtent extent;
    for (int curve = 0; curve < 4; ++curve) {
        const auto &[data, series] = curves[static_cast<std::size_t>(curve)];
        PlotCurves::show(m_chart->curve(curve), *data, *series);
        extent.add(*series);
    }
    if (!extent.empty) {
        PlotCurves::setRange(m_chart->xAxis(), roundRange(0.0, extent.xMax));
        PlotCurves::setRange(m_chart->yAxis(), roundRange(extent.yMin, extent.yMax));
    }
    showLegend(prediction, colour, faint);
}

void ResponsePlot::showLegend(const LoopPrediction *prediction, const QColor &colour, const QColor &faint)
{
    const auto swatch = [](const QColor &c, const QString &text) {
        return QStringLiteral("<span style=\"color:%1\">━</span>&nbsp;%2").arg(c.name(), text.toHtmlEscaped());
    };
    const QStringList legend{swatch(colour, tr("výstup")), swatch(ControllerColour, tr("akční veličina")),
                             swatch(SetpointColour, tr("žádaná hodnota")), swatch(faint, tr("změřená přechodovka"))};
    QString text = legend.join(QStringLiteral(" &nbsp; "));
    if (prediction && prediction->loadStart < prediction->time.size())
        text += QStringLiteral("<br>")
              + tr("Skok žádané hodnoty v čase 0, porucha na vstupu soustavy (%1) od %2; čas ve vzorcích měření.")
                    .arg(QLocale().toString(prediction->load, 'f', 1),
                         TuningTexts::fieldValue(prediction->time[prediction->loadStart], std::nullopt))
                    .toHtmlEscaped();
    else if (!prediction)
        text += QStringLiteral("<br>") + tr("Bez předpovědi: řádek nemá nastavení nebo perioda regulátoru je 0.");
    m_legend->setText(text);
}

void ResponsePlot::retranslate()
{
    m_chart->setAccessibleName(tr("Předpovězená odezva"));
    m_chart->curve(0).setName(tr("Změřená přechodovka"));
    m_chart->curve(1).setName(tr("Žádaná hodnota"));
    m_chart->curve(2).setName(tr("Akční veličina"));
    m_chart->curve(3).setName(tr("Výstup"));
}
