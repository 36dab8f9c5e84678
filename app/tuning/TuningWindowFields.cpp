// The tuning window's fields: τc and its slider, the robust row's Ms target and the controller's
// period, what the evaluation takes from them and what they show while empty.
#include "tuning/TuningWindow.h"

#include "analysis/RobustDesign.h"
#include "appcore/TuningTexts.h"
#include "tuning/TimeField.h"

#include <QLabel>
#include <QLocale>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace {

// The longest controller period and closed-loop time the fields take, in samples: far beyond any
// loop of an 80-sample step, short of a simulation that would not end.
constexpr double MaxControllerPeriod = 1000.0;
constexpr double MaxClosedLoopTime = 1e5;

} // namespace

void TuningWindow::buildClosedLoopTime()
{
    m_tauLabel = new QLabel(this);
    m_tauField = new TimeField(this);
    m_tauField->setRange(0.0, MaxClosedLoopTime);
    m_tauField->setMaximumWidth(110);
    m_tauLabel->setBuddy(m_tauField);
    m_tauUnit = new QLabel(this);
    m_faster = new QLabel(this);
    m_smoother = new QLabel(this);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setRange(0, SliderMax);
    m_slider->setValue(DefaultPosition);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->setTickInterval(PositionsPerOctave);
    m_slider->setMinimumWidth(120);
    // The slider sets τc relative to each rule's own θ, so the field's absolute time gives way.
    connect(m_slider, &QSlider::valueChanged, this, [this] {
        m_tauField->setValue(std::nullopt);
        evaluate();
    });
    // A time typed holds for every rule; emptied, τc is θ again.
    connect(m_tauField, &TimeField::edited, this, [this] {
        if (m_tauField->state() == TimeField::State::Empty) {
            const QSignalBlocker blocker(m_slider);
            m_slider->setValue(DefaultPosition);
        }
        evaluate();
    });
}

void TuningWindow::buildMaxSensitivity()
{
    m_msLabel = new QLabel(this);
    m_msField = new TimeField(this);
    m_msField->setUnitless();
    m_msField->setRange(robust::MinMaxSensitivity, robust::MaxMaxSensitivity);
    m_msField->setMaximumWidth(60);
    m_msLabel->setBuddy(m_msField);
    connect(m_msField, &TimeField::edited, this, &TuningWindow::evaluate);
}

void TuningWindow::buildControllerPeriod()
{
    m_periodLabel = new QLabel(this);
    m_periodField = new TimeField(this);
    // 0 is a continuous controller; below the shortest period the prediction would not end.
    m_periodField->setRange(prediction::MinPeriod, MaxControllerPeriod, true);
    m_periodField->setMaximumWidth(90);
    m_periodLabel->setBuddy(m_periodField);
    m_periodUnit = new QLabel(this);
    connect(m_periodField, &TimeField::edited, this, &TuningWindow::evaluate);
}

double TuningWindow::controllerPeriod() const
{
    return m_periodField->value().value_or(1.0);
}

EvaluationOptions TuningWindow::options() const
{
    EvaluationOptions options;
    options.tuning.period = controllerPeriod();
    options.tuning.maxSensitivity = m_msField->value().value_or(robust::DefaultMaxSensitivity);
    options.tuning.closedLoopRatio = std::exp2(double(m_slider->value() - DefaultPosition) / PositionsPerOctave);
    // Refused, the rules that take it have no settings and say why.
    options.tuning.closedLoopTime = m_tauField->state() == TimeField::State::Invalid ? std::nan("")
                                                                                     : m_tauField->value();
    return options;
}

double TuningWindow::defaultClosedLoopTime() const
{
    for (const TuningEvaluation &row : evaluations())
        if (takesClosedLoopTime(row.tuning.rule))
            return row.tuning.deadTime;
    return 0.0;
}

void TuningWindow::showFieldsDefaults()
{
    const QString unit = m_periodMs ? QStringLiteral("ms") : tr("vz.");
    m_tauUnit->setText(unit);
    m_periodUnit->setText(unit);
    const double theta = defaultClosedLoopTime();
    //: Placeholder of the empty tau_c field: it then takes theta, whose value follows.
    const double ratio = options().tuning.closedLoopRatio;
    if (ratio != 1.0)
        //: Placeholder of the empty tau_c field with the slider off its middle: tau_c is this many times each
        //: rule's theta.
        m_tauField->setPlaceholderText(tr("%1 θ").arg(QLocale().toString(ratio, 'g', 3)));
    else
        m_tauField->setPlaceholderText(
            evaluations().empty() ? tr("θ") : tr("θ = %1").arg(TuningTexts::fieldValue(theta, m_periodMs)));
    m_periodField->setPlaceholderText(TuningTexts::fieldValue(1.0, m_periodMs));
    // A time typed: the slider where it lies relative to the first τc rule's θ, without evaluating again.
    const QSignalBlocker blocker(m_slider);
    const std::optional<double> tau = m_tauField->value();
    if (tau && theta > 0.0 && *tau > 0.0)
        m_slider->setValue(
            std::clamp(static_cast<int>(std::lround(DefaultPosition + PositionsPerOctave * std::log2(*tau / theta))), 0,
                       SliderMax));
    const double h = controllerPeriod();
    m_periodNote->setText(h > 0.0 ? tr("Bezpečnosti a předpovědi platí pro periodu regulátoru h = %1 %2")
                                        .arg(TuningTexts::fieldValue(h, m_periodMs), unit)
                                  : tr("Bezpečnosti platí pro spojitý regulátor (h = 0); předpověď není."));
}
