#include "identification/PlantIdentification.h"

#include "analysis/InputSteps.h"
#include "appcore/SamplePeriod.h"
#include "appcore/Settings.h"
#include "chart/Chart.h"
#include "identification/CursorReadout.h"
#include "widgets/WindowCommand.h"
#include "widgets/WindowPlacement.h"

#include <QAction>
#include <QScreen>
#include <QTimer>

namespace {

} // namespace

PlantIdentification::PlantIdentification(QWidget *window, Chart *chart, SamplePeriodSetting *period)
    : QObject(window)
    , m_mainWindow(window)
    , m_chart(chart)
    , m_period(period)
    , m_models(*chart)
{
    m_showModel = windowCommand(this, window, chart, QKeySequence(Qt::CTRL | Qt::Key_M));
    m_showModel->setCheckable(true);
    m_showModel->setChecked(Settings().modelShown());
    connect(m_showModel, &QAction::toggled, this, [this](bool on) {
        Settings().setModelShown(on);
        refresh();
    });
    m_openWindow = windowCommand(this, window, chart, QKeySequence(Qt::CTRL | Qt::Key_I));
    connect(m_openWindow, &QAction::triggered, this, &PlantIdentification::openWindow);
    connect(m_period, &SamplePeriodSetting::changed, this, &PlantIdentification::periodChanged);

    chart->setCursorText([this](double x) { return cursorText(x); });
    retranslate();
}

void PlantIdentification::retranslate()
{
    m_showModel->setText(tr("Zobrazit model"));
    m_openWindow->setText(tr("Identifikace…"));
    m_models.retranslate();
}

void PlantIdentification::setMeasurement(const Measurement &measurement)
{
    m_measurement = measurement;
    m_hasMeasurement = true;
    m_result.reset();
    m_models.hide();
    m_chart->setCursorEnabled(true);
    // After the chart's load has been painted, not before it.
    if (wanted() && !m_refreshQueued) {
        m_refreshQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_refreshQueued = false;
            refresh();
        });
    }
}

bool PlantIdentification::wanted() const
{
    return m_showModel->isChecked() || (m_window && m_window->isVisible());
}

const MeasurementIdentification &PlantIdentification::identification()
{
    if (!m_result)
        m_result = identifyMeasurement(m_measurement);
    return *m_result;
}

void PlantIdentification::refresh()
{
    showModels();
    if (m_window)
        m_window->display(shown(), m_period->value());
    m_chart->update();
}

void PlantIdentification::showModels()
{
    if (!m_showModel->isChecked() || !m_hasMeasurement)
        m_models.hide();
    else
        m_models.show(identification(), static_cast<int>(m_measurement.drawn().size()));
}

IdentificationWindow::Shown PlantIdentification::shown()
{
    IdentificationWindow::Shown shown;
    if (!m_hasMeasurement)
        return shown;
    shown.identification = identification();
    const InputSteps steps = inputSteps(m_measurement);
    shown.inputStep = {steps.a.value_or(1.0), steps.b.value_or(1.0)};
    return shown;
}

void PlantIdentification::openWindow()
{
    const bool first = !m_window;
    if (first) {
        m_window = new IdentificationWindow(m_mainWindow);
        connect(m_window, &IdentificationWindow::periodEdited, m_period, &SamplePeriodSetting::setValue);
    }
    m_window->display(shown(), m_period->value());
    showBeside(*m_window, *m_mainWindow, first);
}

void PlantIdentification::periodChanged(std::optional<double> periodMs)
{
    if (m_window)
        m_window->setPeriod(periodMs);
    m_chart->update();
}

QString PlantIdentification::cursorText(double x) const
{
    if (!m_hasMeasurement)
        return {};
    CursorReadout readout{{m_chart->curve(0).name(), m_chart->curve(1).name()},
                          {modelCurve(0).name(), modelCurve(1).name()},
                          m_showModel->isChecked() && m_result ? &*m_result : nullptr,
                          m_period->value()};
    return readout.at(m_measurement, x);
}
