// The tuning window: on the real main window offscreen for what the operator does (Ctrl+T, the
// period, a new measurement, the reference), and on its own with a plant built by hand, whose
// cells are pinned to values worked out apart from the program (TuningWindowGolden.py); the
// default row, the warnings, the fields' refusals, the keyboard, Ctrl+C and its English.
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
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

// Failures print the text, not its bytes.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

Measurement simulated(int a, int b)
{
    const Setpoints setpoints{static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)};
    return simulatorMeasurement(a, b, Measurement::Trigger{setpoints, std::chrono::system_clock::now()});
}

// Motor A of 150 counts for a set-point step of 100, T = 20 and L = 4 samples, the chosen model
// first order; its overdamped second-order fit (zeta 1.25, wn 0.1, L = 3) is SIMC's PID's.
TuningWindow::Shown handBuiltPlant()
{
    TuningWindow::Shown shown;
    shown.identification.emplace();
    CurveIdentification &a = shown.identification->a;
    a.firstOrder = firstOrder(150.0, 20.0, 4.0);
    a.secondOrder = secondOrder(150.0, 1.25, 0.1, 3.0);
    a.model = a.firstOrder;
    shown.inputStep[0] = 100.0;
    return shown;
}

// A rule's Kp, Ti, Td, Ms, GM and PM as the window writes them, from TuningWindowGolden.py (the
// rules' published formulas and the loop's margins summed by hand, h one sample). A cell that the
// script marks as within a hair of a rounding tie is given by its value, compared within the
// last digit shown.
struct GoldenRow {
    const char *cells[6];
    double nearTie[6]; // 0 where the text is exact
};

// PI, tau_c = theta.
const GoldenRow GoldenPi[8] = {
    {{"1,48", "20,00 vz.", "–", "1,59", "3,14", "61,4°"}, {}},
    {{"0,693", "16,00 vz.", "–", "1,25", "6,53", "68,7°"}, {}},
    {{"1,48", "20,00 vz.", "–", "1,59", "3,14", "61,4°"}, {}},
    {{"3,30", "22,25 vz.", "–", "3,81", "1,43", "27,6°"}, {}},
    {{"2,67", nullptr, "–", "2,86", "1,68", "33,0°"}, {0, 14.985}},
    {{"2,72", nullptr, "–", "3,71", "1,50", "22,5°"}, {0, 10.225}},
    {{"1,04", "24,00 vz.", "–", "1,35", "4,57", "75,6°"}, {}},
    {{"1,78", "20,00 vz.", "–", "1,77", "2,62", "55,6°"}, {}},
};
const GoldenRow GoldenPid[8] = {
    {{"2,38", "25,00 vz.", "4,00 vz.", "5,05", "1,25", "77,7°"}, {}},
    {{"1,47", "12,32 vz.", "2,11 vz.", "1,45", "3,28", "59,3°"}, {}},
    {{"2,20", "22,25 vz.", "2,02 vz.", "1,86", "2,18", "68,7°"}, {}},
    {{"2,20", "22,25 vz.", "2,02 vz.", "1,86", "2,18", "68,7°"}, {}},
    {{"3,56", "9,00 vz.", "2,25 vz.", "4,04", "1,33", "40,5°"}, {}},
    {{"4,12", "10,14 vz.", "1,57 vz.", "4,43", "1,31", "27,4°"}, {}},
    {{"1,78", "20,00 vz.", "2,25 vz.", "1,65", "2,56", "72,8°"}, {}},
    {{"2,81", "28,00 vz.", nullptr, "2,55", "1,65", "62,7°"}, {0, 0, 2.115}},
};
constexpr int GoldenColumns[6] = {TuningTexts::Kp, TuningTexts::Ti,         TuningTexts::Td,
                                  TuningTexts::Ms, TuningTexts::GainMargin, TuningTexts::PhaseMargin};

QString cellText(const TuningWindow &window, int row, int column)
{
    return window.table()->model()->index(row, column).data().toString();
}

QVariant cellData(const TuningWindow &window, int row, int column, int role)
{
    return window.table()->model()->index(row, column).data(role);
}

// "14,99 vz." as a number.
double number(const QString &text)
{
    QString digits = text.section(QLatin1Char(' '), 0, 0);
    digits.replace(QLatin1Char(','), QLatin1Char('.'));
    return digits.toDouble();
}

// The textbook rules, below the robust row.
void expectGolden(const TuningWindow &window, const GoldenRow (&golden)[8], const char *what)
{
    for (int row = 0; row < 8; ++row) {
        for (int i = 0; i < 6; ++i) {
            const QString shown = cellText(window, row + 1, GoldenColumns[i]);
            if (golden[row].cells[i])
                EXPECT_EQ(shown, QString::fromUtf8(golden[row].cells[i])) << what << " row " << row << " cell " << i;
            else
                EXPECT_NEAR(number(shown), golden[row].nearTie[i], 0.0051) << what << " row " << row << " cell " << i;
        }
    }
}

