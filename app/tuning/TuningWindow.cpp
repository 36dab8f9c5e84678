/*
 * Builds the controller-tuning window. Above are the choices of motor and controller, fields for
 * τc, the Ms target and the controller period, and the table of rules. Below are a note line, the
 * selected row's details, a button that turns the prediction into a reference, and the response
 * and Bode plots. display() takes the shown measurement and its period. Every change of motor,
 * controller, language or period ends in evaluate(), which reads the options, evaluates every
 * rule, fills the model, sizes the table and then calls showSelected(). showSelected() draws the
 * selected row's prediction and Bode plot, enables the reference button and writes the detail.
 * Ctrl+C copies a field's selection or else the whole table.
 */
#include "tuning/TuningWindow.h"

#include "analysis/RobustDesign.h"
#include "appcore/MotorName.h"
#include "appcore/TuningTexts.h"
#include "chart/Chart.h"
#include "display/CurveColours.h"
#include "tuning/BodeDisplay.h"
#include "tuning/BodePlot.h"
#include "tuning/PredictedMeasurement.h"
#include "tuning/ResponsePlot.h"
#include "tuning/TimeField.h"
#include "tuning/TuningRowCells.h"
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
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The motor's colour as text and lines on white: lime is too light there.
QColor motorColour(Motor motor)
{
    // QColor::darker(160) divides the value by 1.6.
    return motor == Motor::A ? CurveColours::MotorA : CurveColours::MotorB.darker(160);
}

} // namespace

TuningWindow::TuningWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    // Every widget must exist before layOut() places it, and before retranslate() and evaluate(),
    // which touch all of them.
    buildChoices();
    buildClosedLoopTime();
    buildMaxSensitivity();
    buildControllerPeriod();
    buildTable();
    m_referenceButton = new QPushButton(this);
    // Emits only when the selected row has a prediction and a measurement exists. showSelected()
    // disables the button in every other case.
    connect(m_referenceButton, &QPushButton::clicked, this, [this] {
        if (const std::optional<Measurement> predicted = predictedMeasurement())
            emit referenceRequested(*predicted);
    });
    m_response = new ResponsePlot(this);
    m_bode = new BodePlot(this);
    layOut();

    auto *copyAction = new QAction(this);
    copyAction->setShortcut(QKeySequence::Copy);
    // A window-wide shortcut: Ctrl+C anywhere in the window reaches copy(), which then lets a
    // focused field with a selection copy that selection instead.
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
    // The two items get their texts in retranslate(). Index 0 is motor A and index 1 is motor B.
    m_motorBox->addItems({QString(), QString()});
    m_motorLabel->setBuddy(m_motorBox);
    // Choosing the default controller first means the rows are evaluated once, for the new motor
    // and controller together.
    connect(m_motorBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_motor = index == 1 ? Motor::B : Motor::A;
        chooseDefaultController();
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
    // The operator's own choice, by mouse or keyboard, outlasts the default.
    connect(m_controllerBox, &QComboBox::activated, this, [this] { m_controllerChosen = true; });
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
    // The notes column takes the width left over, so the table never needs a horizontal scrollbar.
    m_table->horizontalHeader()->setSectionResizeMode(TuningTexts::Notes, QHeaderView::Stretch);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // One line a rule, the notes whole in their tooltip, and every row in sight.
    m_table->setWordWrap(false);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes on to the next control, arrows move within the table.
    m_table->setTabKeyNavigation(false);
    m_periodNote = new QLabel(this);
    m_periodNote->setWordWrap(true);
    m_detail = new QLabel(this);
    m_detail->setWordWrap(true);
    m_detail->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Row 0 is current from the start, so selectedRow() has a row before the operator picks one.
    m_table->setCurrentIndex(m_model->index(0, 0));
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                // Moving between cells of one row keeps the same prediction, so nothing is
                // redrawn.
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
    controls->addWidget(m_msLabel);
    controls->addWidget(m_msField);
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
    layout->addWidget(m_periodNote);
    layout->addWidget(m_detail);
    layout->addLayout(referenceRow);
    // The plots take the spare height, since the table above has a fixed height.
    layout->addLayout(plots, 2);
}

void TuningWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The labels get new words, the fields show their numbers with the new decimal separator,
        // and evaluate() rebuilds the texts it composes (table name, plot title, details).
        retranslate();
        // The fields' numbers in the new language's decimal separator.
        m_tauField->reformat();
        m_msField->reformat();
        m_periodField->reformat();
        evaluate();
    }
    // The base class still handles the event, whatever its type.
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
    m_tauField->setDescription(tr("Žádaná časová konstanta uzavřené smyčky pro SIMC, Lambda a IMC; prázdné pole: θ, "
                                  "dopravní zpoždění modelu s polovinou periody regulátoru."));
    //: Left end of the slider: a faster, tighter loop.
    m_faster->setText(tr("rychlejší"));
    //: Right end of the slider: a smoother, more robust loop.
    m_smoother->setText(tr("hladší"));
    m_slider->setAccessibleName(tr("τc od rychlejší po hladší"));
    m_slider->setToolTip(tr("τc od θ/4 po 8 θ; uprostřed značky θ."));
    //: The robust row's target: the largest maximum sensitivity it allows.
    m_msLabel->setText(tr("Cíl Ms:"));
    // An empty field shows the default target as its placeholder, matching what an empty field
    // means.
    m_msField->setPlaceholderText(TuningTexts::fieldValue(robust::DefaultMaxSensitivity, std::nullopt));
    m_msField->setDescription(tr("Největší citlivost, kterou robustní návrh dovolí; prázdné pole: %1.")
                                  .arg(TuningTexts::fieldValue(robust::DefaultMaxSensitivity, std::nullopt)));
    //: %1 and %2 the least and greatest Ms target.
    m_msField->setRefusal(tr("Cíl Ms bere číslo od %1 do %2; platí poslední přijatý."));
    m_periodLabel->setText(tr("Perioda regulátoru h:"));
    m_tauField->setRefusal(tr("τc bere číslo od %1 do %2 %3; pravidla SIMC, Lambda a IMC jsou bez nastavení."));
    m_periodField->setDescription(
        tr("Jak často regulátor počítá akční veličinu; prázdné pole: jeden vzorek měření; 0: spojitý regulátor."));
    //: %1 and %2 the shortest and longest period, %3 their unit.
    m_periodField->setRefusal(tr("Perioda bere 0 nebo číslo od %1 do %2 %3; platí poslední přijatá."));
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
    // All four charts describe themselves to screen readers with the same words.
    for (Chart *chart : {responseChart(), controllerChart(), magnitudeChart(), phaseChart()})
        chart->setWording(wording);
}

void TuningWindow::display(const Shown &shown, std::optional<double> periodMs)
{
    // Unlike setPeriod(), this re-evaluates even when the period is unchanged, because the
    // measurement or identification may be new.
    m_shown = shown;
    m_periodMs = periodMs;
    // The fields keep their values in samples; only their text changes to the new units.
    m_tauField->setPeriod(periodMs);
    m_periodField->setPeriod(periodMs);
    chooseDefaultController();
    evaluate();
}

void TuningWindow::chooseDefaultController()
{
    // Once the operator has chosen a controller, new data no longer changes it.
    if (m_controllerChosen)
        return;
    const CurveIdentification *id = motorIdentification();
    // A second-order model gets PID. A first-order model, or no model at all, gets PI.
    const bool secondOrder = id && id->model && id->model->kind == ProcessModel::Kind::SecondOrder;
    const ControllerType controller = secondOrder ? ControllerType::PID : ControllerType::PI;
    // The row the operator selected stays while the controller does.
    if (controller == m_controller && !evaluations().empty())
        return;
    {
        // The blocker stops currentIndexChanged from running evaluate() here. Each caller
        // evaluates afterwards, so the rows are computed once.
        const QSignalBlocker blocker(m_controllerBox);
        m_controllerBox->setCurrentIndex(secondOrder ? 1 : 0);
    }
    m_controller = controller;
    const auto robust = std::find(AllTuningRules.begin(), AllTuningRules.end(), TuningRule::Robust);
    // Selects the Robust rule's row by its position in AllTuningRules, the same order the model's
    // rows follow.
    m_table->setCurrentIndex(m_model->index(static_cast<int>(robust - AllTuningRules.begin()), 0));
}

