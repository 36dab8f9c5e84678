#include "identification/PlantIdentification.h"

#include "chart/Chart.h"
#include "display/CurveColours.h"
#include "appcore/IdentificationTexts.h"
#include "appcore/Settings.h"

#include <QAction>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace {

// Points of a drawn model per sample: smooth at the chart's sizes, and every sample among them.
constexpr int ModelPointsPerSample = 4;

QAction *createAction(const QKeySequence &shortcut, QWidget *window, Chart *chart, QObject *owner)
{
    auto *action = new QAction(owner);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
    chart->addAction(action);
    return action;
}

void fillModel(DataContainer &container, ChartCurve &curve, const ProcessModel &model, int samples)
{
    curve.resetBinding();
    container.clear();
    const int points = (samples - 1) * ModelPointsPerSample + 1;
    for (int i = 0; i < points; ++i) {
        const double t = static_cast<double>(i) / ModelPointsPerSample;
        container.append(DataRow{t, model.at(t)});
    }
    curve.setFirstLine(0);
    curve.setLastLine(points - 1);
    curve.setXColumn(1);
    curve.setYColumn(2);
}

} // namespace

PlantIdentification::PlantIdentification(QWidget *window, Chart *chart)
    : QObject(window)
    , m_mainWindow(window)
    , m_chart(chart)
{
    Settings settings;
    m_periodMs = settings.samplePeriod();

    const std::array<std::pair<DataContainer *, QColor>, 2> models{
        {{&m_modelA, CurveColours::MotorA}, {&m_modelB, CurveColours::MotorB}}};
    for (const auto &[container, colour] : models) {
        ChartCurve &curve = chart->addCurve();
        curve.setContainer(container);
        curve.setColor(colour);
        curve.setPenWidth(2);
        curve.setPenStyle(Qt::DashLine);
        curve.setCursorStops(false);
        // The axes stay those of the measurement, with or without the models.
        curve.setAutoScaled(false);
        curve.resetBinding();
    }
    m_curveA = chart->curveCount() - 2;
    m_curveB = chart->curveCount() - 1;

    m_showModel = createAction(QKeySequence(Qt::CTRL | Qt::Key_M), window, chart, this);
    m_showModel->setCheckable(true);
    m_showModel->setChecked(settings.modelShown());
    connect(m_showModel, &QAction::toggled, this, [this](bool on) {
        Settings().setModelShown(on);
        refresh();
    });
    m_openWindow = createAction(QKeySequence(Qt::CTRL | Qt::Key_I), window, chart, this);
    connect(m_openWindow, &QAction::triggered, this, &PlantIdentification::openWindow);

    chart->setCursorText([this](double x) { return cursorText(x); });
    retranslate();
}

ChartCurve &PlantIdentification::modelCurve(int motor) const
{
    return m_chart->curve(motor == 0 ? m_curveA : m_curveB);
}

void PlantIdentification::retranslate()
{
    m_showModel->setText(tr("Zobrazit model"));
    m_openWindow->setText(tr("Identifikace…"));
    modelCurve(0).setName(tr("Model A"));
    modelCurve(1).setName(tr("Model B"));
}

void PlantIdentification::setMeasurement(const Measurement &measurement)
{
    m_measurement = measurement;
    m_hasMeasurement = true;
    m_result.reset();
    modelCurve(0).resetBinding();
    modelCurve(1).resetBinding();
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
        m_window->display(shown(), m_periodMs);
    m_chart->update();
}

void PlantIdentification::showModels()
{
    if (!m_showModel->isChecked() || !m_hasMeasurement) {
        modelCurve(0).resetBinding();
        modelCurve(1).resetBinding();
        return;
    }
    const MeasurementIdentification &id = identification();
    const int samples = static_cast<int>(m_measurement.drawn().size());
    const std::array<const CurveIdentification *, 2> curves{&id.a, &id.b};
    for (int motor = 0; motor < 2; ++motor) {
        const CurveIdentification &curve = *curves[static_cast<std::size_t>(motor)];
        if (curve.model && samples > 1)
            fillModel(motor == 0 ? m_modelA : m_modelB, modelCurve(motor), *curve.model, samples);
        else
            modelCurve(motor).resetBinding();
    }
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
        connect(m_window, &IdentificationWindow::periodEdited, this, &PlantIdentification::setSamplePeriod);
    }
    m_window->display(shown(), m_periodMs);
    if (first) {
        m_window->adjustSize();
        // Beside the main window on its right where the screen has room, else on its left, else
        // on the side with more room, as far from the main window as the screen allows.
        const QRect main = m_mainWindow->frameGeometry();
        const int width = m_window->frameGeometry().width();
        QPoint at(main.right() + 1, main.top());
        if (const QScreen *screen = m_mainWindow->screen()) {
            const QRect available = screen->availableGeometry();
            const int roomRight = available.right() - main.right();
            const int roomLeft = main.left() - available.left();
            if (roomRight < width)
                at.setX(roomLeft >= width || roomLeft > roomRight
                            ? std::max(available.left(), main.left() - width)
                            : std::max(available.left(), available.right() + 1 - width));
        }
        m_window->move(at);
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void PlantIdentification::setSamplePeriod(std::optional<double> periodMs)
{
    if (periodMs == m_periodMs)
        return;
    m_periodMs = periodMs;
    Settings().setSamplePeriod(periodMs);
    if (m_window)
        m_window->setPeriod(periodMs);
    m_chart->update();
    emit samplePeriodChanged(periodMs);
}

QString PlantIdentification::cursorText(double x) const
{
    if (!m_hasMeasurement)
        return {};
    const Measurement::Curves drawn = m_measurement.drawn();
    const long k = std::lround(x);
    if (k < 0 || static_cast<std::size_t>(k) >= drawn.size())
        return {};
    const auto i = static_cast<std::size_t>(k);
    QStringList lines{IdentificationTexts::cursorTitle(static_cast<int>(k), m_periodMs)};
    lines << QStringLiteral("%1: %2").arg(m_chart->curve(0).name()).arg(drawn.a[i]);
    lines << QStringLiteral("%1: %2").arg(m_chart->curve(1).name()).arg(drawn.b[i]);
    if (m_showModel->isChecked() && m_result) {
        const std::array<const CurveIdentification *, 2> curves{&m_result->a, &m_result->b};
        for (int motor = 0; motor < 2; ++motor) {
            if (const auto &model = curves[static_cast<std::size_t>(motor)]->model)
                lines << QStringLiteral("%1: %2").arg(modelCurve(motor).name(),
                                                      IdentificationTexts::level(model->at(x)));
        }
    }
    return lines.join(QLatin1Char('\n'));
}
