#include "tuning/TuningWindow.h"

#include "appcore/TuningTexts.h"
#include "chart/Chart.h"
#include "display/CurveColours.h"
#include "tuning/BodePlot.h"
#include "tuning/PredictionDisplay.h"
#include "tuning/ResponsePlot.h"
#include "tuning/TuningTableModel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QString letter(Motor motor)
{
    return QString(QChar::fromLatin1(motorLetter(motor)));
}

// The motor's colour as text and lines on white: lime is too light there.
QColor motorColour(Motor motor)
{
    return motor == Motor::A ? CurveColours::MotorA : CurveColours::MotorB.darker(160);
}

} // namespace

TuningWindow::TuningWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    buildChoices();
    buildClosedLoopTime();
    buildControllerPeriod();
    buildTable();
    m_referenceButton = new QPushButton(this);
    connect(m_referenceButton, &QPushButton::clicked, this, [this] {
        if (const std::optional<Measurement> predicted = predictedMeasurement())
            emit referenceRequested(*predicted);
    });
    m_response = new ResponsePlot(this);
    m_bode = new BodePlot(this);
    layOut();

    auto *copyAction = new QAction(this);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setShortcutContext(Qt::WindowShortcut);
    connect(copyAction, &QAction::triggered, this, &TuningWindow::copy);
    addAction(copyAction);

    retranslate();
    evaluate();
}

void TuningWindow::buildChoices()
{
    m_motorLabel = new QLabel(this);
    m_motorBox = new QComboBox(this);
    m_motorBox->addItems({QString(), QString()});
    m_motorLabel->setBuddy(m_motorBox);
    connect(m_motorBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_motor = index == 1 ? Motor::B : Motor::A;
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
}

void TuningWindow::buildClosedLoopTime()
{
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
}

void TuningWindow::buildControllerPeriod()
{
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
}

void TuningWindow::buildTable()
{
    m_model = new TuningTableModel(this);
    m_table = new QTableView(this);
    m_table->setModel(m_model);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(TuningTexts::Notes, QHeaderView::Stretch);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // One line a rule, the notes whole in their tooltip, and every row in sight.
    m_table->setWordWrap(false);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setCurrentIndex(m_model->index(0, 0));
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                if (current.row() != previous.row())
                    showSelected();
            });
}

