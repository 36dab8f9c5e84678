// "Historie…" over a journal folder of the test's making: the list newest first with its
// figures, undated names last and broken files with their reason, the checked measurements
// drawn together each in a style of its own that it keeps, with their figures side by side,
// measurements the journal writes joining an open window, opening one in the main window,
// moving one to the trash, and the window's place kept for the next time.
#include "analysis/StepFigures.h"
#include "appcore/MeasurementTexts.h"
#include "appcore/SamplePeriod.h"
#include "chart/Chart.h"
#include "display/CurveColours.h"
#include "journal/HistoryWindow.h"
#include "journal/MeasurementHistory.h"
#include "journal/MeasurementJournal.h"
#include "link/SampleTable.h"
#include "readout/MeasurementPanel.h"
#include "WindowTest.h"

#include <QAction>
#include <QCoreApplication>
#include <QTest>
#include <QDir>
#include <QLabel>
#include <QTableView>
#include <QTableWidget>

#include <map>
#include <set>
#include <tuple>

namespace {

// Builds a measurement of two ramps held at a setpoint: motor A climbs 4 a pair up to a, motor B 2
// a pair up to b. For example, stepTo(120, 90) reaches 120 at pair 30 and 90 at pair 45, then
// stays flat to the last pair.
Measurement stepTo(int a, int b, int pairs = 100)
{
    SampleStore store;
    for (int i = 0; i < pairs; ++i) {
        // std::min caps the ramp, so a setpoint of 0 gives a flat line from the first pair, as the
        // A0 file in SetUp has.
        store.SamplesA[static_cast<std::size_t>(i)] = std::min(a, i * 4);
        store.SamplesB[static_cast<std::size_t>(i)] = std::min(b, i * 2);
    }
    // Only the first pairs entries count; stepTo(60, 30, 80) stores 80 pairs, not the default 100.
    store.SampleCount = pairs;
    // No trigger is given, so the measurement has no setpoints of its own; the setpoints the list
    // shows come from the file names only.
    return Measurement(store, std::nullopt, "x");
}

// Fixture that empties the journal's own folder and fills it with four journal files and one stray
// file before each test, so row counts and row order are known in every test.
class HistoryTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The folder is taken from the journal itself, so the window reads the same folder these
        // files go to.
        folder = form->Journal->folder();
        // Ended ahead of the wipe below, so the order is: end the measurement, remove the folder,
        // recreate it, write the files.
        form->Journal->measurementEnded();
        // removeRecursively also deletes the folder itself; mkpath then recreates it, and the
        // ASSERT stops the setup if that fails.
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        // Written out of order; the list sorts them.
        write(QStringLiteral("prechodovka-2026-12-15-061233-A100-B150.csv"), stepTo(100, 150));
        write(QStringLiteral("prechodovka-2026-12-16-090000.csv"), stepTo(60, 30, 80));
        write(QStringLiteral("prechodovka-2026-12-15-061233-A100-B150-2.csv"), stepTo(120, 90));
        write(QStringLiteral("prechodovka-2026-12-14-235959-A0-B255.csv"), stepTo(0, 255));
        // Not the journal's: not listed.
        QFile other(QDir(folder).filePath(QStringLiteral("poznamky.txt")));
        // Opening for writing creates the empty file; it is closed when the QFile leaves scope.
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    }

    // Writes a measurement as the comma-separated sample table, the same text the journal reads
    // back. The ASSERT needs a void function, so failures cannot be returned to the caller.
    void write(const QString &name, const Measurement &measurement)
    {
        QFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(sampleTable(measurement, ',')));
    }

    // Opens the window through its action, as Ctrl+H would. Triggering it again on an open window
    // makes it read the folder anew.
    HistoryWindow *openHistory()
    {
        form->History->historyAction()->trigger();
        return form->History->window();
    }

    // Display text of one cell of the journal list, for comparing with the expected strings.
    QString cell(HistoryWindow *history, int row, int column)
    {
        return history->list()->data(history->list()->index(row, column), Qt::DisplayRole).toString();
    }

    // Checks or, with checked false, unchecks a row through the model's check-state role, as a
    // click on its box would.
    void check(HistoryWindow *history, int row, bool checked = true)
    {
        history->list()->setData(history->list()->index(row, JournalListModel::Checked),
                                 checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }

    // How the chart draws each checked measurement, by its file: colour, motor A's line, width.
    using Drawn = std::map<QString, std::tuple<QRgb, Qt::PenStyle, int>>;
    // Maps each checked file's path to the style of its motor A curve. It relies on the chart
    // holding two curves per checked row, in checked-row order: A at 2i and B at 2i+1.
    Drawn drawn(HistoryWindow *history)
    {
        Drawn styles;
        const std::vector<int> rows = history->list()->checkedRows();
        // A mismatch here is reported, but the loop bound below keeps curve() from being asked for
        // an index past the last curve.
        EXPECT_EQ(history->chart()->curveCount(), 2 * static_cast<int>(rows.size()));
        for (std::size_t i = 0; i < rows.size() && 2 * static_cast<int>(i) < history->chart()->curveCount(); ++i) {
            const ChartCurve &a = history->chart()->curve(2 * static_cast<int>(i));
            styles[history->list()->entry(rows[i]).path] = {a.color().rgb(), a.penStyle(), a.penWidth()};
        }
        return styles;
    }

    // Path of the journal folder, set in SetUp and used by write() and the tests.
    QString folder;
};

