#include "tuning/TuningWindow.h"

#include "appcore/TuningTexts.h"
#include "chart/Chart.h"
#include "display/CurveColours.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr int Rows = static_cast<int>(TuningRuleCount);
constexpr int Columns = TuningTexts::ColumnCount;
// Points of the Bode plot: smooth over its five or six decades.
constexpr std::size_t BodePoints = 400;
// Beyond any dB or degree the plot shows: the markers' vertical lines run off both ends.
constexpr double Far = 1e4;
constexpr double MinPhase = -540.0;

const QColor ControllerColour{0x1f, 0x4e, 0xb4};
const QColor SetpointColour{0x70, 0x70, 0x70};
const QColor GuideColour{0x90, 0x90, 0x90};
const QColor MarginColour{0xd0, 0x60, 0x00};

QString motorLetter(int motor)
{
    return motor == 0 ? QStringLiteral("A") : QStringLiteral("B");
}

// The motor's colour as text and lines on white: lime is too light there.
QColor motorColour(int motor)
{
    return motor == 0 ? CurveColours::MotorA : CurveColours::MotorB.darker(160);
}

ChartCurve &addCurve(Chart *chart, const DataContainer *data, const QColor &colour, int width,
                     Qt::PenStyle style = Qt::SolidLine)
{
    ChartCurve &curve = chart->addCurve();
    curve.setContainer(data);
    curve.setColor(colour);
    curve.setPenWidth(width);
    curve.setPenStyle(style);
    curve.setCursorStops(false);
    curve.resetBinding();
    return curve;
}

void bind(ChartCurve &curve, const DataContainer &data)
{
    if (data.rowCount() == 0) {
        curve.resetBinding();
        return;
    }
    curve.setFirstLine(0);
    curve.setLastLine(data.rowCount() - 1);
    curve.setXColumn(1);
    curve.setYColumn(2);
}

void fill(DataContainer &data, std::initializer_list<std::pair<double, double>> points)
{
    data.clear();
    for (const auto &[x, y] : points)
        data.append(DataRow{x, y});
}

// A guide or marker: drawn, but left out of the axes' scaling.
ChartCurve &addMarker(Chart *chart, const DataContainer *data, const QColor &colour, int width,
                      Qt::PenStyle style = Qt::SolidLine)
{
    ChartCurve &curve = addCurve(chart, data, colour, width, style);
    curve.setAutoScaled(false);
    return curve;
}

Chart *createChart(QWidget *parent)
{
    auto *chart = new Chart(parent);
    chart->setBorderStyle(Chart::BorderStyle::Single);
    chart->xAxis().setShowGrid(true);
    chart->yAxis().setShowGrid(true);
    chart->setMinimumSize(360, 170);
    return chart;
}

// A linear axis over [low, high] widened to whole steps, so that every label is a round number:
// steps of `unit` doubled until at most `ticks` fit, or without a unit 1, 2 or 5 times a power
// of ten.
void setRoundRange(ChartAxis &axis, double low, double high, int ticks = 6, double unit = 0.0)
{
    if (!std::isfinite(low) || !std::isfinite(high)) {
        low = 0.0;
        high = 1.0;
    }
    if (high - low < 1e-9 * std::max(1.0, std::abs(high))) {
        low -= 1.0;
        high += 1.0;
    }
    double step = unit;
    if (step > 0.0) {
        while ((high - low) / step > ticks)
            step *= 2.0;
    } else {
        const double raw = (high - low) / ticks;
        const double power = std::pow(10.0, std::floor(std::log10(raw)));
        step = power * (raw <= power ? 1.0 : raw <= 2.0 * power ? 2.0 : raw <= 5.0 * power ? 5.0 : 10.0);
    }
    const double from = std::floor(low / step) * step;
    const double to = std::ceil(high / step) * step;
    axis.setRange(from, to);
    axis.setMajorTicks(std::max(1, static_cast<int>(std::lround((to - from) / step))));
}

// The least and greatest x and y of the rows.
struct Extent {
    double xMin = std::numeric_limits<double>::infinity();
    double xMax = -std::numeric_limits<double>::infinity();
    double yMin = std::numeric_limits<double>::infinity();
    double yMax = -std::numeric_limits<double>::infinity();