void TuningWindow::layOut()
{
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
    auto *referenceRow = new QHBoxLayout;
    referenceRow->addWidget(m_referenceButton);
    referenceRow->addStretch(1);
    auto *plots = new QHBoxLayout;
    plots->addWidget(m_response, 1);
    plots->addWidget(m_bode, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(m_table);
    layout->addLayout(referenceRow);
    layout->addLayout(plots, 2);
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
    m_model->retranslate();
    m_response->retranslate();
    m_bode->retranslate();
    ChartWording wording;
    wording.noData = tr("Žádná data.");
    wording.unnamedCurve = tr("Křivka %1");
    //: One curve for a screen reader: %1 its name, %2 its colour, %3 how many points, x and y from-to.
    wording.curve = tr("%1 (%2): počet bodů %3, x od %4 do %5, y od %6 do %7.");
    for (Chart *chart : {responseChart(), magnitudeChart(), phaseChart()})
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

const std::vector<TuningEvaluation> &TuningWindow::evaluations() const
{
    return m_model->rows();
}

Chart *TuningWindow::responseChart() const
{
    return m_response->chart();
}

Chart *TuningWindow::magnitudeChart() const
{
    return m_bode->magnitudeChart();
}

Chart *TuningWindow::phaseChart() const
{
    return m_bode->phaseChart();
}

QLabel *TuningWindow::marginsLabel() const
{
    return m_bode->marginsLabel();
}

const CurveIdentification *TuningWindow::motorIdentification() const
{
    if (!m_shown.identification)
        return nullptr;
    return m_motor == Motor::A ? &m_shown.identification->a : &m_shown.identification->b;
}

std::optional<double> TuningWindow::motorInputStep() const
{
    return m_shown.inputStep[motorIndex(m_motor)];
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
    return evaluations().empty() ? 0.0 : evaluations().front().tuning.deadTime;
}

int TuningWindow::selectedRow() const
{
    return std::clamp(m_table->currentIndex().row(), 0, TuningTableModel::Rows - 1);
}

void TuningWindow::evaluate()
{
    std::vector<TuningEvaluation> rows;
    if (const CurveIdentification *id = motorIdentification()) {
        const std::array<ControllerType, 1> controllers{m_controller};
        rows = evaluateTunings(*id, motorInputStep(), AllTuningRules, controllers, options());
    }
    m_model->setRows(std::move(rows), m_motor, m_controller, m_periodMs);
    //: The table's name for screen readers: %1 the motor's letter, %2 PI or PID.
    m_table->setAccessibleName(
        tr("Ladění regulátoru %2, motor %1").arg(letter(m_motor), TuningTexts::controllerName(m_controller)));
    m_table->resizeRowsToContents();
    m_table->setFixedHeight(m_table->horizontalHeader()->sizeHint().height() + m_table->verticalHeader()->length()
                            + 2 * m_table->frameWidth());
    showFieldsDefaults();
    showSelected();
}

void TuningWindow::showFieldsDefaults()
{
    const QString unit = m_periodMs ? QStringLiteral("ms") : tr("vz.");
    m_tauUnit->setText(unit);
    m_periodUnit->setText(unit);
    const double theta = defaultClosedLoopTime();
    //: Placeholder of the empty tau_c field: it then takes theta, whose value follows.
    m_tauField->setPlaceholderText(
        evaluations().empty() ? tr("θ") : tr("θ = %1").arg(TuningTexts::fieldValue(theta, m_periodMs)));
    m_periodField->setPlaceholderText(TuningTexts::fieldValue(1.0, m_periodMs));
    // The slider where τc lies relative to θ, without evaluating again.
    const QSignalBlocker blocker(m_slider);
    if (!m_tau || !(theta > 0.0) || !(*m_tau > 0.0))
        m_slider->setValue(DefaultPosition);
    else
        m_slider->setValue(
            static_cast<int>(std::lround(DefaultPosition + PositionsPerOctave * std::log2(*m_tau / theta))));
}

void TuningWindow::showSelected()
{
    const TuningEvaluation *row = evaluations().empty() ? nullptr : &m_model->evaluation(selectedRow());
    const LoopPrediction *prediction = row && row->prediction ? &*row->prediction : nullptr;
    std::span<const std::int32_t> measured;
    std::optional<Measurement::Curves> drawn;
    if (m_shown.measurement) {
        drawn = m_shown.measurement->drawn();
        measured = m_motor == Motor::A ? drawn->a : drawn->b;
    }
    const QString title = row ? tr("Předpověď: %1, %2, motor %3")
                                    .arg(TuningTexts::ruleName(row->tuning.rule),
                                         TuningTexts::controllerName(row->tuning.controller), letter(m_motor))
                              : tr("Předpověď");
    m_response->show(title, measured, prediction, motorColour(m_motor));

    std::optional<BodeDisplay> bode;
    const CurveIdentification *id = motorIdentification();
    if (row && row->margins && row->tuning.gains && id)
        if (const std::optional<ProcessModel> plant = loopPlant(*id, motorInputStep()))
            bode = bodeDisplay(*plant, *row->tuning.gains, controllerPeriod(), *row->margins, m_periodMs);
    m_bode->show(bode, row ? row->margins : std::nullopt, m_periodMs);
    m_referenceButton->setEnabled(predictedMeasurement().has_value());
}

std::optional<Measurement> TuningWindow::predictedMeasurement() const
{
    if (evaluations().empty() || !m_shown.measurement)
        return std::nullopt;
    const TuningEvaluation &row = m_model->evaluation(selectedRow());
    if (!row.prediction)
        return std::nullopt;
    const QString source = tr("předpověď: %1, %2, motor %3")
                               .arg(TuningTexts::ruleName(row.tuning.rule),
                                    TuningTexts::controllerName(row.tuning.controller), letter(m_motor));
    return ::predictedMeasurement(*m_shown.measurement, *row.prediction, m_motor, source.toStdString());
}

QString TuningWindow::tableText() const
{
    QStringList lines;
    QStringList header{tr("Motor %1, %2").arg(letter(m_motor), TuningTexts::controllerName(m_controller))};
    for (int column = 0; column < TuningTexts::ColumnCount; ++column)
        header << m_model->headerData(column, Qt::Horizontal).toString();
    lines << header.join(QLatin1Char('\t'));
    for (int row = 0; row < TuningTableModel::Rows; ++row) {
        QStringList cells{m_model->headerData(row, Qt::Vertical).toString()};
        for (int column = 0; column < TuningTexts::ColumnCount; ++column)
            cells << m_model->index(row, column).data().toString();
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