// Row order, setpoints and figures of the four files from SetUp, and a fresh read when the window
// is reopened.
TEST_F(HistoryTest, ListsTheJournalNewestFirstWithSetpointsAndFigures)
{
    HistoryWindow *history = openHistory();
    ASSERT_TRUE(history->isVisible());
    EXPECT_EQ(form->History->historyAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
    // The stray text file is not counted.
    ASSERT_EQ(history->list()->rowCount(), 4);
    const QStringList times{QStringLiteral("2026-12-16 09:00:00"), QStringLiteral("2026-12-15 06:12:33"),
                            QStringLiteral("2026-12-15 06:12:33"), QStringLiteral("2026-12-14 23:59:59")};
    // The file without setpoints in its name shows a dash.
    const QStringList setpointsA{QStringLiteral("–"), QStringLiteral("100"), QStringLiteral("100"),
                                 QStringLiteral("0")};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(cell(history, row, JournalListModel::Time), times[row]) << row;
        EXPECT_EQ(cell(history, row, JournalListModel::SetpointA), setpointsA[row]) << row;
    }
    // The figures are the read-out's for the file's pairs: the clash's "-2" file is 120/90.
    const QStringList rowA = MeasurementTexts::row(measurementFigures(stepTo(120, 90)).a);
    EXPECT_EQ(cell(history, 1, JournalListModel::FirstFigure), rowA[MeasurementTexts::Rise]);
    EXPECT_EQ(cell(history, 1, JournalListModel::FirstFigure + 1), rowA[MeasurementTexts::Overshoot]);
    // With the sample period set in the main window, the list's times are in ms as the read-out's.
    form->Period->setValue(10.0);
    EXPECT_EQ(cell(history, 1, JournalListModel::FirstFigure),
              MeasurementTexts::row(measurementFigures(stepTo(120, 90)).a, 10.0)[MeasurementTexts::Rise]);
    EXPECT_TRUE(cell(history, 1, JournalListModel::FirstFigure).endsWith(QStringLiteral(" ms")));
    // Back to times in samples.
    form->Period->setValue(std::nullopt);

    // Read anew when opened again: a file written meanwhile is there.
    write(QStringLiteral("prechodovka-2026-12-17-100000-A1-B2.csv"), stepTo(1, 2));
    // history is not reassigned after reopening, so the window that comes back is expected to be
    // the same object.
    history->close();
    openHistory();
    ASSERT_EQ(history->list()->rowCount(), 5);
    // The file just written is the newest, so it is row 0, and B2 from its name becomes setpoint
    // B.
    EXPECT_EQ(cell(history, 0, JournalListModel::SetpointB), QStringLiteral("2"));
}