    void add(const DataContainer &data)
    {
        for (int i = 0; i < data.rowCount(); ++i) {
            xMin = std::min(xMin, data.row(i).value(1));
            xMax = std::max(xMax, data.row(i).value(1));
            yMin = std::min(yMin, data.row(i).value(2));
            yMax = std::max(yMax, data.row(i).value(2));
        }
    }
};

// The decade at or below (above) a positive value.
double decadeBelow(double value)
{
    return std::pow(10.0, std::floor(std::log10(value)));
}
double decadeAbove(double value)
{
    return std::pow(10.0, std::ceil(std::log10(value)));
}

} // namespace

TuningWindow::TuningWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    auto *layout = new QVBoxLayout(this);
    buildControls();
    auto *controls = new QHBoxLayout;
    controls->addWidget(m_motorLabel);
    controls->addWidget(m_motorBox);
    controls->addSpacing(12);
    controls->addWidget(m_controllerLabel);
    controls->addWidget(m_controllerBox);
    controls->addSpacing(12);
    controls->addWidget(m_tauLabel);
    controls->addWidget(m_tauField);
    controls->addWidget(m_tauUnit);
    controls->addSpacing(12);
    controls->addWidget(m_faster);
    controls->addWidget(m_slider, 1);
    controls->addWidget(m_smoother);
    controls->addSpacing(12);
    controls->addWidget(m_periodLabel);
    controls->addWidget(m_periodField);
    controls->addWidget(m_periodUnit);
    layout->addLayout(controls);
    layout->addWidget(m_table);
    auto *referenceRow = new QHBoxLayout;
    referenceRow->addWidget(m_referenceButton);
    referenceRow->addStretch(1);
    layout->addLayout(referenceRow);

    buildCharts();
    auto *charts = new QGridLayout;
    charts->addWidget(m_responseTitle, 0, 0);
    charts->addWidget(m_response, 1, 0, 2, 1);
    charts->addWidget(m_responseLegend, 3, 0);
    charts->addWidget(m_bodeTitle, 0, 1);
    charts->addWidget(m_magnitude, 1, 1);
    charts->addWidget(m_phase, 2, 1);
    charts->addWidget(m_marginsText, 3, 1);
    charts->setColumnStretch(0, 1);
    charts->setColumnStretch(1, 1);
    layout->addLayout(charts, 2);

    auto *copyAction = new QAction(this);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setShortcutContext(Qt::WindowShortcut);
    connect(copyAction, &QAction::triggered, this, &TuningWindow::copy);
    addAction(copyAction);

    retranslate();
    evaluate();
}