std::vector<std::pair<double, double>> points(const ChartCurve &curve)
{
    std::vector<std::pair<double, double>> p;
    curve.binding().forEachPoint([&](double x, double y) { p.emplace_back(x, y); });
    return p;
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

    // The whole text at once, as Ctrl+V puts it in over the selection.
    static void paste(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    }
};

TEST_F(TuningTest, EveryCellOfTheRulesAndMarginsIsThePublishedFormulasValue)
{
    TuningWindow window;
    window.display(handBuiltPlant(), std::nullopt);
    window.show();
    ASSERT_EQ(window.table()->model()->rowCount(), 9);
    ASSERT_EQ(window.table()->model()->columnCount(), 10);
    EXPECT_EQ(window.table()->model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("SIMC (Skogestad)"));
    expectGolden(window, GoldenPi, "PI");
    // The robust row on 1,5 e^(-4,5 s)/(20 s + 1) (θ = L + h/2): robust_reference.py pi 1.4
    // 'fo 1.5 20 4.5' gives kp 0.86701, ki 0.071573, so Ti = 12,11 samples; ki within 1 %, Ms at most 1,4.
    EXPECT_EQ(window.table()->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("Robustní (Ms ≤ 1,4)"));
    const double kp = number(cellText(window, 0, TuningTexts::Kp));
    EXPECT_NEAR(kp, 0.86701, 0.02 * 0.86701);
    EXPECT_NEAR(kp / number(cellText(window, 0, TuningTexts::Ti)), 0.071573, 0.01 * 0.071573);
    EXPECT_EQ(cellText(window, 0, TuningTexts::Td), QStringLiteral("–"));
    EXPECT_LE(number(cellText(window, 0, TuningTexts::Ms)), 1.40);
    // IMC's PI at λ = θ lies below its recommended 1,7 θ; the reaction-curve rules are in range.
    EXPECT_TRUE(cellText(window, 4, TuningTexts::Notes).contains(QStringLiteral("λ je menší než doporučených 1,7 θ.")));
    EXPECT_FALSE(cellText(window, 5, TuningTexts::Notes).contains(QStringLiteral("θ/T")));

    window.controllerBox()->setCurrentIndex(1);
    expectGolden(window, GoldenPid, "PID");

    // τc = 9 samples: SIMC, Lambda and IMC follow it (from the same script), the rest do not.
    window.controllerBox()->setCurrentIndex(0);
    type(window.closedLoopTimeField(), QStringLiteral("9"));
    EXPECT_EQ(cellText(window, 1, TuningTexts::Kp), QStringLiteral("0,988"));
    EXPECT_EQ(cellText(window, 3, TuningTexts::Kp), QStringLiteral("0,988"));
    EXPECT_EQ(cellText(window, 4, TuningTexts::Kp), QStringLiteral("1,65"));
    EXPECT_EQ(cellText(window, 2, TuningTexts::Kp), QStringLiteral("0,693"));
    EXPECT_GT(window.smoothnessSlider()->value(), TuningWindow::DefaultPosition) << "smoother than θ = 4,5";

    // With a sample period of 10 ms, times in ms: Ti = 20 samples, θ = 4,5 samples.
    type(window.closedLoopTimeField(), QString());
    window.setPeriod(10.0);
    EXPECT_EQ(cellText(window, 1, TuningTexts::Ti), QStringLiteral("200 ms"));
    EXPECT_EQ(window.closedLoopTimeField()->placeholderText(), QStringLiteral("θ = 45"));
}

TEST_F(TuningTest, OpensWithCtrlTFollowsTheMeasurementAndKeepsItsTimesAcrossThePeriod)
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
    ASSERT_EQ(window->evaluations().size(), 9u);
    // Motor A rings (ζ 0,3): the robust PID on the second-order fit first, not a PI on the
    // first-order model its notes call unfit.
    EXPECT_EQ(window->controllerBox()->currentIndex(), 1);
    EXPECT_EQ(window->selectedRow(), 0);
    EXPECT_EQ(window->evaluations()[0].tuning.modelKind, ProcessModel::Kind::SecondOrder);
    // The prediction steps the set-point by the measured step, from rest.
    ASSERT_TRUE(window->evaluations()[2].prediction);
    EXPECT_NEAR(window->evaluations()[2].prediction->setpoint, 100.0, 3.0);

    // A τc typed in samples is the same time once the period is set: 12,5 samples at 10 ms.
    type(window->closedLoopTimeField(), QStringLiteral("12,5"));
    EXPECT_DOUBLE_EQ(*window->options().tuning.closedLoopTime, 12.5);
    form->Period->setValue(10.0);
    EXPECT_EQ(window->controllerPeriodField()->placeholderText(), QStringLiteral("10"));
    EXPECT_EQ(window->closedLoopTimeField()->text(), QStringLiteral("125"));
    EXPECT_DOUBLE_EQ(*window->options().tuning.closedLoopTime, 12.5);
    type(window->controllerPeriodField(), QStringLiteral("20"));
    EXPECT_DOUBLE_EQ(window->options().tuning.period, 2.0);
    EXPECT_TRUE(cellText(*window, 1, TuningTexts::Ti).endsWith(QStringLiteral(" ms")));

    // The slider's left end: θ/4, faster; its middle: θ again, the field empty.
    window->smoothnessSlider()->setValue(0);
    const double theta = window->evaluations()[1].tuning.deadTime;
    EXPECT_DOUBLE_EQ(window->evaluations()[1].tuning.closedLoopTime, theta / 4);
    window->smoothnessSlider()->setValue(TuningWindow::DefaultPosition);
    EXPECT_TRUE(window->closedLoopTimeField()->text().isEmpty());

    // A new measurement while it is open: the window follows it after the chart's load.
    form->showMeasurement(simulated(60, 200));
    QApplication::processEvents();
    ASSERT_TRUE(window->evaluations()[2].prediction);
    EXPECT_NEAR(window->evaluations()[2].prediction->setpoint, 60.0, 3.0);
}