// Checks rows 0, 1 and 3 and looks at their curves, legend and side-by-side figures.
TEST_F(HistoryTest, CheckedMeasurementsAreDrawnTogetherInDistinctColoursWithFiguresSideBySide)
{
    HistoryWindow *history = openHistory();
    for (int row : {0, 1, 3})
        check(history, row);
    Chart *chart = history->chart();
    // Two curves for each checked row, A then B.
    ASSERT_EQ(chart->curveCount(), 6);
    std::set<QRgb> colours;
    for (int i = 0; i < chart->curveCount(); i += 2) {
        EXPECT_EQ(chart->curve(i).color(), chart->curve(i + 1).color());
        EXPECT_EQ(chart->curve(i).penStyle(), Qt::SolidLine);
        EXPECT_EQ(chart->curve(i + 1).penStyle(), Qt::DashLine);
        EXPECT_TRUE(chart->curve(i).drawsSomething());
        colours.insert(chart->curve(i).color().rgb());
    }
    // Each of the three measurements has its own colour.
    EXPECT_EQ(colours.size(), 3u);
    EXPECT_EQ(history->figures()->columnCount(), 3);
    // One figures column per checked row in list order, so column 2 is row 3, the A0 B255 file.
    EXPECT_EQ(history->figures()->horizontalHeaderItem(0)->text(), QStringLiteral("2026-12-16 09:00:00 bez spuštění"));
    EXPECT_EQ(history->figures()->horizontalHeaderItem(2)->text(), QStringLiteral("2026-12-14 23:59:59 A0 B255"));
    // Final value of motor B (the 80th pair's): 30, 90 and 158 side by side.
    const int finalB = MeasurementTexts::ColumnCount + MeasurementTexts::Final;
    EXPECT_EQ(history->figures()->item(finalB, 0)->text(), QStringLiteral("30"));
    EXPECT_EQ(history->figures()->item(finalB, 1)->text(), QStringLiteral("90"));
    // 158 is 2·79, B's value at the 80th pair of stepTo(0, 255), even though 100 pairs were
    // generated; opening this file at 545 likewise gives 80 rows.
    EXPECT_EQ(history->figures()->item(finalB, 2)->text(), QStringLiteral("158"));
    const int riseA = MeasurementTexts::Rise;
    // Rise times read in samples, as " vz.", while no period is set.
    EXPECT_TRUE(history->figures()->item(riseA, 1)->text().endsWith(QStringLiteral(" vz.")));
    form->Period->setValue(10.0);
    EXPECT_TRUE(history->figures()->item(riseA, 1)->text().endsWith(QStringLiteral(" ms")));
    form->Period->setValue(std::nullopt);
    EXPECT_TRUE(history->legend()->text().contains(QStringLiteral("A0 B255")));
    EXPECT_TRUE(history->legend()->text().contains(CurveColours::Sequence[0].name()));

    // Row 0 is already checked, so checking it again must not add curves; one uncheck then leaves
    // 4.
    check(history, 0);
    history->list()->setData(history->list()->index(0, JournalListModel::Checked), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(chart->curveCount(), 4);
}

// Motor letters in the list headers, figure rows and curve names.
TEST_F(HistoryTest, EachMotorsColumnsRowsAndCurvesBearItsLetter)
{
    HistoryWindow *history = openHistory();
    const QStringList listed{QStringLiteral("Náběh A"), QStringLiteral("Překmit A"), QStringLiteral("Ustálení A"),
                             QStringLiteral("Náběh B"), QStringLiteral("Překmit B"), QStringLiteral("Ustálení B")};
    for (int i = 0; i < listed.size(); ++i)
        EXPECT_EQ(
            history->list()->headerData(JournalListModel::FirstFigure + i, Qt::Horizontal, Qt::DisplayRole).toString(),
            listed[i]);
    // Motor B's rise under its own header: 120/90 rises by 4 and by 2 a sample, A's 10-90 % in
    // 24 samples, B's in 36.
    EXPECT_EQ(cell(history, 1, JournalListModel::FirstFigure), QStringLiteral("24,0 vz."));
    EXPECT_EQ(cell(history, 1, JournalListModel::FirstFigure + 3), QStringLiteral("36,0 vz."));

    check(history, 1);
    const QStringList rows{QStringLiteral("Počátek A"), QStringLiteral("Konec A"),    QStringLiteral("Náběh A"),
                           QStringLiteral("Překmit A"), QStringLiteral("Ustálení A"), QStringLiteral("Počátek B"),
                           QStringLiteral("Konec B"),   QStringLiteral("Náběh B"),    QStringLiteral("Překmit B"),
                           QStringLiteral("Ustálení B")};
    // Five figures per motor, ten rows in all.
    ASSERT_EQ(history->figures()->rowCount(), rows.size());
    for (int row = 0; row < rows.size(); ++row)
        EXPECT_EQ(history->figures()->verticalHeaderItem(row)->text(), rows[row]);
    EXPECT_EQ(history->figures()->item(MeasurementTexts::ColumnCount + MeasurementTexts::Final, 0)->text(),
              QStringLiteral("90"));
    ASSERT_EQ(history->chart()->curveCount(), 2);
    // Curve names are the figures column's header plus the motor letter.
    EXPECT_EQ(history->chart()->curve(0).name(), QStringLiteral("2026-12-15 06:12:33 A100 B150 A"));
    EXPECT_EQ(history->chart()->curve(1).name(), QStringLiteral("2026-12-15 06:12:33 A100 B150 B"));
}

// Twenty checked measurements must each get a distinct combination of colour, line style and
// width.
TEST_F(HistoryTest, EachCheckedMeasurementKeepsAStyleOfItsOwn)
{
    // 20 measurements, a minute apart.
    for (int minute = 0; minute < 16; ++minute)
        write(QStringLiteral("prechodovka-2026-11-01-10") + QStringLiteral("%1").arg(minute, 2, 10, QLatin1Char('0'))
                  + QStringLiteral("00-A%1-B9.csv").arg(minute * 10),
              stepTo(minute * 10, 9));
    HistoryWindow *history = openHistory();
    // Sixteen new files plus the four from SetUp.
    ASSERT_EQ(history->list()->rowCount(), 20);
    for (int row = 0; row < 20; ++row)
        check(history, row);
    const Drawn all = drawn(history);
    std::set<std::tuple<QRgb, Qt::PenStyle, int>> distinct;
    for (const auto &[path, style] : all)
        distinct.insert(style);
    EXPECT_EQ(distinct.size(), 20u);
    // Motor B of each in a line of its own, never motor A's.
    for (int i = 0; i < history->chart()->curveCount(); i += 2)
        EXPECT_NE(history->chart()->curve(i).penStyle(), history->chart()->curve(i + 1).penStyle()) << i;
    // The palette's colours first, each once.
    std::set<QRgb> firstSeven;
    // The first seven drawn measurements differ in colour alone.
    for (int row = 0; row < 7; ++row)
        firstSeven.insert(history->chart()->curve(2 * row).color().rgb());
    EXPECT_EQ(firstSeven.size(), 7u);

    // Unchecked, or gone to the trash: the others keep theirs, and the next checked takes the
    // style that came free.
    const QString unchecked = history->list()->entry(2).path;
    check(history, 2, false);
    const QString removed = history->list()->entry(5).path;
    history->list()->remove(5);
    Drawn expected = all;
    expected.erase(unchecked);
    expected.erase(removed);
    EXPECT_EQ(drawn(history), expected);
    check(history, 2);
    // The style that came free goes back to the same file when it is checked again.
    EXPECT_EQ(drawn(history).at(unchecked), all.at(unchecked));
}

// A name with an impossible date sorts last as undated, and a file with an out-of-range value
// shows its reason.
TEST_F(HistoryTest, BrokenFilesSayWhyAndNamesWithoutARealDateComeLast)
{
    // The name carries A999, yet the list shows a dash for its setpoint, because the name is not
    // read as a journal date and setpoints.
    write(QStringLiteral("prechodovka-2026-99-99-999999-A999-B999.csv"), stepTo(10, 20));
    const QString broken = QDir(folder).filePath(QStringLiteral("prechodovka-2026-12-13-100000-A1-B2.csv"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file's third line, header included, holds 300, beyond 0–255; the reason names that
        // line as "řádek 3".
        file.write("sample,motor_a,motor_b\n0,1,2\n1,300,2\n");
    }
    HistoryWindow *history = openHistory();
    // Both files are listed: the dated broken one is the oldest dated row 4, and the undated one
    // is row 5.
    ASSERT_EQ(history->list()->rowCount(), 6);
    EXPECT_EQ(cell(history, 5, JournalListModel::Time), QStringLiteral("bez data"));
    EXPECT_EQ(cell(history, 5, JournalListModel::SetpointA), QStringLiteral("–"));
    EXPECT_EQ(cell(history, 4, JournalListModel::Time), QStringLiteral("2026-12-13 10:00:00"));
    const QModelIndex reason = history->list()->index(4, JournalListModel::FirstFigure);
    // The reason takes the place of the first figure; the tooltip adds the file's path in native
    // separators.
    EXPECT_EQ(reason.data(Qt::DisplayRole).toString(), QStringLiteral("nečitelný: řádek 3: hodnota mimo 0–255"));
    EXPECT_EQ(reason.data(Qt::ToolTipRole).toString(),
              QStringLiteral("Soubor %1 není tabulka měření: řádek 3: hodnota mimo 0–255")
                  .arg(QDir::toNativeSeparators(broken)));
    // Checked, it draws nothing and its column of figures says why.
    check(history, 4);
    // A broken file adds no curves, only a figures column with its reason.
    EXPECT_EQ(history->chart()->curveCount(), 0);
    ASSERT_EQ(history->figures()->columnCount(), 1);
    ASSERT_NE(history->figures()->item(0, 0), nullptr);
    EXPECT_EQ(history->figures()->item(0, 0)->text(), QStringLiteral("řádek 3: hodnota mimo 0–255"));
}

TEST_F(HistoryTest, AnOpenWindowTakesInWhatTheJournalWritesAndKeepsItsChecks)
{
    HistoryWindow *history = openHistory();
    // Axis ranges of an empty chart, to compare with once everything is unchecked again.
    const ValueRange emptyX = history->chart()->xAxis().range();
    const ValueRange emptyY = history->chart()->yAxis().range();
    check(history, 1);
    check(history, 3);
    const Drawn before = drawn(history);
    ASSERT_EQ(before.size(), 2u);

    // The newest, on top, drawn with 85 pairs and then with its late ones.
    SampleStore store;
    for (int i = 0; i < 100; ++i)
        store.SamplesA[static_cast<std::size_t>(i)] = store.SamplesB[static_cast<std::size_t>(i)] = std::min(i, 70);
    // 100 values are filled, but only 85 count at first; the same store later shows all 100.
    store.SampleCount = 85;
    // Setpoints 7 and 8 and a time newer than every file, so the journal's file becomes row 0.
    const Measurement::Trigger trigger{{7, 8},
                                       std::chrono::system_clock::time_point(std::chrono::milliseconds(
                                           QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5)).toMSecsSinceEpoch()))};
    form->showMeasurement(Measurement(store, trigger, "COM1"));
    // The journal writes the file; polling waits until the open window has added its row.
    ASSERT_TRUE(QTest::qWaitFor([&] { return history->list()->rowCount() == 5; }));
    EXPECT_EQ(cell(history, 0, JournalListModel::SetpointA), QStringLiteral("7"));
    // The new row arrives unchecked and leaves the drawn curves as they were.
    EXPECT_EQ(drawn(history), before);
    check(history, 0);
    EXPECT_EQ(history->list()->measurement(0)->pairs().size(), 85u);
    store.SampleCount = 100;
    // Same trigger with more pairs: the existing row gets the longer measurement and no fifth file
    // is added, as the count of 5 below shows.
    form->showMeasurement(Measurement(store, trigger, "COM1"));
    form->Journal->measurementEnded();
    QCoreApplication::processEvents();
    EXPECT_EQ(history->list()->rowCount(), 5);
    EXPECT_EQ(history->list()->measurement(0)->pairs().size(), 100u);

    // Ctrl+H again reads the folder anew and keeps what is checked and drawn.
    const Drawn three = drawn(history);
    openHistory();
    EXPECT_EQ(history->list()->rowCount(), 5);
    EXPECT_EQ(drawn(history), three);

    // Nothing checked: the axes as the window started.
    for (const int row : history->list()->checkedRows())
        check(history, row, false);
    EXPECT_EQ(history->chart()->xAxis().range().min, emptyX.min);
    EXPECT_EQ(history->chart()->xAxis().range().max, emptyX.max);
    EXPECT_EQ(history->chart()->yAxis().range().min, emptyY.min);
    EXPECT_EQ(history->chart()->yAxis().range().max, emptyY.max);
}