void TuningWindow::buildControls()
{
    m_motorLabel = new QLabel(this);
    m_motorBox = new QComboBox(this);
    m_motorBox->addItems({QString(), QString()});
    m_motorLabel->setBuddy(m_motorBox);
    connect(m_motorBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_motor = std::clamp(index, 0, Motors - 1);
        evaluate();
    });

    m_controllerLabel = new QLabel(this);
    m_controllerBox = new QComboBox(this);
    m_controllerBox->addItems({QString(), QString()});
    m_controllerLabel->setBuddy(m_controllerBox);
    connect(m_controllerBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_controller = index == 1 ? ControllerType::PID : ControllerType::PI;
        evaluate();
    });

    m_tauLabel = new QLabel(this);
    m_tauField = new QLineEdit(this);
    m_tauField->setMaximumWidth(110);
    m_tauLabel->setBuddy(m_tauField);
    m_tauUnit = new QLabel(this);
    connect(m_tauField, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (text.trimmed().isEmpty()) {
            m_tau.reset();
        } else if (const std::optional<double> value = TuningTexts::parseFieldValue(text)) {
            m_tau = m_periodMs ? *value / *m_periodMs : *value;
        } else {
            // The rules say why there are no settings.
            m_tau = std::nan("");
        }
        evaluate();
    });
    m_faster = new QLabel(this);
    m_smoother = new QLabel(this);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setRange(0, SliderMax);
    m_slider->setValue(DefaultPosition);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->setTickInterval(PositionsPerOctave);
    m_slider->setMinimumWidth(120);
    connect(m_slider, &QSlider::valueChanged, this, [this](int position) {
        const double theta = defaultClosedLoopTime();
        if (position == DefaultPosition || !(theta > 0.0))
            m_tau.reset();
        else
            m_tau = theta * std::exp2(double(position - DefaultPosition) / PositionsPerOctave);
        m_tauField->setText(m_tau ? TuningTexts::fieldValue(*m_tau, m_periodMs) : QString());
        evaluate();
    });

    m_periodLabel = new QLabel(this);
    m_periodField = new QLineEdit(this);
    m_periodField->setMaximumWidth(90);
    m_periodLabel->setBuddy(m_periodField);
    m_periodUnit = new QLabel(this);
    connect(m_periodField, &QLineEdit::textEdited, this, [this](const QString &text) {
        const std::optional<double> value = TuningTexts::parseFieldValue(text);
        // Empty or not a period: one sample, as the placeholder says.
        m_hField = value ? std::optional(m_periodMs ? *value / *m_periodMs : *value) : std::nullopt;
        evaluate();
    });

    m_table = new QTableWidget(Rows, Columns, this);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(TuningTexts::Notes, QHeaderView::Stretch);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    for (int row = 0; row < Rows; ++row) {
        m_table->setVerticalHeaderItem(row, new QTableWidgetItem);
        for (int column = 0; column < Columns; ++column) {
            auto *item = new QTableWidgetItem;
            item->setTextAlignment(column == TuningTexts::Notes ? Qt::AlignLeft | Qt::AlignVCenter
                                                                : Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(row, column, item);
        }
    }
    for (int column = 0; column < Columns; ++column)
        m_table->setHorizontalHeaderItem(column, new QTableWidgetItem);
    // One line a rule, the notes whole in their tooltip, and every row in sight.
    m_table->setWordWrap(false);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setCurrentCell(0, 0);
    connect(m_table, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (row != previous)
            showSelected();
    });

    m_referenceButton = new QPushButton(this);
    connect(m_referenceButton, &QPushButton::clicked, this, [this] {
        if (const std::optional<Measurement> predicted = predictedMeasurement())
            emit referenceRequested(*predicted);
    });
}

void TuningWindow::buildCharts()
{
    m_responseTitle = new QLabel(this);
    m_responseLegend = new QLabel(this);
    m_responseLegend->setWordWrap(true);
    m_bodeTitle = new QLabel(this);
    m_marginsText = new QLabel(this);
    m_marginsText->setWordWrap(true);
    m_marginsText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    m_response = createChart(this);
    // The measured step only for scale: faint, behind, and under the prediction.
    addCurve(m_response, &m_measuredData, Qt::gray, 1).setBehind(true);
    addCurve(m_response, &m_setpointData, SetpointColour, 1, Qt::DashLine);
    addCurve(m_response, &m_controllerData, ControllerColour, 1);
    addCurve(m_response, &m_outputData, Qt::red, 2);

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
}

void TuningWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        evaluate();
    }
    QWidget::changeEvent(event);
}