TEST_F(TuningTest, TheFirstRowIsTheRobustDesignOnTheModelThatFitsUntilTheOperatorPicksAController)
{
    struct Case {
        const char *name;
        ProcessModel model;
        int controller;
    };
    // An underdamped curve: the second-order fit is chosen, the robust PID takes it; a first-order
    // curve gets the robust PI on the first-order model.
    const Case cases[] = {
        {"underdamped", secondOrder(100.0, 0.3, 0.25, 1.0), 1},
        {"first order", firstOrder(100.0, 12.0, 2.0), 0},
    };
    for (const Case &c : cases) {
        TuningWindow::Shown shown;
        shown.identification.emplace();
        shown.identification->a.firstOrder = firstOrder(100.0, 10.0, 2.0);
        shown.identification->a.secondOrder =
            c.model.kind == ProcessModel::Kind::SecondOrder ? c.model : secondOrder(100.0, 1.5, 0.1, 2.0);
        shown.identification->a.model = c.model;
        TuningWindow window;
        window.display(shown, std::nullopt);
        EXPECT_EQ(window.controllerBox()->currentIndex(), c.controller) << c.name;
        EXPECT_EQ(window.selectedRow(), 0) << c.name;
        EXPECT_EQ(window.evaluations()[0].tuning.modelKind, c.model.kind) << c.name;
        // A row the operator selects outlasts the next measurement of the same kind.
        window.table()->setCurrentIndex(window.table()->model()->index(4, 0));
        window.display(shown, std::nullopt);
        EXPECT_EQ(window.selectedRow(), 4) << c.name;
    }

    // The operator's row and controller stay when the next measurement comes.
    TuningWindow::Shown underdamped;
    underdamped.identification.emplace();
    underdamped.identification->a.secondOrder = secondOrder(100.0, 0.3, 0.25, 1.0);
    underdamped.identification->a.firstOrder = firstOrder(100.0, 10.0, 2.0);
    underdamped.identification->a.model = underdamped.identification->a.secondOrder;
    // Motor B of the same measurement is first order: switching to it takes its PI.
    underdamped.identification->b.firstOrder = firstOrder(100.0, 12.0, 2.0);
    underdamped.identification->b.model = underdamped.identification->b.firstOrder;
    TuningWindow window;
    window.show();
    window.display(underdamped, std::nullopt);
    ASSERT_EQ(window.controllerBox()->currentIndex(), 1);
    window.motorBox()->setCurrentIndex(1);
    EXPECT_EQ(window.controllerBox()->currentIndex(), 0);
    window.motorBox()->setCurrentIndex(0);
    ASSERT_EQ(window.controllerBox()->currentIndex(), 1);
    window.controllerBox()->setFocus();
    QTest::keyClick(window.controllerBox(), Qt::Key_Up);
    ASSERT_EQ(window.controllerBox()->currentIndex(), 0);
    window.table()->setCurrentIndex(window.table()->model()->index(2, 0));
    window.display(underdamped, std::nullopt);
    EXPECT_EQ(window.controllerBox()->currentIndex(), 0);
    EXPECT_EQ(window.controller(), ControllerType::PI);
    EXPECT_EQ(window.selectedRow(), 2);
}

