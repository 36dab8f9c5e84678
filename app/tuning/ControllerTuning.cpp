#include "tuning/ControllerTuning.h"

#include "analysis/InputSteps.h"
#include "chart/Chart.h"
#include "widgets/WindowCommand.h"
#include "widgets/WindowPlacement.h"

#include <QAction>
#include <QTimer>

ControllerTuning::ControllerTuning(QWidget *window, Chart *chart, IdentificationSource identification)
    : QObject(window)
    , m_mainWindow(window)
    , m_identification(std::move(identification))
{
    m_openWindow = windowCommand(this, window, chart, QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(m_openWindow, &QAction::triggered, this, &ControllerTuning::openWindow);
    retranslate();
}

void ControllerTuning::retranslate()
{
    m_openWindow->setText(tr("Ladění regulátoru…"));
}

void ControllerTuning::setMeasurement(const Measurement &measurement)
{
    m_measurement = measurement;
    // After the chart's load has been painted, and only while the window shows.
    if (m_window && m_window->isVisible() && !m_refreshQueued) {
        m_refreshQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_refreshQueued = false;
            refresh();
        });
    }
}

void ControllerTuning::setSamplePeriod(std::optional<double> periodMs)
{
    m_periodMs = periodMs;
    if (m_window)
        m_window->setPeriod(periodMs);
}

TuningWindow::Shown ControllerTuning::shown() const
{
    TuningWindow::Shown shown;
    if (!m_measurement)
        return shown;
    shown.measurement = m_measurement;
    shown.identification = m_identification();
    const InputSteps steps = inputSteps(*m_measurement);
    shown.inputStep = {steps.a, steps.b};
    return shown;
}

void ControllerTuning::refresh()
{
    if (m_window)
        m_window->display(shown(), m_periodMs);
}

void ControllerTuning::openWindow()
{
    const bool first = !m_window;
    if (first) {
        m_window = new TuningWindow(m_mainWindow);
        connect(m_window, &TuningWindow::referenceRequested, this, &ControllerTuning::referenceRequested);
    }
    m_window->display(shown(), m_periodMs);
    showBeside(*m_window, *m_mainWindow, first);
}