// The journal's writer and the history's window both wait for their first use: a measurement
// drawn before either was needed is on disk, and in the list the first time the window opens.
TEST_F(HistoryTest, AMeasurementDrawnBeforeTheHistoryFirstOpensIsInItsList)
{
    // A measurement that ramps to 40 over 80 pairs, with setpoints 9 and 11, shown before the
    // history window ever opens.
    SampleStore store;
    for (int i = 0; i < 80; ++i)
        store.SamplesA[static_cast<std::size_t>(i)] = store.SamplesB[static_cast<std::size_t>(i)] = std::min(i, 40);
    store.SampleCount = 80;
    const Measurement::Trigger trigger{{9, 11},
                                       std::chrono::system_clock::time_point(std::chrono::milliseconds(
                                           QDateTime(QDate(2031, 5, 6), QTime(7, 8, 9)).toMSecsSinceEpoch()))};
    form->showMeasurement(Measurement(store, trigger, "COM1"));
    // Ended before the window first opens, so its file must already be in the folder when the list
    // is read.
    form->Journal->measurementEnded();

    HistoryWindow *history = openHistory();
    // Four files from SetUp plus this one, which is the newest.
    ASSERT_EQ(history->list()->rowCount(), 5);
    EXPECT_EQ(cell(history, 0, JournalListModel::Time), QStringLiteral("2031-05-06 07:08:09"));
    EXPECT_EQ(cell(history, 0, JournalListModel::SetpointA), QStringLiteral("9"));
    ASSERT_TRUE(history->list()->measurement(0));
    EXPECT_EQ(history->list()->measurement(0)->pairs().size(), 80u);
}