TEST_F(TuningTest, UnstableAndPoorlyRobustRowsAreMarkedInColourAndWordsAndTheNotesAreReadInFull)
{
    TuningWindow window;
    window.display(handBuiltPlant(), std::nullopt);
    window.show();
    const auto background = [&](int row) { return cellData(window, row, TuningTexts::Kp, Qt::BackgroundRole); };
    const auto said = [&](int row) {
        return cellData(window, row, TuningTexts::Ms, Qt::AccessibleTextRole).toString();
    };
    // AMIGO: Ms 1,25, PM 68,7°: nothing to beware of. Ziegler-Nichols: Ms 2,86 (above 2).
    EXPECT_FALSE(background(2).isValid());
    EXPECT_FALSE(said(2).contains(QStringLiteral("robustnost"))) << said(2).toStdString();
    EXPECT_TRUE(background(5).isValid());
    EXPECT_TRUE(said(5).contains(QStringLiteral("Malá robustnost"))) << said(5).toStdString();
    EXPECT_TRUE(cellData(window, 5, TuningTexts::Kp, Qt::ToolTipRole).toString().startsWith(QStringLiteral("Malá")));
    EXPECT_TRUE(window.table()->model()->headerData(5, Qt::Vertical, Qt::DecorationRole).isValid());
    EXPECT_FALSE(window.table()->model()->headerData(2, Qt::Vertical, Qt::DecorationRole).isValid());

    // λ = 0,5 samples: IMC's PI Kp = (2T + θ)/(2 K λ) = 29,7, far past the gain margin of 1,43 at
    // Kp 3,30 — unstable, in another colour than the poorly robust rows.
    type(window.closedLoopTimeField(), QStringLiteral("0,5"));
    EXPECT_EQ(cellText(window, 4, TuningTexts::Kp), QStringLiteral("29,7"));
    EXPECT_TRUE(said(4).contains(QStringLiteral("Nestabilní smyčka"))) << said(4).toStdString();
    EXPECT_NE(background(4), background(5));
    // Its loop has no robustness, response or error to show, only the margins that say why.
    for (int column : {TuningTexts::Ms, TuningTexts::Overshoot, TuningTexts::Settling, TuningTexts::Iae})
        EXPECT_EQ(cellText(window, 4, column), QStringLiteral("–")) << column;
    EXPECT_NE(cellText(window, 4, TuningTexts::GainMargin), QStringLiteral("–"));

    // The selected row's notes whole under the table, the warning first.
    window.table()->setCurrentIndex(window.table()->model()->index(4, 0));
    const QString detail = window.rowDetail()->text();
    EXPECT_TRUE(detail.startsWith(QStringLiteral("IMC (Rivera, Morari, Skogestad): Nestabilní smyčka")))
        << detail.toStdString();
    EXPECT_TRUE(detail.contains(QStringLiteral("λ je menší než doporučených 1,7 θ."))) << detail.toStdString();
    EXPECT_TRUE(window.rowDetail()->wordWrap());
    // And the period the margins and predictions assume.
    EXPECT_EQ(window.periodNote()->text(),
              QStringLiteral("Bezpečnosti a předpovědi platí pro periodu regulátoru h = 1 vz."));
    window.setPeriod(10.0);
    type(window.controllerPeriodField(), QStringLiteral("2,5"));
    EXPECT_EQ(window.periodNote()->text(),
              QStringLiteral("Bezpečnosti a předpovědi platí pro periodu regulátoru h = 2,5 ms"));
}

// The Ms target takes 1,2 to 2,0 and renames the robust row; every row's Ms above it is marked, in
// colour and in words. Golden Ms (TuningWindowGolden.py): SIMC 1,59, AMIGO 1,25, CHR 0 % 1,35.
TEST_F(TuningTest, EveryRowsMsIsHeldAgainstTheRobustTarget)
{
    TuningWindow window;
    window.display(handBuiltPlant(), std::nullopt);
    window.show();
    const auto marked = [&](int row) { return cellData(window, row, TuningTexts::Ms, Qt::ForegroundRole).isValid(); };
    EXPECT_TRUE(marked(1)) << "SIMC above 1,4";
    EXPECT_FALSE(marked(2)) << "AMIGO below";
    EXPECT_FALSE(marked(0)) << "the robust row on its target";
    EXPECT_TRUE(cellData(window, 1, TuningTexts::Ms, Qt::ToolTipRole)
                    .toString()
                    .startsWith(QStringLiteral("Ms 1,59 je nad cílem 1,4.")));
    EXPECT_TRUE(cellData(window, 1, TuningTexts::Ms, Qt::AccessibleTextRole)
                    .toString()
                    .contains(QStringLiteral("Ms 1,59 je nad cílem 1,4.")));

    QLineEdit *field = window.maxSensitivityField();
    for (const char *refused : {"2,5", "1,1", "x", "-1"}) {
        paste(field, QString::fromUtf8(refused));
        EXPECT_DOUBLE_EQ(window.options().tuning.maxSensitivity, 1.4) << refused << " keeps the last good value";
        EXPECT_FALSE(field->styleSheet().isEmpty()) << refused << " marked";
        EXPECT_TRUE(field->toolTip().startsWith(QStringLiteral("Cíl Ms bere číslo od 1,2 do 2"))) << refused;
    }
    type(field, QStringLiteral("1,3"));
    EXPECT_DOUBLE_EQ(window.options().tuning.maxSensitivity, 1.3);
    EXPECT_TRUE(field->styleSheet().isEmpty());
    EXPECT_EQ(window.table()->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("Robustní (Ms ≤ 1,3)"));
    EXPECT_LE(number(cellText(window, 0, TuningTexts::Ms)), 1.30);
    EXPECT_TRUE(marked(7)) << "CHR 0 % above 1,3";
    EXPECT_FALSE(marked(2)) << "AMIGO still below";
}

