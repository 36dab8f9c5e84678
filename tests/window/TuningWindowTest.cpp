// The tuning window on the real main window offscreen, with measurements from motor-sim's model:
// its table against evaluateTunings for the same inputs, the switches and fields, the charts,
// Ctrl+C, the prediction as the main chart's reference, and its English.
#include "analysis/TuningEvaluation.h"
#include "appcore/Language.h"
#include "appcore/SamplePeriod.h"
#include "appcore/Settings.h"
#include "appcore/TuningTexts.h"
#include "chart/AxisTicks.h"
#include "chart/Chart.h"
#include "identification/PlantIdentification.h"
#include "ProcessModels.h"
#include "readout/MeasurementPanel.h"
#include "readout/ReferenceCurves.h"
#include "SimulatorMeasurement.h"
#include "tuning/ControllerTuning.h"
#include "WindowTest.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTableWidget>
#include <QTest>

#include <cmath>

namespace {

Measurement simulated(int a, int b)
{
    const Setpoints setpoints{static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)};
    return simulatorMeasurement(a, b, Measurement::Trigger{setpoints, std::chrono::system_clock::now()});
}

// The table's texts as the window should show them for these inputs.
std::vector<QStringList> expectedTable(const Measurement &measurement, int motor, ControllerType controller,
                                       const EvaluationOptions &options, std::optional<double> periodMs)
{
    const MeasurementIdentification id = identifyMeasurement(measurement);
    const InputSteps steps = inputSteps(measurement);
    const std::array<ControllerType, 1> controllers{controller};
    EvaluationOptions measured = options;
    setMeasured(measured, measurement, motor == 0 ? Motor::A : Motor::B, motor == 0 ? steps.a : steps.b);
    const std::vector<TuningEvaluation> rows = evaluateTunings(motor == 0 ? id.a : id.b, motor == 0 ? steps.a : steps.b,
                                                               AllTuningRules, controllers, measured);
    std::vector<QStringList> table;
    for (const TuningEvaluation &row : rows) {
        QStringList cells;
        for (int column = 0; column < TuningTexts::ColumnCount; ++column)
            cells << TuningTexts::cell(row, TuningTexts::Column(column), periodMs);
        table.push_back(cells);
    }
    return table;
}

std::vector<QStringList> shownTable(const TuningWindow &window)
{
    std::vector<QStringList> table;
    for (int row = 0; row < window.table()->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < window.table()->columnCount(); ++column)
            cells << window.table()->item(row, column)->text();
        table.push_back(cells);
    }
    return table;
}

EvaluationOptions evaluationOptions(double period, std::optional<double> closedLoopTime = std::nullopt)
{
    EvaluationOptions options;
    options.tuning.period = period;
    options.tuning.closedLoopTime = closedLoopTime;
    return options;
}