TEST_F(HistoryTest, OpensAMeasurementInTheMainWindowAndMovesOneToTheTrash)
{
    HistoryWindow *history = openHistory();
    // Row 3 is the A0 B255 file; opening it loads its 80 pairs into the main window.
    history->view()->selectRow(3);
    history->openButton()->click();
    EXPECT_EQ(form->Readout->status()->text(), QStringLiteral("Otevřeno: prechodovka-2026-12-14-235959-A0-B255.csv"));
    ASSERT_EQ(form->ContainerB.rowCount(), 80);
    // Column 2 of the main window's table holds motor B: 2·79 at the last row.
    EXPECT_EQ(form->ContainerB.row(79).value(2), 158);

    // Whether this system has a trash at all (Wine has none): a scratch file tells.
    QFile probe(QDir(folder).filePath(QStringLiteral("probe.txt")));
    ASSERT_TRUE(probe.open(QIODevice::WriteOnly));
    probe.close();
    const bool trashWorks = probe.moveToTrash();

    const QString trashed = QDir(folder).filePath(QStringLiteral("prechodovka-2026-12-16-090000.csv"));
    history->view()->selectRow(0);
    // Trashing row 0 must not raise a message box; a failure shows only in the window's trash
    // error label.
    history->trashButton()->click();
    EXPECT_EQ(takeErrorBox(), QString());
    if (trashWorks) {
        EXPECT_FALSE(QFile::exists(trashed));
        // With the newest file gone, the A100 file moves up to row 0.
        ASSERT_EQ(history->list()->rowCount(), 3);
        EXPECT_EQ(cell(history, 0, JournalListModel::SetpointA), QStringLiteral("100"));
        EXPECT_TRUE(history->trashError()->text().isEmpty());
    } else {
        // The file and its row stay, and the window says why.
        EXPECT_TRUE(QFile::exists(trashed));
        EXPECT_EQ(history->list()->rowCount(), 4);
        EXPECT_TRUE(history->trashError()->text().startsWith(
            QStringLiteral("Soubor %1 nelze přesunout do koše: ").arg(QDir::toNativeSeparators(trashed))))
            << history->trashError()->text().toStdString();
    }
}

// Moves and resizes the window, destroys and rebuilds the main window, and expects the new history
// window in the same frame position and size.
TEST_F(HistoryTest, ThePlaceOfTheWindowIsKeptForTheNextStart)
{
    HistoryWindow *history = openHistory();
    history->move(21, 43);
    history->resize(700, 450);
    history->close();
    // The old form is destroyed here, so its window's position and size must be saved by then to
    // reach the next one.
    form.reset();
    form = std::make_unique<TForm1>();
    form->show();
    history = openHistory();
    EXPECT_EQ(history->frameGeometry().topLeft(), QPoint(21, 43));
    EXPECT_EQ(history->size(), QSize(700, 450));
}

} // namespace