// Along the slider towards "smoother" every rule that takes τc gets a larger τc relative to its own
// θ, so its Ms never rises; an unstable row (no Ms) may only come before a stable one.
TEST_F(TuningTest, TheSmootherEndOfTheSliderMakesEveryTauRuleSmoother)
{
    TuningWindow window;
    window.display(handBuiltPlant(), std::nullopt);
    window.show();
    for (int controller : {0, 1}) {
        window.controllerBox()->setCurrentIndex(controller);
        for (const TuningRule rule : {TuningRule::Simc, TuningRule::Lambda, TuningRule::Imc}) {
            double previous = std::numeric_limits<double>::infinity();
            for (int position = 0; position <= TuningWindow::SliderMax; position += 10) {
                window.smoothnessSlider()->setValue(position);
                const auto row = std::find_if(window.evaluations().begin(), window.evaluations().end(),
                                              [rule](const TuningEvaluation &r) { return r.tuning.rule == rule; });
                ASSERT_NE(row, window.evaluations().end());
                const double ms = row->maxSensitivity().value_or(std::numeric_limits<double>::infinity());
                EXPECT_LE(ms, previous + 1e-9)
                    << TuningTexts::ruleId(rule).toStdString() << " PI/PID " << controller << " at " << position;
                previous = ms;
            }
            EXPECT_LT(previous, 1.6) << TuningTexts::ruleId(rule).toStdString() << " at 8 θ";
        }
    }
    // One octave smoother: twice each rule's own θ, by hand from the plant: SIMC's PID on the
    // second-order fit θ = 3 + 0,5, Lambda's and IMC's on the first-order one 4 + 0,5.
    window.smoothnessSlider()->setValue(TuningWindow::DefaultPosition + TuningWindow::PositionsPerOctave);
    ASSERT_EQ(window.controller(), ControllerType::PID);
    EXPECT_DOUBLE_EQ(window.evaluations()[1].tuning.closedLoopTime, 7.0);
    EXPECT_DOUBLE_EQ(window.evaluations()[3].tuning.closedLoopTime, 9.0);
    EXPECT_DOUBLE_EQ(window.evaluations()[4].tuning.closedLoopTime, 9.0);
    window.smoothnessSlider()->setValue(TuningWindow::SliderMax);
    // The field empties, and says what τc is now.
    EXPECT_TRUE(window.closedLoopTimeField()->text().isEmpty());
    EXPECT_EQ(window.closedLoopTimeField()->placeholderText(), QStringLiteral("8 θ"));
}

TEST_F(TuningTest, ThePeriodFieldTakesOnlyANumberInRangeAndKeepsTheLastGoodOne)
{
    TuningWindow window;
    window.display(handBuiltPlant(), std::nullopt);
    window.show();
    QLineEdit *field = window.controllerPeriodField();
    type(field, QStringLiteral("2"));
    ASSERT_DOUBLE_EQ(window.options().tuning.period, 2.0);
    const QString plain = field->styleSheet();

    struct Case {
        const char *text;
        std::optional<double> periodMs;
        std::optional<double> taken; // samples; none: refused, 2 kept
    };
    // The shortest period is prediction::MinPeriod = 0,001 samples (0,01 ms at 10 ms a sample);
    // the longest 1000 samples; 0 is a continuous controller; empty the default sample.
    const Case cases[] = {
        {"7x", std::nullopt, std::nullopt},
        {"5000000", std::nullopt, std::nullopt},
        {"1e-9", std::nullopt, std::nullopt},
        {"-1", std::nullopt, std::nullopt},
        {"0,0009", std::nullopt, std::nullopt},
        {"0,001", std::nullopt, 0.001},
        {"1000", std::nullopt, 1000.0},
        {"1000,5", std::nullopt, std::nullopt},
        {"0", std::nullopt, 0.0},
        {"", std::nullopt, 1.0},
        {"0,005", 10.0, std::nullopt},
        {"0,01", 10.0, 0.001},
        {"2.5", 10.0, 0.25},
        {"10001", 10.0, std::nullopt},
    };
    for (const Case &c : cases) {
        window.setPeriod(c.periodMs);
        type(field, QStringLiteral("2"));
        paste(field, QString::fromUtf8(c.text));
        if (c.taken) {
            EXPECT_NEAR(window.options().tuning.period, *c.taken, 1e-12) << c.text;
            EXPECT_EQ(field->styleSheet(), plain) << c.text;
        } else {
            const double kept = c.periodMs ? 2.0 / *c.periodMs : 2.0;
            EXPECT_DOUBLE_EQ(window.options().tuning.period, kept) << c.text << " keeps the last good value";
            EXPECT_NE(field->styleSheet(), plain) << c.text << " marked";
            EXPECT_TRUE(field->toolTip().startsWith(QStringLiteral("Perioda bere 0 nebo číslo od"))) << c.text;
            EXPECT_TRUE(field->accessibleDescription().startsWith(QStringLiteral("Perioda bere"))) << c.text;
            EXPECT_EQ(field->text(), QString::fromUtf8(c.text)) << "left for the operator to mend";
        }
    }
}

