#include "tuning/BodePlot.h"

#include "appcore/TuningTexts.h"
#include "chart/Chart.h"
#include "tuning/PlotCurves.h"

#include <QLabel>
#include <QVBoxLayout>

#include <array>

namespace {

const QColor GuideColour{0x90, 0x90, 0x90};
const QColor MarginColour{0xd0, 0x60, 0x00};

} // namespace

BodePlot::BodePlot(QWidget *parent)
    : QWidget(parent)
{
    using namespace PlotCurves;
    m_title = new QLabel(this);
    m_marginsText = new QLabel(this);
    m_marginsText->setWordWrap(true);
    m_marginsText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_magnitude = createChart(this);
    m_phase = createChart(this);
    for (Chart *bode : {m_magnitude, m_phase}) {
        bode->xAxis().setScale(ChartAxis::Scale::Logarithmic);
        bode->xAxis().setRange(0.01, 10.0);
        bode->setMinimumSize(360, 120);
    }
    addCurve(m_magnitude, &m_magnitudeData, Qt::black, 2);
    addMarker(m_magnitude, &m_unityData, GuideColour, 1, Qt::DashLine);
    addMarker(m_magnitude, &m_crossoverMagnitude, GuideColour, 1, Qt::DotLine);
    addMarker(m_magnitude, &m_gainMarginData, MarginColour, 3);
    addCurve(m_phase, &m_phaseData, Qt::black, 2);
    addMarker(m_phase, &m_minus180Data, GuideColour, 1, Qt::DashLine);
    addMarker(m_phase, &m_crossoverPhase, GuideColour, 1, Qt::DotLine);
    addMarker(m_phase, &m_phaseMarginData, MarginColour, 3);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_title);
    layout->addWidget(m_magnitude, 1);
    layout->addWidget(m_phase, 1);
    layout->addWidget(m_marginsText);
}

void BodePlot::show(const std::optional<BodeDisplay> &bode, const std::optional<LoopMargins> &margins,
                    std::optional<double> periodMs)
{
    m_marginsText->setText(TuningTexts::margins(margins, periodMs));
    const BodeDisplay none;
    const BodeDisplay &shown = bode ? *bode : none;
    const std::array<std::pair<DataContainer *, const std::vector<PlotPoint> *>, 4> magnitude{{
        {&m_magnitudeData, &shown.magnitude},
        {&m_unityData, &shown.unity},
        {&m_crossoverMagnitude, &shown.crossoverMagnitude},
        {&m_gainMarginData, &shown.gainMargin},
    }};
    const std::array<std::pair<DataContainer *, const std::vector<PlotPoint> *>, 4> phase{{
        {&m_phaseData, &shown.phase},
        {&m_minus180Data, &shown.minus180},
        {&m_crossoverPhase, &shown.crossoverPhase},
        {&m_phaseMarginData, &shown.phaseMargin},
    }};
    if (bode) {
        for (Chart *chart : {m_magnitude, m_phase})
            chart->xAxis().setRange(bode->fromFrequency, bode->toFrequency);
        PlotCurves::setRange(m_magnitude->yAxis(), bode->magnitudeRange);
        PlotCurves::setRange(m_phase->yAxis(), bode->phaseRange);
    }
    for (int curve = 0; curve < 4; ++curve) {
        const auto i = static_cast<std::size_t>(curve);
        PlotCurves::show(m_magnitude->curve(curve), *magnitude[i].first, *magnitude[i].second);
        PlotCurves::show(m_phase->curve(curve), *phase[i].first, *phase[i].second);
    }
}

void BodePlot::retranslate()
{
    m_title->setText(tr("Bodeho diagram otevřené smyčky L(jω): amplituda v dB a fáze ve stupních"));
    m_magnitude->setAccessibleName(tr("Bodeho diagram, amplituda"));
    m_phase->setAccessibleName(tr("Bodeho diagram, fáze"));
    m_magnitude->curve(0).setName(tr("|L| v dB"));
    m_magnitude->curve(1).setName(tr("0 dB"));
    m_magnitude->curve(2).setName(tr("Frekvence řezu"));
    m_magnitude->curve(3).setName(tr("Amplitudová bezpečnost"));
    m_phase->curve(0).setName(tr("Fáze L ve stupních"));
    m_phase->curve(1).setName(tr("−180°"));
    m_phase->curve(2).setName(tr("Frekvence řezu"));
    m_phase->curve(3).setName(tr("Fázová bezpečnost"));
}