void TuningWindow::setPeriod(std::optional<double> periodMs)
{
    // An unchanged period changes neither text nor rows.
    if (periodMs == m_periodMs)
        return;
    m_periodMs = periodMs;
    // The fields keep their times, now in the new units.
    m_tauField->setPeriod(periodMs);
    m_periodField->setPeriod(periodMs);
    evaluate();
}

QLineEdit *TuningWindow::closedLoopTimeField() const
{
    return m_tauField;
}

QLineEdit *TuningWindow::maxSensitivityField() const
{
    return m_msField;
}

QLineEdit *TuningWindow::controllerPeriodField() const
{
    return m_periodField;
}

const std::vector<TuningEvaluation> &TuningWindow::evaluations() const
{
    return m_model->rows();
}

Chart *TuningWindow::responseChart() const
{
    return m_response->chart();
}

Chart *TuningWindow::controllerChart() const
{
    return m_response->controllerChart();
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
    // Without an identification there is nothing to tune, and callers take null as "no rows".
    return m_motor == Motor::A ? &m_shown.identification->a : &m_shown.identification->b;
}

std::optional<double> TuningWindow::motorInputStep() const
{
    // The input step of the chosen motor; none where it is not known. It decides whether the
    // controller's output is drawn in set-point counts.
    return m_shown.inputStep[motorIndex(m_motor)];
}

int TuningWindow::selectedRow() const
{
    // Without a current index, row() is -1, which is clamped to the first row.
    return std::clamp(m_table->currentIndex().row(), 0, TuningTableModel::Rows - 1);
}

void TuningWindow::evaluate()
{
    const CurveIdentification *id = motorIdentification();
    // When a measurement is shown, its set-points and curve go into the options, so a file and a
    // live measurement are judged alike.
    EvaluationOptions evaluation = options();
    // The rows of a file and of the live measurement come from the same inputs: its set-points and curve.
    if (m_shown.measurement)
        setMeasured(evaluation, *m_shown.measurement, m_motor, motorInputStep());
    const std::array<ControllerType, 1> controller{m_controller};
    // Without an identification the model gets no rows and shows a placeholder row per rule.
    m_model->setRows(id ? evaluateTunings(*id, motorInputStep(), AllTuningRules, controller, evaluation)
                        : std::vector<TuningEvaluation>{},
                     m_motor, m_controller, m_periodMs, evaluation.tuning.maxSensitivity);
    //: The table's name for screen readers: %1 the motor's letter, %2 PI or PID.
    m_table->setAccessibleName(
        tr("Ladění regulátoru %2, motor %1").arg(motorName(m_motor), TuningTexts::controllerName(m_controller)));
    m_table->resizeRowsToContents();
    // Rows are sized first, so the vertical header's length is current. The height is then the
    // headers plus every row plus both frame edges, keeping all rows in sight with the vertical
    // scrollbar off.
    m_table->setFixedHeight(m_table->horizontalHeader()->sizeHint().height() + m_table->verticalHeader()->length()
                            + 2 * m_table->frameWidth());
    // After the model has its new rows, so the fields show the defaults these rows were evaluated
    // with.
    showFieldsDefaults();
    showSelected();
}

