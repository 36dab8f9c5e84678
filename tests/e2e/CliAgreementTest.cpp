// The window and prechodovka-cli on the same input: the same bytes on the line for the same
// set-points, the same figures of the same response, the same tuning rows.
#include "appcore/MeasurementTexts.h"
#include "appcore/SamplePeriod.h"
#include "CliProcess.h"
#include "HexBytes.h"
#include "link/SampleTable.h"
#include "readout/MeasurementPanel.h"
#include "SimulatedController.h"
#include "tuning/ControllerTuning.h"
#include "WindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

namespace {

using namespace std::chrono_literals;

std::string captured(const QString &file)
{
    QFile capture(file);
    if (!capture.open(QIODevice::ReadOnly))
        return {};
    return capture.readAll().toStdString();
}

TEST_F(WindowTest, TheCommandLineSendsAndReadsAsTheWindowDoes)
{
    QTemporaryDir folder;
    const QString windowCapture = folder.filePath(QStringLiteral("window.bin"));
    const QString cliCapture = folder.filePath(QStringLiteral("cli.bin"));

    // The window: sliders at 100 and 150 (set by the program, they send nothing), then "Přechodovka".
    SimulatedController forWindow(
        {QStringLiteral("--fast"), QStringLiteral("--verbose"), QStringLiteral("--capture"), windowCapture});
    openPort(forWindow.path());
    ASSERT_TRUE(portOpenState()) << takeErrorBox().toStdString();
    form->MotorA->setValue(100);
    form->MotorB->setValue(150);
    form->PrechodB->click();
    ASSERT_TRUE(waitFor([&] { return form->ContainerA.rowCount() == 80; }, 10s));
    ASSERT_TRUE(waitFor([&] { return forWindow.commands().endsWith(QStringLiteral("measure")); }, 10s));
    const std::string windowBytes = captured(windowCapture);

    SimulatedController forCli({QStringLiteral("--fast"), QStringLiteral("--capture"), cliCapture});
    CliProcess cli;
    const auto run = cli.run({QStringLiteral("measure"), QString::fromStdString(forCli.path()), QStringLiteral("--a"),
                              QStringLiteral("100"), QStringLiteral("--b"), QStringLiteral("150")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(forCli.stop());
    const std::string cliBytes = captured(cliCapture);

    EXPECT_EQ(hexBytes(cliBytes), hexBytes(windowBytes));
    // Four set-point pairs and "measure", nothing else.
    std::string burst;
    for (int i = 0; i < 4; ++i)
        burst += std::string(">A\x64;>B\x96;");
    EXPECT_EQ(hexBytes(windowBytes), hexBytes(burst + ">M;"));

    // Both measured the same response from rest: the read-out's cells are the table's. And the
    // window's data saved as "Uložit data…" saves them, analyzed, read the same again.
    QFile saved(folder.filePath(QStringLiteral("window.csv")));
    ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
    saved.write(QByteArray::fromStdString(sampleTable(form->currentMeasurement(), ',')));
    saved.close();
    CliProcess analyze;
    const auto analyzed = analyze.run({QStringLiteral("analyze"), saved.fileName()});
    ASSERT_EQ(analyzed.exitCode, 0) << analyzed.err;

    const auto expectReadoutCells = [&](const std::string &table) {
        for (Motor motor : BothMotors) {
            QStringList cells;
            for (int column = 0; column < MeasurementTexts::ColumnCount; ++column)
                cells << form->Readout->cell(motor, column)->text();
            SCOPED_TRACE(cells.join(QLatin1Char('|')).toStdString());
            // The table's row of this motor, cells apart by two spaces or more, the motor's name first.
            const int line = static_cast<int>(motorIndex(motor)) + 2;
            const QString row = QString::fromStdString(table).section(QLatin1Char('\n'), line, line);
            EXPECT_EQ(row.split(QRegularExpression(QStringLiteral("\\s{2,}"))).mid(1), cells) << table;
        }
    };
    expectReadoutCells(run.out);
    expectReadoutCells(analyzed.out);

    // With the sample period both give times, in the same words: "450 ms", not "450,0 ms".
    form->Period->setValue(10.0);
    ASSERT_TRUE(form->Readout->cell(Motor::A, MeasurementTexts::Settling)->text().endsWith(QStringLiteral(" ms")));
    CliProcess timed;
    const auto inMs =
        timed.run({QStringLiteral("analyze"), saved.fileName(), QStringLiteral("--period"), QStringLiteral("10")});
    ASSERT_EQ(inMs.exitCode, 0) << inMs.err;
    expectReadoutCells(inMs.out);
    form->Period->setValue(std::nullopt);
    form->ZavriB->click();
    EXPECT_TRUE(forWindow.stop());
}

TEST_F(WindowTest, TheCommandLinesTuningRowsAreTheTuningWindows)
{
    // The window measures and opens its tuning (Ctrl+T) with the sample period at motor-sim's 10 ms.
    SimulatedController forWindow({QStringLiteral("--fast")});
    openPort(forWindow.path());
    ASSERT_TRUE(portOpenState()) << takeErrorBox().toStdString();
    form->MotorA->setValue(100);
    form->MotorB->setValue(150);
    form->PrechodB->click();
    ASSERT_TRUE(waitFor([&] { return form->ContainerA.rowCount() == 80; }, 10s));
    form->Period->setValue(10.0);
    form->Tuning->windowAction()->trigger();
    TuningWindow *window = form->Tuning->tuningWindow();
    ASSERT_NE(window, nullptr);

    // The command line measures the same step from rest and tunes motor A by every rule.
    SimulatedController forCli({QStringLiteral("--fast")});
    CliProcess cli;
    const auto run =
        cli.run({QStringLiteral("measure"), QString::fromStdString(forCli.path()), QStringLiteral("--a"),
                 QStringLiteral("100"), QStringLiteral("--b"), QStringLiteral("150"), QStringLiteral("--tune"),
                 QStringLiteral("--rule"), QStringLiteral("all"), QStringLiteral("--motor"), QStringLiteral("A"),
                 QStringLiteral("--period"), QStringLiteral("10")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(forCli.stop());
    // The rows after the tuning table's header, cells apart by two spaces or more: the motor, the
    // rule, the controller, then the window's columns.
    const QStringList lines = QString::fromStdString(run.out).split(QLatin1Char('\n'));
    const auto header = std::find_if(lines.begin(), lines.end(),
                                     [](const QString &line) { return line.contains(QStringLiteral("Pravidlo")); });
    ASSERT_NE(header, lines.end()) << run.out;
    QList<QStringList> rows;
    for (auto line = header + 1; line != lines.end() && line->startsWith(QStringLiteral("Motor A")); ++line) {
        QStringList cells = line->split(QRegularExpression(QStringLiteral("\\s{2,}")));
        while (cells.size() < 3 + window->table()->model()->columnCount())
            cells << QString(); // an empty note
        rows << cells;
    }
    ASSERT_EQ(rows.size(), 2 * window->table()->model()->rowCount()) << run.out;

    // PI rows first, then PID, rule by rule: each the window's row for that controller.
    for (int controller = 0; controller < 2; ++controller) {
        window->controllerBox()->setCurrentIndex(controller);
        SCOPED_TRACE(window->controllerBox()->currentText().toStdString());
        for (int row = 0; row < window->table()->model()->rowCount(); ++row) {
            QStringList shown{QStringLiteral("Motor A"),
                              window->table()->model()->headerData(row, Qt::Vertical).toString(),
                              window->controllerBox()->currentText()};
            for (int column = 0; column < window->table()->model()->columnCount(); ++column)
                shown << window->table()->model()->index(row, column).data().toString();
            EXPECT_EQ(rows[2 * row + controller], shown);
        }
    }
    form->Period->setValue(std::nullopt);
    form->ZavriB->click();
    EXPECT_TRUE(forWindow.stop());
}

// What a capture file holds past `from`, once `count` bytes are there.
std::string capturedAfter(const QString &file, std::size_t from, std::size_t count)
{
    waitFor([&] { return captured(file).size() >= from + count; }, 10s);
    return captured(file).substr(std::min(from, captured(file).size()));
}

TEST_F(WindowTest, TheCommandLineSendsTheWindowsBytesForEverySetPoint)
{
    QTemporaryDir folder;
    const QString windowCapture = folder.filePath(QStringLiteral("window.bin"));
    const QString cliCapture = folder.filePath(QStringLiteral("cli.bin"));
    SimulatedController forWindow({QStringLiteral("--fast"), QStringLiteral("--capture"), windowCapture});
    SimulatedController forCli({QStringLiteral("--fast"), QStringLiteral("--capture"), cliCapture});
    openPort(forWindow.path());
    ASSERT_TRUE(portOpenState()) << takeErrorBox().toStdString();

    // The ends of the range, and values that are the frame's own '>' (62) and ';' (59): raw bytes.
    const std::pair<int, int> cases[] = {{0, 0}, {255, 255}, {62, 59}, {59, 62}, {1, 254}};
    for (const auto &[a, b] : cases) {
        SCOPED_TRACE(std::to_string(a) + ", " + std::to_string(b));
        std::string burst;
        for (int i = 0; i < 4; ++i)
            burst += std::string(">A") + char(a) + ";>B" + char(b) + ";";
        burst += ">M;";

        const std::size_t windowFrom = captured(windowCapture).size();
        form->MotorA->setValue(a);
        form->MotorB->setValue(b);
        form->PrechodB->click();
        const std::string windowBytes = capturedAfter(windowCapture, windowFrom, burst.size());

        const std::size_t cliFrom = captured(cliCapture).size();
        CliProcess cli;
        const auto run =
            cli.run({QStringLiteral("measure"), QString::fromStdString(forCli.path()), QStringLiteral("--a"),
                     QString::number(a), QStringLiteral("--b"), QString::number(b), QStringLiteral("-q")});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const std::string cliBytes = capturedAfter(cliCapture, cliFrom, burst.size());

        EXPECT_EQ(hexBytes(cliBytes), hexBytes(windowBytes));
        EXPECT_EQ(hexBytes(windowBytes), hexBytes(burst));
    }
    form->ZavriB->click();
    EXPECT_TRUE(forWindow.stop());
    EXPECT_TRUE(forCli.stop());
}

} // namespace