class TuningTest : public WindowTest {
protected:
    void SetUp() override
    {
        Settings settings;
        settings.setSamplePeriod(std::nullopt);
        settings.sync();
        WindowTest::SetUp();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void TearDown() override
    {
        applyLanguage(Language::Czech);
        WindowTest::TearDown();
        Settings().setSamplePeriod(std::nullopt);
    }

    // The measurement drawn and the window opened with Ctrl+T, as the operator does it.
    TuningWindow *open(const Measurement &measurement)
    {
        form->showMeasurement(measurement);
        QApplication::processEvents();
        QTest::keyClick(form.get(), Qt::Key_T, Qt::ControlModifier);
        TuningWindow *window = form->Tuning->tuningWindow();
        // Its shortcuts go to it once it is the active window, as the operator's keys do.
        if (window) {
            QApplication::processEvents();
            window->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        }
        return window;
    }

    static void type(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }
};

TEST_F(TuningTest, EveryRuleAsEvaluatedForTheMotorControllerAndTauChosen)
{
    EXPECT_EQ(form->Tuning->windowAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    EXPECT_TRUE(form->Plot->actions().contains(form->Tuning->windowAction())) << "in the chart's context menu";
    const Measurement m = simulated(100, 150);
    form->showMeasurement(m);
    QApplication::processEvents();
    EXPECT_EQ(form->Tuning->tuningWindow(), nullptr) << "nothing built before it opens";

    TuningWindow *window = open(m);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(window->table()->rowCount(), 8);
    ASSERT_EQ(window->table()->columnCount(), 10);
    EXPECT_EQ(window->table()->verticalHeaderItem(0)->text(), QStringLiteral("SIMC (Skogestad)"));
    EXPECT_EQ(window->table()->horizontalHeaderItem(TuningTexts::Overshoot)->text(), QStringLiteral("Překmit"));

    // A first, PI, τc = θ, h one sample.
    EXPECT_EQ(window->motorBox()->currentIndex(), 0);
    EXPECT_EQ(window->controllerBox()->currentIndex(), 0);
    EXPECT_EQ(shownTable(*window), expectedTable(m, 0, ControllerType::PI, evaluationOptions(1.0), std::nullopt));
    const QString simcKp = window->table()->item(0, TuningTexts::Kp)->text();
    EXPECT_NE(simcKp, QStringLiteral("–"));
    EXPECT_EQ(window->table()->item(0, TuningTexts::Td)->text(), QStringLiteral("–")) << "a PI has no Td";
    EXPECT_TRUE(window->table()->item(0, TuningTexts::Overshoot)->text().endsWith(QStringLiteral(" %")));
    // Motor A rings: the first-order rules say so.
    EXPECT_FALSE(window->table()->item(1, TuningTexts::Notes)->text().isEmpty());

    struct Switch {
        const char *name;
        int motor;
        ControllerType controller;
    };
    for (const Switch &s : {Switch{"A, PID", 0, ControllerType::PID}, Switch{"B, PID", 1, ControllerType::PID},
                            Switch{"B, PI", 1, ControllerType::PI}}) {
        window->motorBox()->setCurrentIndex(s.motor);
        window->controllerBox()->setCurrentIndex(s.controller == ControllerType::PID ? 1 : 0);
        EXPECT_EQ(shownTable(*window), expectedTable(m, s.motor, s.controller, evaluationOptions(1.0), std::nullopt))
            << s.name;
        EXPECT_EQ(window->table()->item(0, TuningTexts::Td)->text() == QStringLiteral("–"),
                  s.controller == ControllerType::PI)
            << s.name;
    }

    // τc: the SIMC row (and lambda, IMC) follow it, AMIGO does not; the slider goes with it.
    window->motorBox()->setCurrentIndex(0);
    window->controllerBox()->setCurrentIndex(0);
    const QString amigoKp = window->table()->item(1, TuningTexts::Kp)->text();
    type(window->closedLoopTimeField(), QStringLiteral("12,5"));
    EXPECT_EQ(shownTable(*window), expectedTable(m, 0, ControllerType::PI, evaluationOptions(1.0, 12.5), std::nullopt));
    EXPECT_NE(window->table()->item(0, TuningTexts::Kp)->text(), simcKp);
    EXPECT_EQ(window->table()->item(1, TuningTexts::Kp)->text(), amigoKp);
    EXPECT_GT(window->smoothnessSlider()->value(), TuningWindow::DefaultPosition) << "smoother than θ";
    // Nothing a time could be: no settings, and why.
    type(window->closedLoopTimeField(), QStringLiteral("-3"));
    EXPECT_EQ(window->table()->item(0, TuningTexts::Kp)->text(), QStringLiteral("–"));
    EXPECT_EQ(window->table()->item(0, TuningTexts::Notes)->text(),
              TuningTexts::note(TuningNote::BadClosedLoopTime, TuningRule::Simc, ControllerType::PI));
    // The slider's left end: θ/4, faster; its middle: θ again, the field empty.
    window->smoothnessSlider()->setValue(0);
    const double theta = window->evaluations().front().tuning.deadTime;
    EXPECT_DOUBLE_EQ(window->evaluations().front().tuning.closedLoopTime, theta / 4);
    EXPECT_EQ(window->closedLoopTimeField()->text(), TuningTexts::fieldValue(theta / 4, std::nullopt));
    window->smoothnessSlider()->setValue(TuningWindow::DefaultPosition);
    EXPECT_TRUE(window->closedLoopTimeField()->text().isEmpty());
    EXPECT_EQ(shownTable(*window), expectedTable(m, 0, ControllerType::PI, evaluationOptions(1.0), std::nullopt));

    // The period set in the identification window: the fields in ms, h a sample unless typed, and
    // a τc typed in samples kept as the same time.
    type(window->closedLoopTimeField(), QStringLiteral("12,5"));
    form->Period->setValue(10.0);
    EXPECT_EQ(window->controllerPeriodField()->placeholderText(), QStringLiteral("10"));
    EXPECT_EQ(window->closedLoopTimeField()->text(), QStringLiteral("125"));
    EXPECT_EQ(shownTable(*window), expectedTable(m, 0, ControllerType::PI, evaluationOptions(1.0, 12.5), 10.0));
    type(window->controllerPeriodField(), QStringLiteral("20"));
    type(window->closedLoopTimeField(), QStringLiteral("100"));
    EXPECT_EQ(shownTable(*window), expectedTable(m, 0, ControllerType::PI, evaluationOptions(2.0, 10.0), 10.0));
    EXPECT_TRUE(window->table()->item(0, TuningTexts::Ti)->text().endsWith(QStringLiteral(" ms")));

    // A new measurement while it is open: the window follows it after the chart's load.
    const Measurement next = simulated(60, 200);
    form->showMeasurement(next);
    QApplication::processEvents();
    EXPECT_EQ(shownTable(*window), expectedTable(next, 0, ControllerType::PI, evaluationOptions(2.0, 10.0), 10.0));
}

TEST_F(TuningTest, ChartsShowTheSelectedRowsPredictionAndItsBodePlotOnDecades)
{
    const Measurement m = simulated(100, 150);
    TuningWindow *window = open(m);
    ASSERT_NE(window, nullptr);
    window->table()->setCurrentCell(1, 0); // AMIGO
    const TuningEvaluation row = window->evaluations()[1];
    ASSERT_TRUE(row.prediction && row.margins && row.margins->crossover && row.margins->gainMargin);

    // The measured step faint behind; the prediction's output and controller output drawn whole.
    const Chart *response = window->responseChart();
    std::vector<std::pair<double, double>> output;
    response->curve(3).binding().forEachPoint([&](double x, double y) { output.emplace_back(x, y); });
    ASSERT_EQ(output.size(), row.prediction->output.size());
    EXPECT_EQ(output[5], std::make_pair(row.prediction->time[5], row.prediction->output[5]));
    EXPECT_TRUE(response->curve(0).behind());
    EXPECT_LT(response->curve(0).color().alpha(), 255);
    int measured = 0;
    response->curve(0).binding().forEachPoint([&](double, double) { ++measured; });
    EXPECT_EQ(measured, 80);

    // Bode: a logarithmic frequency axis from decade to decade, labelled at each decade.
    for (const Chart *bode : {window->magnitudeChart(), window->phaseChart()}) {
        EXPECT_TRUE(bode->xAxis().logarithmic());
        const double decades = std::log10(bode->xAxis().max() / bode->xAxis().min());
        EXPECT_NEAR(decades, std::round(decades), 1e-9);
        EXPECT_GE(decades, 3.0);
        const std::vector<AxisTick> ticks = decadeAxisTicks(bode->xAxis().min(), bode->xAxis().max());
        ASSERT_EQ(ticks.size(), static_cast<std::size_t>(std::lround(decades)) + 1);
        for (const AxisTick &tick : ticks)
            EXPECT_NEAR(std::log10(tick.value), std::round(std::log10(tick.value)), 1e-12);
    }
    // The crossover on both, the gain margin up to 0 dB at the phase crossover, the phase margin up
    // from −180° at the crossover.
    const auto points = [](const ChartCurve &curve) {
        std::vector<std::pair<double, double>> p;
        curve.binding().forEachPoint([&](double x, double y) { p.emplace_back(x, y); });
        return p;
    };
    const LoopMargins &margins = *row.margins;
    const auto gm = points(window->magnitudeChart()->curve(3));
    ASSERT_EQ(gm.size(), 2u);
    EXPECT_DOUBLE_EQ(gm[0].first, *margins.phaseCrossover);
    EXPECT_NEAR(gm[0].second, -20 * std::log10(*margins.gainMargin), 1e-9);
    EXPECT_EQ(gm[1].second, 0.0);
    const auto pm = points(window->phaseChart()->curve(3));
    ASSERT_EQ(pm.size(), 2u);
    EXPECT_DOUBLE_EQ(pm[0].first, *margins.crossover);
    EXPECT_EQ(pm[0].second, -180.0);
    EXPECT_NEAR(pm[1].second, -180.0 + *margins.phaseMargin * 180 / M_PI, 1e-9);
    EXPECT_EQ(points(window->magnitudeChart()->curve(2)).front().first, *margins.crossover);
    EXPECT_TRUE(window->marginsLabel()->text().contains(TuningTexts::cell(row, TuningTexts::PhaseMargin, std::nullopt)))
        << window->marginsLabel()->text().toStdString();

    // With the period, frequencies in rad/s: the same points, 100 times further right.
    form->Period->setValue(10.0);
    EXPECT_DOUBLE_EQ(points(window->phaseChart()->curve(3))[0].first, *margins.crossover * 100);
    EXPECT_TRUE(window->marginsLabel()->text().contains(QStringLiteral("rad/s")));
}

TEST_F(TuningTest, CtrlCCopiesTheTableAndScreenReadersReadEveryCell)
{
    TuningWindow *window = open(simulated(100, 150));
    ASSERT_NE(window, nullptr);
    // With the focus on the table, whose own copy would take the current cell only.
    window->table()->setFocus();
    QTest::keyClick(window->table(), Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1 + 8);
    EXPECT_EQ(lines[0], QStringLiteral("Motor A, PI\tKp\tTi\tTd\tMs\tGM\tPM\tPřekmit\tUstálení\tIAE\tPoznámky"));
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(lines[row + 1], (QStringList{window->table()->verticalHeaderItem(row)->text()}
                                   + shownTable(*window)[std::size_t(row)])
                                      .join(QLatin1Char('\t')))
            << row;

    // A field with selected text copies that instead.
    type(window->closedLoopTimeField(), QStringLiteral("7,5"));
    window->closedLoopTimeField()->selectAll();
    QTest::keyClick(window->closedLoopTimeField(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("7,5"));

    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(window->table());
    ASSERT_NE(table->tableInterface(), nullptr);
    EXPECT_EQ(table->text(QAccessible::Name), QStringLiteral("Ladění regulátoru PI, motor A"));
    QAccessibleInterface *cell = table->tableInterface()->cellAt(0, TuningTexts::GainMargin);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("SIMC (Skogestad), GM, motor A, PI: ")
                                                 + window->table()->item(0, TuningTexts::GainMargin)->text());
    for (const Chart *chart : {window->responseChart(), window->magnitudeChart(), window->phaseChart()}) {
        QAccessibleInterface *readable = QAccessible::queryAccessibleInterface(const_cast<Chart *>(chart));
        EXPECT_FALSE(readable->text(QAccessible::Name).isEmpty());
        EXPECT_FALSE(readable->text(QAccessible::Description).isEmpty());
    }
}

TEST_F(TuningTest, ThePredictionBecomesTheMainChartsReferenceAndTheReadoutComparesAgainstIt)
{
    const Measurement m = simulated(100, 150);
    TuningWindow *window = open(m);
    ASSERT_NE(window, nullptr);
    window->motorBox()->setCurrentIndex(1);
    const LoopPrediction prediction = *window->evaluations()[0].prediction;
    EXPECT_FALSE(form->Readout->differenceCell(0, 0)->isVisibleTo(form->Readout));

    window->referenceButton()->click();
    const std::optional<Measurement> &reference = form->Reference->reference();
    ASSERT_TRUE(reference);
    ASSERT_EQ(reference->pairs().size(), m.pairs().size());
    // Motor B as predicted, at the measurement's samples (h is one sample); A as measured.
    for (std::size_t k = 0; k < 40; ++k) {
        EXPECT_EQ(reference->pairs().b[k], std::lround(prediction.output[k])) << k;
        EXPECT_EQ(reference->pairs().a[k], m.pairs().a[k]) << k;
    }
    EXPECT_EQ(reference->trigger(), m.trigger());
    EXPECT_TRUE(form->Readout->differenceCell(1, 0)->isVisibleTo(form->Readout)) << "the Δ rows";

    // The next measurement is read against it: motor B's Δ is what its figures differ from the
    // prediction's.
    form->showMeasurement(simulated(100, 150));
    EXPECT_TRUE(form->Readout->differenceCell(1, 0)->isVisibleTo(form->Readout));
    EXPECT_TRUE(form->Reference->reference() == reference);
}

TEST_F(TuningTest, AModelWithoutDeadTimeUnderAContinuousControllerShowsDashesNotNaN)
{
    const ProcessModel model = firstOrder(100.0, 8.0, 0.0);
    TuningWindow::Shown shown;
    shown.identification.emplace();
    shown.identification->a.firstOrder = model;
    shown.identification->a.model = model;
    TuningWindow window;
    window.display(shown, std::nullopt);
    window.show();
    type(window.controllerPeriodField(), QStringLiteral("0"));

    const QRegularExpression notANumber(QStringLiteral("nan|inf"), QRegularExpression::CaseInsensitiveOption);
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < TuningTexts::Notes; ++column) {
            const QString text = window.table()->item(row, column)->text();
            EXPECT_FALSE(text.contains(notANumber)) << row << " " << column << " " << text.toStdString();
        }
        // No prediction under a continuous controller.
        EXPECT_EQ(window.table()->item(row, TuningTexts::Overshoot)->text(), QStringLiteral("–")) << row;
    }
    // Every rule takes the least θ instead of dividing by 0, and says so.
    const QString why = TuningTexts::note(TuningNote::ShortDeadTime, TuningRule::Amigo, ControllerType::PI);
    EXPECT_NE(window.table()->item(1, TuningTexts::Kp)->text(), QStringLiteral("–"));
    EXPECT_TRUE(window.table()->item(1, TuningTexts::Notes)->text().contains(why));
    EXPECT_FALSE(window.referenceButton()->isEnabled());
    EXPECT_FALSE(window.marginsLabel()->text().contains(notANumber));
}