TEST_F(TuningTest, ARefusedTauBlanksOnlyTheRulesThatTakeIt)
{
    TuningWindow window;
    window.display(handBuiltPlant(), std::nullopt);
    window.show();
    for (const char *text : {"-3", "7x", "nan"}) {
        type(window.closedLoopTimeField(), QString::fromUtf8(text));
        const QString why = TuningTexts::note(TuningNote::BadClosedLoopTime, TuningRule::Simc, ControllerType::PI);
        for (int row : {1, 3, 4}) {
            EXPECT_EQ(cellText(window, row, TuningTexts::Kp), QStringLiteral("–")) << text << " row " << row;
            EXPECT_EQ(cellText(window, row, TuningTexts::Notes), why) << text << " row " << row;
        }
        // AMIGO, Ziegler-Nichols, Cohen-Coon, CHR as without τc.
        for (int row : {2, 5, 6, 7, 8})
            EXPECT_EQ(cellText(window, row, TuningTexts::Kp), QString::fromUtf8(GoldenPi[row - 1].cells[0]))
                << text << " row " << row;
        EXPECT_FALSE(window.closedLoopTimeField()->styleSheet().isEmpty()) << text << " marked";
    }
}

TEST_F(TuningTest, TabLeavesTheTableAndArrowsMoveWithinIt)
{
    TuningWindow window;
    window.display(handBuiltPlant(), std::nullopt);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.table()->setFocus();
    ASSERT_TRUE(window.table()->hasFocus());
    QTest::keyClick(window.table(), Qt::Key_Down);
    EXPECT_EQ(window.selectedRow(), 1);
    QTest::keyClick(window.table(), Qt::Key_Tab);
    EXPECT_FALSE(window.table()->hasFocus()) << "no keyboard trap";
    EXPECT_EQ(window.selectedRow(), 1);
    window.table()->setFocus();
    QTest::keyClick(window.table(), Qt::Key_Backtab);
    EXPECT_FALSE(window.table()->hasFocus());
}

TEST_F(TuningTest, CtrlCCopiesPlainNumbersWithTheUnitsInTheHeader)
{
    TuningWindow window;
    window.display(handBuiltPlant(), 100.0);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.table()->setFocus();
    QTest::keyClick(window.table(), Qt::Key_C, Qt::ControlModifier);
    const QString copied = QGuiApplication::clipboard()->text();
    const QStringList lines = copied.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1 + 9);
    EXPECT_EQ(lines[0], QStringLiteral("Motor A, PI\tKp\tTi (ms)\tTd (ms)\tMs\tGM\tPM (°)\tPřekmit (%)\tUstálení (ms)\t"
                                       "IAE (dílky × ms)\tPoznámky"));
    // SIMC's PI at 100 ms a sample: Ti = 20 samples, shown "2,00 s", copied in ms like its column.
    const QStringList simc = lines[2].split(QLatin1Char('\t'));
    ASSERT_EQ(simc.size(), 11);
    EXPECT_EQ(simc.mid(0, 7),
              (QStringList{QStringLiteral("SIMC (Skogestad)"), QStringLiteral("1,48"), QStringLiteral("2000"),
                           QString(), QStringLiteral("1,59"), QStringLiteral("3,14"), QStringLiteral("61,4")}));
    EXPECT_EQ(cellText(window, 1, TuningTexts::Ti), QStringLiteral("2,00 s"));
    // Every figure a number a spreadsheet takes, no space of any kind inside.
    static const QRegularExpression plainNumber(QStringLiteral("^(-?\\d+(,\\d+)?|∞|)$"));
    for (int row = 1; row <= 9; ++row) {
        const QStringList cells = lines[row].split(QLatin1Char('\t'));
        ASSERT_EQ(cells.size(), 11) << row;
        for (int column = 1; column <= TuningTexts::Iae + 1; ++column)
            EXPECT_TRUE(plainNumber.match(cells[column]).hasMatch()) << row << " " << cells[column].toStdString();
    }
    EXPECT_FALSE(copied.contains(QChar(0x00a0)) || copied.contains(QChar(0x202f)));

    // A field with selected text copies that instead.
    type(window.closedLoopTimeField(), QStringLiteral("7,5"));
    window.closedLoopTimeField()->selectAll();
    QTest::keyClick(window.closedLoopTimeField(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("7,5"));

    // English writes a decimal point, in the field too.
    applyLanguage(Language::English);
    QApplication::processEvents();
    EXPECT_EQ(window.closedLoopTimeField()->text(), QStringLiteral("7.5"));
    EXPECT_EQ(window.tableText().split(QLatin1Char('\n'))[3].split(QLatin1Char('\t'))[1], QStringLiteral("0.693"));
}