void TuningWindow::showSelected()
{
    // With no rows, the row is null: the plot shows only the measured step under a bare title, and
    // the Bode plot and details are cleared.
    const TuningEvaluation *row = evaluations().empty() ? nullptr : &m_model->evaluation(selectedRow());
    const LoopPrediction *prediction = row && row->prediction ? &*row->prediction : nullptr;
    std::span<const std::int32_t> measured;
    std::optional<Measurement::Curves> drawn;
    if (m_shown.measurement) {
        // drawn is declared outside the block, because measured is a span into its vectors and
        // must stay valid until the plot has read them.
        drawn = m_shown.measurement->drawn();
        measured = m_motor == Motor::A ? drawn->a : drawn->b;
    }
    const QString title = row ? tr("Předpověď: %1, %2, motor %3")
                                    .arg(TuningTexts::ruleName(row->tuning.rule, options().tuning.maxSensitivity),
                                         TuningTexts::controllerName(row->tuning.controller), motorName(m_motor))
                              : tr("Předpověď");
    // The controller's output is in set-point counts only where the motor's input step is known.
    m_response->show(title, measured, prediction, motorColour(m_motor), motorInputStep().has_value());

    std::optional<BodeDisplay> bode;
    const CurveIdentification *id = motorIdentification();
    // A Bode plot needs the row's margins and gains, an identification and the model it was judged
    // on. Without any of them the Bode plot gets none.
    if (row && row->margins && row->tuning.gains && id)
        if (const std::optional<ProcessModel> plant = judgedModel(*id, motorInputStep()))
            bode = bodeDisplay(*plant, *row->tuning.gains, controllerPeriod(), *row->margins, m_periodMs);
    m_bode->show(bode, row ? row->margins : std::nullopt, m_periodMs);
    // Uses the same test as the button's handler, so the button is enabled exactly when a click
    // would emit.
    m_referenceButton->setEnabled(predictedMeasurement().has_value());
    showDetail(row);
}

void TuningWindow::showDetail(const TuningEvaluation *row)
{
    if (!row) {
        m_detail->clear();
        return;
    }
    // The warning comes before the notes. removeAll drops whichever of the two is empty, so no
    // stray spaces appear.
    QStringList parts{TuningRowCells::warningText(TuningRowCells::warning(*row))};
    parts << TuningTexts::notes(*row);
    parts.removeAll(QString());
    //: The selected row's notes in full under the table: %1 the rule, %2 its notes.
    m_detail->setText(tr("%1: %2").arg(TuningTexts::ruleName(row->tuning.rule, options().tuning.maxSensitivity),
                                       parts.isEmpty() ? tr("bez poznámky") : parts.join(QLatin1Char(' '))));
}

std::optional<Measurement> TuningWindow::predictedMeasurement() const
{
    // The prediction is sampled as the shown measurement was, so without one there is nothing to
    // build it from.
    if (evaluations().empty() || !m_shown.measurement)
        return std::nullopt;
    const TuningEvaluation &row = m_model->evaluation(selectedRow());
    if (!row.prediction)
        return std::nullopt;
    const QString source = tr("předpověď: %1, %2, motor %3")
                               .arg(TuningTexts::ruleName(row.tuning.rule, options().tuning.maxSensitivity),
                                    TuningTexts::controllerName(row.tuning.controller), motorName(m_motor));
    // The leading :: calls the free function of the same name, not this member.
    return ::predictedMeasurement(*m_shown.measurement, *row.prediction, m_motor, source.toStdString());
}

QString TuningWindow::tableText() const
{
    return m_model->copiedText();
}

void TuningWindow::copy()
{
    // A field copies its own selection.
    for (QLineEdit *field : {m_tauField, m_msField, m_periodField}) {
        // A focused field with selected text copies just that; without a selection, Ctrl+C copies
        // the table even while a field has focus.
        if (field->hasFocus() && field->hasSelectedText()) {
            field->copy();
            return;
        }
    }
    // The whole table as tab-separated text, for pasting into a spreadsheet.
    QApplication::clipboard()->setText(tableText());
}
