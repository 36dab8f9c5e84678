// "Pracovní rozsah…" against motor-sim over a pseudo-terminal: the sweep on the main window's
// open port, its progress, the figures the window shows, Stop mid-sweep and the saved file.

#include "appcore/MeasurementFile.h"
#include "chart/Chart.h"
#include "range/RangeWindow.h"
#include "range/SweepLevels.h"
#include "SimulatedController.h"
#include "WaitFor.h"
#include "WindowTest.h"

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

class RangeWindowTest : public WindowTest {
protected:
    // Opens the port on the simulator and the range window by its shortcut, as the operator does.
    void openOn(SimulatedController &sim)
    {
        openPort(sim.path());
        ASSERT_TRUE(portOpenState()) << takeErrorBox().toStdString();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form.get(); }));
        QTest::keySequence(form->focusWidget() ? form->focusWidget() : form.get(),
                           QKeySequence(QStringLiteral("Ctrl+P")));
        ASSERT_NE(form->Range, nullptr);
        window = form->Range;
        ASSERT_TRUE(window->isVisible());
        window->settleField()->setValue(0.1);
    }

    // A number as the table shows it, in the language's decimal comma.
    static double cell(QTableWidget *table, int row, int column)
    {
        const QTableWidgetItem *item = table->item(row, column);
        if (!item)
            return -1000.0;
        bool ok = false;
        const double value = QLocale(QLocale::Czech).toDouble(item->text(), &ok);
        return ok ? value : -1000.0;
    }

    // Stop as the controller logs it: both set-points at 0 three times, then apply.
    static QStringList stopCommands()
    {
        QStringList commands;
        for (int i = 0; i < 3; ++i)
            commands << QStringLiteral("A=0") << QStringLiteral("B=0");
        return commands << QStringLiteral("apply");
    }

    static int points(const Chart *chart, int curve)
    {
        const ChartCurve &c = chart->curve(curve);
        return c.lastLine() < c.firstLine() ? 0 : c.lastLine() - c.firstLine() + 1;
    }

    RangeWindow *window = nullptr;
};

// The simulator's A sees u − 30 above 30, B follows u up to 180 (as tests/cli/CliSweepTest
// works them out): the line through A's 50 → 20 and 90 → 60 meets 0 at 30; B's slope 1 from
// 130 → 130 meets its 180 at 180.
TEST_F(RangeWindowTest, SweepUpAndDownFindsADeadbandOnAAndALimitOnB)
{
    SimulatedController sim({QStringLiteral("--fast"), QStringLiteral("--verbose"), QStringLiteral("--deadband-a"),
                             QStringLiteral("30"), QStringLiteral("--limit-b"), QStringLiteral("180")});
    openOn(sim);
    // Enter in the levels starts the default staircase, up and back down.
    QTest::keyClick(window->levelsField(), Qt::Key_Return);
    ASSERT_TRUE(window->running()) << window->statusLabel()->text().toStdString();
    EXPECT_FALSE(window->startButton()->isEnabled());
    EXPECT_TRUE(window->stopButton()->isEnabled());
    EXPECT_EQ(window->progressBar()->maximum(), 9);
    EXPECT_TRUE(window->statusLabel()->text().startsWith(QStringLiteral("Úroveň 1 z 9: žádaná hodnota 50")))
        << window->statusLabel()->text().toStdString();
    // What a screen reader says with the bar.
    EXPECT_EQ(window->progressBar()->accessibleDescription(), window->statusLabel()->text());
    ASSERT_TRUE(waitFor([&] { return !window->running(); }, 60s)) << window->statusLabel()->text().toStdString();

    EXPECT_EQ(window->progressBar()->value(), 9);
    EXPECT_EQ(window->progressBar()->text(), QStringLiteral("9 z 9"));
    EXPECT_EQ(window->statusLabel()->text(), QStringLiteral("Hotovo: změřeno 9 z 9 úrovní."));
    QTableWidget *summary = window->summaryTable();
    ASSERT_EQ(summary->rowCount(), 2);
    EXPECT_EQ(summary->item(0, 0)->text(), QStringLiteral("Motor A"));
    EXPECT_NEAR(cell(summary, 0, 1), 30.0, 3.0);
    EXPECT_EQ(summary->item(0, 2)->text(), QStringLiteral("nenalezeno"));
    EXPECT_EQ(summary->item(1, 0)->text(), QStringLiteral("Motor B"));
    EXPECT_NEAR(cell(summary, 1, 2), 180.0, 3.0);
    EXPECT_NEAR(cell(summary, 1, 3), 180.0, 3.0);
    // The sweep's hysteresis: the simulator has none, its steady outputs agree both ways.
    EXPECT_NEAR(cell(summary, 0, 4), 0.0, 2.0);
    // A row per motor and step, each with a model.
    QTableWidget *levels = window->levelsTable();
    ASSERT_EQ(levels->rowCount(), 18);
    EXPECT_EQ(levels->item(5, 1)->text(), QStringLiteral("210→170"));
    EXPECT_EQ(levels->item(5, 2)->text(), QStringLiteral("dolů"));
    EXPECT_NEAR(cell(levels, 1, 4), 1.0, 0.1) << "A between 50 and 90";
    for (int row = 1; row < 18; ++row)
        EXPECT_NE(levels->item(row, 5)->text(), QStringLiteral("–")) << row;
    // Both branches of both motors plotted: 5 levels up, 4 back down.
    for (const auto &[curve, count] : {std::pair{0, 5}, std::pair{1, 4}, std::pair{2, 5}, std::pair{3, 4}})
        EXPECT_EQ(points(window->chart(), curve), count) << curve;
    // The motors got Stop after the last level, as the main window's Stop sends it.
    ASSERT_TRUE(waitFor([&] {
        const QStringList commands = sim.commands();
        return commands.size() >= stopCommands().size()
            && commands.mid(commands.size() - stopCommands().size()) == stopCommands();
    })) << sim.commands().join(u' ').toStdString();
    EXPECT_EQ(sim.commands().count(QStringLiteral("measure")), 9);

    // Saved as the command line's sweep writes it: every step, its set-points with it.
    QTemporaryDir folder;
    const QString csv = folder.filePath(QStringLiteral("rozsah.csv"));
    window->setPathChooser([&](QWidget *, const QString &) { return csv; });
    ASSERT_TRUE(window->saveButton()->isEnabled());
    window->saveButton()->click();
    const MeasurementFile::Steps read = MeasurementFile::readSteps(csv);
    ASSERT_EQ(read.steps.size(), 9u) << read.error.toStdString();
    EXPECT_EQ(read.steps[0].trigger()->setpoints, (Setpoints{50, 50}));
    EXPECT_EQ(read.steps[5].trigger()->from, (Setpoints{210, 210}));
    EXPECT_EQ(read.steps[8].trigger()->setpoints, (Setpoints{50, 50}));
    EXPECT_EQ(takeErrorBox(), QString());
    EXPECT_TRUE(sim.stop());
}