TEST_F(TuningTest, ThePredictionSpansItsResponseAndTheControllerOutputHasItsOwnAxis)
{
    // In the window, a measurement whose input step is unknown: the controller's output is about
    // a unit, on an axis of its own that fits it rather than the output's 0 to 250.
    const Measurement m = simulated(100, 150);
    TuningWindow *window = open(m);
    ASSERT_NE(window, nullptr);
    TuningWindow::Shown unknownStep;
    unknownStep.measurement = m;
    unknownStep.identification = identifyMeasurement(m);
    window->display(unknownStep, std::nullopt);
    window->table()->setCurrentIndex(window->table()->model()->index(2, 0)); // AMIGO
    const TuningEvaluation row = window->evaluations()[2];
    ASSERT_TRUE(row.prediction);
    const auto [low, high] = std::minmax_element(row.prediction->controllerOutput.begin(),
                                                 row.prediction->controllerOutput.end());
    const ChartAxis &axis = window->controllerChart()->yAxis();
    EXPECT_LE(axis.min(), *low);
    EXPECT_GE(axis.max(), *high);
    EXPECT_LT(axis.max() - axis.min(), 4.0 * (*high - *low + 1e-9)) << "the output's own scale";
    EXPECT_FALSE(points(window->controllerChart()->curve(0)).empty());
    // The response's time axis spans the response, not the prediction's whole horizon.
    EXPECT_LE(window->responseChart()->xAxis().max(), 2.0 * std::max(80.0, row.prediction->time.back() / 2.0));
    const auto output = points(window->responseChart()->curve(2));
    ASSERT_FALSE(output.empty());
    EXPECT_EQ(output[5], std::make_pair(row.prediction->time[5], row.prediction->output[5]));
    // The Bode plot is of the same loop as the margins, per unit step too: |L| at the phase crossover
    // is 1/GM (within the 400 points' spacing).
    ASSERT_TRUE(row.margins && row.margins->gainMargin);
    const auto magnitude = points(window->magnitudeChart()->curve(0));
    const auto nearest = std::min_element(magnitude.begin(), magnitude.end(), [&](const auto &p, const auto &q) {
        return std::abs(std::log(p.first / *row.margins->phaseCrossover))
             < std::abs(std::log(q.first / *row.margins->phaseCrossover));
    });
    ASSERT_NE(nearest, magnitude.end());
    EXPECT_NEAR(nearest->second, -20 * std::log10(*row.margins->gainMargin), 0.5);

    // The controller's chart says its unit: per unit step here, set-point counts where the step is known.
    const auto captioned = [&](const char *text) {
        for (const QLabel *label : window->findChildren<QLabel *>())
            if (label->isVisible() && label->text() == QString::fromUtf8(text))
                return true;
        return false;
    };
    EXPECT_TRUE(captioned("Akční veličina v jednotkách skoku vstupu"));
    TuningWindow::Shown known = unknownStep;
    known.inputStep = {100.0, 150.0};
    window->display(known, std::nullopt);
    EXPECT_TRUE(captioned("Akční veličina v dílcích žádané hodnoty"));
}

TEST_F(TuningTest, TheBodePlotIsOnDecadesWithTheMarginsWhereTheLoopHasThem)
{
    const Measurement m = simulated(100, 150);
    TuningWindow *window = open(m);
    ASSERT_NE(window, nullptr);
    window->table()->setCurrentIndex(window->table()->model()->index(2, 0)); // AMIGO
    const TuningEvaluation row = window->evaluations()[2];
    ASSERT_TRUE(row.margins && row.margins->crossover && row.margins->gainMargin);
    EXPECT_TRUE(window->responseChart()->curve(0).behind());
    EXPECT_LT(window->responseChart()->curve(0).color().alpha(), 255);
    EXPECT_EQ(points(window->responseChart()->curve(0)).size(), 80u) << "the measured step";

    for (const Chart *bode : {window->magnitudeChart(), window->phaseChart()}) {
        EXPECT_TRUE(bode->xAxis().logarithmic());
        const double decades = std::log10(bode->xAxis().max() / bode->xAxis().min());
        EXPECT_NEAR(decades, std::round(decades), 1e-9);
        EXPECT_GE(decades, 3.0);
        const std::vector<AxisTick> ticks = decadeAxisTicks(bode->xAxis().min(), bode->xAxis().max());
        ASSERT_EQ(ticks.size(), static_cast<std::size_t>(std::lround(decades)) + 1);
    }
    // The gain margin up to 0 dB at the phase crossover, the phase margin up from −180° at ωc.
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
    // With the period, frequencies in rad/s: the same points, 100 times further right.
    form->Period->setValue(10.0);
    EXPECT_DOUBLE_EQ(points(window->phaseChart()->curve(3))[0].first, *margins.crossover * 100);
    EXPECT_TRUE(window->marginsLabel()->text().contains(QStringLiteral("rad/s")));
}