void TuningWindow::retranslate()
{
    setWindowTitle(tr("Ladění regulátoru"));
    m_motorLabel->setText(tr("Motor:"));
    m_motorBox->setItemText(0, tr("Motor A"));
    m_motorBox->setItemText(1, tr("Motor B"));
    m_controllerLabel->setText(tr("Regulátor:"));
    m_controllerBox->setItemText(0, TuningTexts::controllerName(ControllerType::PI));
    m_controllerBox->setItemText(1, TuningTexts::controllerName(ControllerType::PID));
    //: The desired closed-loop time constant (SIMC's tau_c, lambda of the lambda and IMC rules).
    m_tauLabel->setText(tr("τc (λ):"));
    m_tauField->setToolTip(tr("Žádaná časová konstanta uzavřené smyčky pro SIMC, Lambda a IMC; prázdné pole: θ, "
                              "dopravní zpoždění modelu s polovinou periody regulátoru."));
    //: Left end of the slider: a faster, tighter loop.
    m_faster->setText(tr("rychlejší"));
    //: Right end of the slider: a smoother, more robust loop.
    m_smoother->setText(tr("hladší"));
    m_slider->setAccessibleName(tr("τc od rychlejší po hladší"));
    m_slider->setToolTip(tr("τc od θ/4 po 8 θ; uprostřed značky θ."));
    m_periodLabel->setText(tr("Perioda regulátoru h:"));
    m_periodField->setToolTip(tr("Jak často regulátor počítá akční veličinu; prázdné pole: jeden vzorek měření."));
    m_referenceButton->setText(tr("Nastavit předpověď jako referenci"));
    m_referenceButton->setToolTip(tr("Předpovězená odezva vybraného řádku bude referencí hlavního grafu: další "
                                     "měření se s ní porovná."));
    for (int row = 0; row < Rows; ++row)
        m_table->verticalHeaderItem(row)->setText(TuningTexts::ruleName(AllTuningRules[static_cast<std::size_t>(row)]));
    for (int column = 0; column < Columns; ++column)
        m_table->horizontalHeaderItem(column)->setText(TuningTexts::header(static_cast<TuningTexts::Column>(column)));

    m_bodeTitle->setText(tr("Bodeho diagram otevřené smyčky L(jω): amplituda v dB a fáze ve stupních"));
    m_response->setAccessibleName(tr("Předpovězená odezva"));
    m_magnitude->setAccessibleName(tr("Bodeho diagram, amplituda"));
    m_phase->setAccessibleName(tr("Bodeho diagram, fáze"));
    m_response->curve(0).setName(tr("Změřená přechodovka"));
    m_response->curve(1).setName(tr("Žádaná hodnota"));
    m_response->curve(2).setName(tr("Akční veličina"));
    m_response->curve(3).setName(tr("Výstup"));
    m_magnitude->curve(0).setName(tr("|L| v dB"));
    m_magnitude->curve(1).setName(tr("0 dB"));
    m_magnitude->curve(2).setName(tr("Frekvence řezu"));
    m_magnitude->curve(3).setName(tr("Amplitudová bezpečnost"));
    m_phase->curve(0).setName(tr("Fáze L ve stupních"));
    m_phase->curve(1).setName(tr("−180°"));
    m_phase->curve(2).setName(tr("Frekvence řezu"));
    m_phase->curve(3).setName(tr("Fázová bezpečnost"));
    ChartWording wording;
    wording.noData = tr("Žádná data.");
    wording.unnamedCurve = tr("Křivka %1");
    //: One curve for a screen reader: %1 its name, %2 its colour, %3 how many points, x and y from-to.
    wording.curve = tr("%1 (%2): počet bodů %3, x od %4 do %5, y od %6 do %7.");
    for (Chart *chart : {m_response, m_magnitude, m_phase})
        chart->setWording(wording);
}

void TuningWindow::display(const Shown &shown, std::optional<double> periodMs)
{
    m_shown = shown;
    m_periodMs = periodMs;
    evaluate();
}

void TuningWindow::setPeriod(std::optional<double> periodMs)
{
    if (periodMs == m_periodMs)
        return;
    m_periodMs = periodMs;
    // The fields keep their times, now in the new units.
    if (m_tau && std::isfinite(*m_tau))
        m_tauField->setText(TuningTexts::fieldValue(*m_tau, m_periodMs));
    if (m_hField)
        m_periodField->setText(TuningTexts::fieldValue(*m_hField, m_periodMs));
    evaluate();
}

const CurveIdentification *TuningWindow::motorIdentification() const
{
    if (!m_shown.identification)
        return nullptr;
    return m_motor == 0 ? &m_shown.identification->a : &m_shown.identification->b;
}

double TuningWindow::controllerPeriod() const
{
    return m_hField.value_or(1.0);
}

EvaluationOptions TuningWindow::options() const
{
    EvaluationOptions options;
    options.tuning.period = controllerPeriod();
    options.tuning.closedLoopTime = m_tau;
    return options;
}

double TuningWindow::defaultClosedLoopTime() const
{
    return m_rows.empty() ? 0.0 : m_rows.front().tuning.deadTime;
}

int TuningWindow::selectedRow() const
{
    return std::clamp(m_table->currentRow(), 0, Rows - 1);
}

void TuningWindow::evaluate()
{
    m_rows.clear();
    if (const CurveIdentification *id = motorIdentification()) {
        const std::array<ControllerType, 1> controllers{m_controller};
        const std::optional<double> step = m_shown.inputStep[static_cast<std::size_t>(m_motor)];
        EvaluationOptions evaluation = options();
        if (m_shown.measurement)
            setMeasured(evaluation, *m_shown.measurement, m_motor == 0 ? Motor::A : Motor::B, step);
        m_rows = evaluateTunings(*id, step, AllTuningRules, controllers, evaluation);
    }
    showFieldsDefaults();
    fillTable();
    showSelected();
}