TEST_F(RangeWindowTest, StopMidSweepLeavesThePortOpenForTheMainWindow)
{
    SimulatedController sim({QStringLiteral("--fast"), QStringLiteral("--verbose")});
    openOn(sim);
    // Long enough between levels that Stop comes while one waits.
    window->settleField()->setValue(5.0);
    window->startButton()->click();
    ASSERT_TRUE(waitFor([&] { return window->progressBar()->value() == 1; }, 20s));
    EXPECT_TRUE(window->running());
    // A sweep's file opened meanwhile does not hide the one running.
    const QString opened = QStringLiteral("rozsah.csv");
    EXPECT_FALSE(window->showSweep({window->steps().measurements().front()}, opened));
    EXPECT_EQ(window->statusLabel()->text(),
              QStringLiteral("Soubor rozsah.csv se zde neukáže: měření rozsahu právě běží."));
    EXPECT_TRUE(window->running());
    EXPECT_EQ(window->steps().measurements().size(), 1u);
    const qsizetype before = sim.commands().size();
    window->stopButton()->click();
    EXPECT_FALSE(window->running());
    EXPECT_EQ(window->statusLabel()->text(), QStringLiteral("Zastaveno po 1 z 9 úrovní, motory zastaveny."));
    EXPECT_TRUE(window->startButton()->isEnabled());
    EXPECT_FALSE(window->stopButton()->isEnabled());
    // The one step measured can be kept.
    EXPECT_TRUE(window->saveButton()->isEnabled());
    ASSERT_TRUE(waitFor([&] { return sim.commands().size() >= before + stopCommands().size(); }));
    EXPECT_EQ(sim.commands().mid(before), stopCommands());
    EXPECT_TRUE(form->ComPort->isOpen());
    EXPECT_TRUE(portOpenState());

    // The main window measures on the same port afterwards.
    form->MotorA->setValue(100);
    form->MotorB->setValue(150);
    form->PrechodB->click();
    ASSERT_TRUE(waitFor([&] { return form->ContainerA.rowCount() == 80; }, 10s));
    EXPECT_EQ(form->currentMeasurement().trigger()->setpoints, (Setpoints{100, 150}));
    // No step of the stopped sweep follows it.
    ASSERT_TRUE(waitFor([&] { return sim.commands().count(QStringLiteral("measure")) >= 2; }));
    EXPECT_EQ(sim.commands().count(QStringLiteral("measure")), 2);
    EXPECT_EQ(takeErrorBox(), QString());
    EXPECT_TRUE(sim.stop());
}