TEST_F(TuningTest, SpeaksEnglishAfterTheLanguageSwitch)
{
    TuningWindow *window = open(simulated(100, 150));
    ASSERT_NE(window, nullptr);
    form->Period->setValue(10.0);
    applyLanguage(Language::English);
    QApplication::processEvents();

    EXPECT_EQ(window->windowTitle(), QStringLiteral("Controller tuning"));
    EXPECT_EQ(form->Tuning->windowAction()->text(), QStringLiteral("Controller tuning…"));
    EXPECT_EQ(window->table()->horizontalHeaderItem(TuningTexts::Overshoot)->text(), QStringLiteral("Overshoot"));
    EXPECT_EQ(window->referenceButton()->text(), QStringLiteral("Set the prediction as the reference"));
    // No Czech letter left anywhere it shows or says something.
    static const QRegularExpression czech(QStringLiteral("[áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ]"));
    QStringList texts{window->windowTitle()};
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        texts << accessible->text(QAccessible::Name) << accessible->text(QAccessible::Description) << widget->toolTip();
        if (auto *label = qobject_cast<QLabel *>(widget))
            texts << label->text();
        if (auto *field = qobject_cast<QLineEdit *>(widget))
            texts << field->placeholderText();
        if (auto *box = qobject_cast<QComboBox *>(widget))
            for (int i = 0; i < box->count(); ++i)
                texts << box->itemText(i);
    }
    for (int row = 0; row < 8; ++row) {
        texts << window->table()->verticalHeaderItem(row)->text();
        for (int column = 0; column < 10; ++column) {
            const QTableWidgetItem *item = window->table()->item(row, column);
            texts << item->text() << item->toolTip() << item->data(Qt::AccessibleTextRole).toString();
            texts << window->table()->horizontalHeaderItem(column)->text();
        }
    }
    for (const QString &text : texts)
        EXPECT_FALSE(text.contains(czech)) << text.toStdString();
    // Numbers as English writes them.
    EXPECT_TRUE(window->table()->item(1, TuningTexts::Kp)->text().contains(QLatin1Char('.')));
}

} // namespace