void TuningWindow::showFieldsDefaults()
{
    const QString unit = m_periodMs ? QStringLiteral("ms") : tr("vz.");
    m_tauUnit->setText(unit);
    m_periodUnit->setText(unit);
    const double theta = defaultClosedLoopTime();
    //: Placeholder of the empty tau_c field: it then takes theta, whose value follows.
    m_tauField->setPlaceholderText(m_rows.empty() ? tr("θ")
                                                  : tr("θ = %1").arg(TuningTexts::fieldValue(theta, m_periodMs)));
    m_periodField->setPlaceholderText(TuningTexts::fieldValue(1.0, m_periodMs));
    // The slider where τc lies relative to θ, without evaluating again.
    const QSignalBlocker blocker(m_slider);
    if (!m_tau || !(theta > 0.0) || !(*m_tau > 0.0))
        m_slider->setValue(DefaultPosition);
    else
        m_slider->setValue(
            static_cast<int>(std::lround(DefaultPosition + PositionsPerOctave * std::log2(*m_tau / theta))));
}

void TuningWindow::fillTable()
{
    const QString motor = motorLetter(m_motor);
    const QString controller = TuningTexts::controllerName(m_controller);
    //: The table's name for screen readers: %1 the motor's letter, %2 PI or PID.
    m_table->setAccessibleName(tr("Ladění regulátoru %2, motor %1").arg(motor, controller));
    for (int row = 0; row < Rows; ++row) {
        const TuningRule rule = AllTuningRules[static_cast<std::size_t>(row)];
        TuningEvaluation empty;
        empty.tuning.rule = rule;
        empty.tuning.controller = m_controller;
        const TuningEvaluation &evaluation = m_rows.empty() ? empty : m_rows[static_cast<std::size_t>(row)];
        for (int column = 0; column < Columns; ++column) {
            const auto c = static_cast<TuningTexts::Column>(column);
            const QString text = TuningTexts::cell(evaluation, c, m_periodMs);
            QTableWidgetItem *item = m_table->item(row, column);
            item->setText(text);
            item->setToolTip(c == TuningTexts::Notes && !text.isEmpty() ? text
                                                                        : TuningTexts::definition(c, m_periodMs));
            //: A cell for screen readers: %1 the rule, %2 the column, %3 the motor, %4 PI or PID, %5 the value.
            item->setData(Qt::AccessibleTextRole, tr("%1, %2, motor %3, %4: %5")
                                                      .arg(TuningTexts::ruleName(rule), TuningTexts::header(c), motor,
                                                           controller, text.isEmpty() ? tr("bez poznámky") : text));
        }
    }
    m_table->resizeRowsToContents();
    m_table->setFixedHeight(m_table->horizontalHeader()->sizeHint().height() + m_table->verticalHeader()->length()
                            + 2 * m_table->frameWidth());
}

void TuningWindow::showSelected()
{
    const TuningEvaluation *row = m_rows.empty() ? nullptr : &m_rows[static_cast<std::size_t>(selectedRow())];
    showResponse(row);
    showBode(row);
    m_referenceButton->setEnabled(predictedMeasurement().has_value());
}