// "Přechodovka" pressed in the main window while a level is measured: the store holds the main
// window's measurement, which the sweep must not take for its step; it ends and says why.
TEST_F(RangeWindowTest, APrechodovkaMeanwhileEndsTheSweep)
{
    SimulatedController sim({QStringLiteral("--fast")});
    openOn(sim);
    window->startButton()->click();
    ASSERT_TRUE(window->running());
    form->MotorA->setValue(100);
    form->MotorB->setValue(150);
    form->PrechodB->click();
    ASSERT_TRUE(waitFor([&] { return !window->running(); }, 10s));
    EXPECT_EQ(window->statusLabel()->text(), QStringLiteral("Měření rozsahu skončilo po 0 z 9 úrovní: Mezitím bylo "
                                                            "spuštěno jiné měření na stejném portu."));
    EXPECT_EQ(window->progressBar()->value(), 0);
    EXPECT_FALSE(window->saveButton()->isEnabled());
    ASSERT_TRUE(waitFor([&] { return form->ContainerA.rowCount() == 80; }, 10s));
    EXPECT_EQ(form->currentMeasurement().trigger()->setpoints, (Setpoints{100, 150}));
    EXPECT_TRUE(portOpenState());
    EXPECT_TRUE(sim.stop());
}

// Levels that are no staircase, and a port not open: nothing is sent, the window says why.
TEST_F(WindowTest, RangeWindowRefusesWhatItCannotSweep)
{
    form->RangeAction->trigger();
    RangeWindow *window = form->Range;
    ASSERT_NE(window, nullptr);
    window->levelsField()->setText(QStringLiteral("50, 50, 90"));
    window->startButton()->click();
    EXPECT_FALSE(window->running());
    EXPECT_TRUE(window->statusLabel()->text().startsWith(QStringLiteral("Úrovně musí být")));
    window->levelsField()->setText(QStringLiteral("50, 90"));
    window->startButton()->click();
    EXPECT_FALSE(window->running());
    EXPECT_EQ(window->statusLabel()->text(), QStringLiteral("Port není otevřený: otevřete jej v hlavním okně."));
    EXPECT_FALSE(window->saveButton()->isEnabled());
    // Made once: the command opens the same window again.
    form->RangeAction->trigger();
    EXPECT_EQ(form->Range, window);
    // It fits a 640×512 screen with room for its frame.
    EXPECT_LE(window->minimumSizeHint().width(), 620);
    EXPECT_LE(window->minimumSizeHint().height(), 480);
}

TEST(SweepLevels, TakesWhatTheCommandLinesLevelsTake)
{
    const struct {
        const char *text;
        std::optional<std::vector<int>> levels;
    } cases[] = {
        {"50,90,130", std::vector<int>{50, 90, 130}},
        {" 0 , 255 ", std::vector<int>{0, 255}},
        {"90,50,90", std::vector<int>{90, 50, 90}},
        {"50", std::nullopt},
        {"", std::nullopt},
        {"50,50", std::nullopt},
        {"50,,90", std::nullopt},
        {"-1,20", std::nullopt},
        {"20,256", std::nullopt},
        {"20,4.5", std::nullopt},
        {"20;40", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseSweepLevels(QString::fromUtf8(c.text)), c.levels) << c.text;
}

TEST(SweepLevels, UpAndDownVisitsEachLevelOnceEachWay)
{
    const MeasurementRun::Plan plan = sweepPlan({50, 90, 130}, true, 700ms);
    std::vector<int> order;
    for (const MeasurementRun::Step &step : plan.steps) {
        EXPECT_EQ(step.setpoints.a, step.setpoints.b);
        EXPECT_EQ(step.before, MeasurementRun::Step::Before::Hold);
        order.push_back(step.setpoints.a);
    }
    EXPECT_EQ(order, (std::vector<int>{50, 90, 130, 90, 50}));
    // The first from where the motors are, the rest after the settle.
    EXPECT_EQ(plan.steps.front().wait, 0ms);
    EXPECT_EQ(plan.steps.back().wait, 700ms);
    EXPECT_TRUE(plan.stopAtEnd);
    EXPECT_EQ(sweepPlan({50, 90}, false, 0ms).steps.size(), 2u);
}

} // namespace