TEST_F(TuningTest, ScreenReadersReadEveryCellWithItsRuleColumnMotorAndController)
{
    TuningWindow *window = open(simulated(100, 150));
    ASSERT_NE(window, nullptr);
    window->controllerBox()->setCurrentIndex(0);
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(window->table());
    ASSERT_NE(table->tableInterface(), nullptr);
    EXPECT_EQ(table->text(QAccessible::Name), QStringLiteral("Ladění regulátoru PI, motor A"));
    QAccessibleInterface *cell = table->tableInterface()->cellAt(2, TuningTexts::GainMargin);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->text(QAccessible::Name)
                    .startsWith(QStringLiteral("AMIGO (Åström–Hägglund), GM, motor A, PI: ")
                                + cellText(*window, 2, TuningTexts::GainMargin)))
        << cell->text(QAccessible::Name).toStdString();
    for (const Chart *chart :
         {window->responseChart(), window->controllerChart(), window->magnitudeChart(), window->phaseChart()}) {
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
    EXPECT_FALSE(form->Readout->differenceCell(Motor::A, 0)->isVisibleTo(form->Readout));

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
    EXPECT_TRUE(form->Readout->differenceCell(Motor::B, 0)->isVisibleTo(form->Readout)) << "the Δ rows";

    form->showMeasurement(simulated(100, 150));
    EXPECT_TRUE(form->Readout->differenceCell(Motor::B, 0)->isVisibleTo(form->Readout));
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
    EXPECT_EQ(window.periodNote()->text(),
              QStringLiteral("Bezpečnosti platí pro spojitý regulátor (h = 0); předpověď není."));

    const QRegularExpression notANumber(QStringLiteral("nan|inf"), QRegularExpression::CaseInsensitiveOption);
    for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < TuningTexts::Notes; ++column) {
            const QString text = cellText(window, row, column);
            EXPECT_FALSE(text.contains(notANumber)) << row << " " << column << " " << text.toStdString();
        }
        EXPECT_EQ(cellText(window, row, TuningTexts::Overshoot), QStringLiteral("–")) << row;
    }
    // Every rule takes the least θ instead of dividing by 0, and says so.
    const QString why = TuningTexts::note(TuningNote::ShortDeadTime, TuningRule::Amigo, ControllerType::PI);
    EXPECT_NE(cellText(window, 2, TuningTexts::Kp), QStringLiteral("–"));
    EXPECT_TRUE(cellText(window, 2, TuningTexts::Notes).contains(why));
    EXPECT_FALSE(window.referenceButton()->isEnabled());
    EXPECT_FALSE(window.marginsLabel()->text().contains(notANumber));
}

TEST_F(TuningTest, SpeaksEnglishAfterTheLanguageSwitch)
{
    TuningWindow *window = open(simulated(100, 150));
    ASSERT_NE(window, nullptr);
    form->Period->setValue(10.0);
    type(window->controllerPeriodField(), QStringLiteral("7x"));
    applyLanguage(Language::English);
    QApplication::processEvents();

    EXPECT_EQ(window->windowTitle(), QStringLiteral("Controller tuning"));
    EXPECT_EQ(form->Tuning->windowAction()->text(), QStringLiteral("Controller tuning…"));
    EXPECT_EQ(window->table()->model()->headerData(TuningTexts::Overshoot, Qt::Horizontal).toString(),
              QStringLiteral("Overshoot"));
    EXPECT_EQ(window->referenceButton()->text(), QStringLiteral("Set the prediction as the reference"));
    // No Czech letter left anywhere it shows or says something, the copied table too.
    static const QRegularExpression czech(QStringLiteral("[áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ]"));
    QStringList texts{window->windowTitle(), window->tableText()};
    for (QWidget *widget : window->findChildren<QWidget *>()) {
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
    const QAbstractItemModel *model = window->table()->model();
    for (int row = 0; row < 9; ++row) {
        texts << model->headerData(row, Qt::Vertical).toString()
              << model->headerData(row, Qt::Vertical, Qt::ToolTipRole).toString();
        for (int column = 0; column < 10; ++column) {
            for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole), int(Qt::AccessibleTextRole)})
                texts << model->index(row, column).data(role).toString();
            texts << model->headerData(column, Qt::Horizontal).toString();
        }
    }
    for (const QString &text : texts)
        EXPECT_FALSE(text.contains(czech)) << text.toStdString();
    EXPECT_TRUE(cellText(*window, 2, TuningTexts::Kp).contains(QLatin1Char('.')));
}

} // namespace