void TuningWindow::showResponse(const TuningEvaluation *row)
{
    const QColor colour = motorColour(m_motor);
    m_measuredData.clear();
    if (m_shown.measurement) {
        const Measurement::Curves drawn = m_shown.measurement->drawn();
        const std::span<const std::int32_t> samples = m_motor == 0 ? drawn.a : drawn.b;
        for (std::size_t k = 0; k < samples.size(); ++k)
            m_measuredData.append(DataRow{static_cast<double>(k), static_cast<double>(samples[k])});
    }
    m_setpointData.clear();
    m_outputData.clear();
    m_controllerData.clear();
    const LoopPrediction *prediction = row && row->prediction ? &*row->prediction : nullptr;
    if (prediction && !prediction->time.empty()) {
        const double end = prediction->time.back() + prediction->period;
        fill(m_setpointData, {{0.0, prediction->setpoint}, {end, prediction->setpoint}});
        for (std::size_t k = 0; k < prediction->time.size(); ++k) {
            m_outputData.append(DataRow{prediction->time[k], prediction->output[k]});
            // Held for the whole period, as the firmware holds it.
            const double next = k + 1 < prediction->time.size() ? prediction->time[k + 1] : end;
            m_controllerData.append(DataRow{prediction->time[k], prediction->controllerOutput[k]});
            m_controllerData.append(DataRow{next, prediction->controllerOutput[k]});
        }
    }
    QColor faint = colour;
    faint.setAlpha(90);
    m_response->curve(0).setColor(faint);
    m_response->curve(3).setColor(colour);
    const std::array<const DataContainer *, 4> data{&m_measuredData, &m_setpointData, &m_controllerData, &m_outputData};
    Extent extent;
    for (int curve = 0; curve < 4; ++curve) {
        bind(m_response->curve(curve), *data[static_cast<std::size_t>(curve)]);
        extent.add(*data[static_cast<std::size_t>(curve)]);
    }
    if (extent.xMax >= extent.xMin) {
        setRoundRange(m_response->xAxis(), 0.0, extent.xMax);
        setRoundRange(m_response->yAxis(), extent.yMin, extent.yMax);
    }

    const auto swatch = [](const QColor &c, const QString &text) {
        return QStringLiteral("<span style=\"color:%1\">━</span>&nbsp;%2").arg(c.name(), text.toHtmlEscaped());
    };
    QStringList legend{swatch(colour, tr("výstup")), swatch(ControllerColour, tr("akční veličina")),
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
    m_responseLegend->setText(text);
    m_responseTitle->setText(row ? tr("Předpověď: %1, %2, motor %3")
                                       .arg(TuningTexts::ruleName(row->tuning.rule),
                                            TuningTexts::controllerName(row->tuning.controller), motorLetter(m_motor))
                                 : tr("Předpověď"));
}

void TuningWindow::showBode(const TuningEvaluation *row)
{
    for (DataContainer *data : {&m_magnitudeData, &m_phaseData, &m_unityData, &m_minus180Data, &m_crossoverMagnitude,
                                &m_crossoverPhase, &m_gainMarginData, &m_phaseMarginData})
        data->clear();
    const CurveIdentification *id = motorIdentification();
    const bool drawn = row && row->margins && row->tuning.gains && id && id->model;
    m_marginsText->setText(TuningTexts::margins(row ? row->margins : std::nullopt, m_periodMs));
    if (drawn) {
        // The plant as evaluateTunings judged it: the chosen model per unit of input.
        ProcessModel plant = *id->model;
        const std::optional<double> step = m_shown.inputStep[static_cast<std::size_t>(m_motor)];
        if (step && *step != 0.0)
            plant.gain /= *step;
        const double h = controllerPeriod();
        const LoopMargins &margins = *row->margins;
        const FrequencyResponse loop = pidLoop(plant, *row->tuning.gains, h);
        // Frequencies shown in rad/s with the period; the axis from whole decades around the
        // crossings, two below and a little above.
        const double scale = m_periodMs ? 1000.0 / *m_periodMs : 1.0;
        FrequencyRange range = pidLoopRange(plant, *row->tuning.gains, h);
        std::vector<double> crossings;
        for (const std::optional<double> &w : {margins.crossover, margins.phaseCrossover})
            if (w && *w > 0.0)
                crossings.push_back(*w);
        if (!crossings.empty()) {
            const auto [low, high] = std::minmax_element(crossings.begin(), crossings.end());
            range = {*low / 100.0, *high * 3.0};
        }
        const double from = decadeBelow(range.min * scale);
        const double to = decadeAbove(range.max * scale);
        for (const BodePoint &point : bodeData(loop, {from / scale, to / scale}, BodePoints)) {
            m_magnitudeData.append(DataRow{point.frequency * scale, 20.0 * std::log10(point.magnitude)});
            m_phaseData.append(DataRow{point.frequency * scale, point.phase * 180.0 / std::numbers::pi});
        }
        fill(m_unityData, {{from, 0.0}, {to, 0.0}});
        fill(m_minus180Data, {{from, -180.0}, {to, -180.0}});
        if (margins.crossover) {
            const double x = *margins.crossover * scale;
            fill(m_crossoverMagnitude, {{x, -Far}, {x, Far}});
            fill(m_crossoverPhase, {{x, -Far}, {x, Far}});
            if (margins.phaseMargin)
                fill(m_phaseMarginData, {{x, -180.0}, {x, -180.0 + *margins.phaseMargin * 180.0 / std::numbers::pi}});
        }
        if (margins.gainMargin && margins.phaseCrossover)
            fill(m_gainMarginData, {{*margins.phaseCrossover * scale, -20.0 * std::log10(*margins.gainMargin)},
                                    {*margins.phaseCrossover * scale, 0.0}});
        for (Chart *chart : {m_magnitude, m_phase})
            chart->xAxis().setRange(from, to);
        Extent magnitudeExtent;
        magnitudeExtent.add(m_magnitudeData);
        magnitudeExtent.add(m_unityData);
        setRoundRange(m_magnitude->yAxis(), magnitudeExtent.yMin, magnitudeExtent.yMax, 5, 20.0);
        Extent phaseExtent;
        phaseExtent.add(m_phaseData);
        phaseExtent.add(m_minus180Data);
        // The dead time turns the phase without end; below a turn and a half it says nothing more.
        setRoundRange(m_phase->yAxis(), std::max(phaseExtent.yMin, MinPhase), phaseExtent.yMax, 5, 90.0);
    }
    const std::array<const DataContainer *, 4> magnitude{&m_magnitudeData, &m_unityData, &m_crossoverMagnitude,
                                                         &m_gainMarginData};
    const std::array<const DataContainer *, 4> phase{&m_phaseData, &m_minus180Data, &m_crossoverPhase,
                                                     &m_phaseMarginData};
    for (int curve = 0; curve < 4; ++curve) {
        bind(m_magnitude->curve(curve), *magnitude[static_cast<std::size_t>(curve)]);
        bind(m_phase->curve(curve), *phase[static_cast<std::size_t>(curve)]);
    }
}

std::optional<Measurement> TuningWindow::predictedMeasurement() const
{
    if (m_rows.empty() || !m_shown.measurement)
        return std::nullopt;
    const TuningEvaluation &row = m_rows[static_cast<std::size_t>(selectedRow())];
    if (!row.prediction || row.prediction->output.empty())
        return std::nullopt;
    const LoopPrediction &p = *row.prediction;
    // The set-point phase only: past it the loop had settled, and stays so without the load.
    const std::size_t last = std::clamp<std::size_t>(p.loadStart, 1, p.output.size()) - 1;
    const auto at = [&](double t) {
        const double position = t / p.period;
        if (position >= static_cast<double>(last))
            return p.output[last];
        const auto k = static_cast<std::size_t>(position);
        const double f = position - static_cast<double>(k);
        return p.output[k] + f * (p.output[k + 1] - p.output[k]);
    };
    const Measurement::Curves pairs = m_shown.measurement->pairs();
    SampleStore store;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const auto predicted = static_cast<std::int32_t>(std::clamp(std::lround(at(static_cast<double>(k))), 0L, 255L));
        store.SamplesA[k] = m_motor == 0 ? predicted : pairs.a[k];
        store.SamplesB[k] = m_motor == 1 ? predicted : pairs.b[k];
    }
    store.SampleCount = static_cast<std::int32_t>(pairs.size());
    const QString source = tr("předpověď: %1, %2, motor %3")
                               .arg(TuningTexts::ruleName(row.tuning.rule),
                                    TuningTexts::controllerName(row.tuning.controller), motorLetter(m_motor));
    return Measurement(store, m_shown.measurement->trigger(), source.toStdString());
}

QString TuningWindow::tableText() const
{
    QStringList lines;
    QStringList header{tr("Motor %1, %2").arg(motorLetter(m_motor), TuningTexts::controllerName(m_controller))};
    for (int column = 0; column < Columns; ++column)
        header << m_table->horizontalHeaderItem(column)->text();
    lines << header.join(QLatin1Char('\t'));
    for (int row = 0; row < Rows; ++row) {
        QStringList cells{m_table->verticalHeaderItem(row)->text()};
        for (int column = 0; column < Columns; ++column)
            cells << m_table->item(row, column)->text();
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void TuningWindow::copy()
{
    // A field copies its own selection.
    for (QLineEdit *field : {m_tauField, m_periodField}) {
        if (field->hasFocus() && field->hasSelectedText()) {
            field->copy();
            return;
        }
    }
    QApplication::clipboard()->setText(tableText());
}
