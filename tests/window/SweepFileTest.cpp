// A sweep's file (several measurements one after another, as "Pracovní rozsah" and the command
// line's sweep save it) opened by "Otevřít měření…" and from the history: the whole sweep in the
// range window, its last step on the main chart; damaged, one box naming its line.
#include "chart/Chart.h"
#include "journal/HistoryWindow.h"
#include "journal/MeasurementHistory.h"
#include "journal/MeasurementJournal.h"
#include "journal/MeasurementOpening.h"
#include "link/SampleTable.h"
#include "link/SweepTable.h"
#include "range/RangeWindow.h"
#include "readout/MeasurementPanel.h"
#include "WindowTest.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

// The staircase 40, 80, 120 and back down: motor A settles 20 below the level, B on it, each
// reaching it linearly over 20 samples from where the step before left it.
constexpr int Levels[] = {40, 80, 120, 80, 40};

int towards(int from, int to, int i)
{
    return from + (to - from) * std::min(i, 20) / 20;
}

std::vector<Measurement> staircase()
{
    std::vector<Measurement> steps;
    int before = 0;
    for (const int level : Levels) {
        SampleStore store;
        for (int i = 0; i < 100; ++i) {
            store.SamplesA[static_cast<std::size_t>(i)] = towards(std::max(0, before - 20), level - 20, i);
            store.SamplesB[static_cast<std::size_t>(i)] = towards(before, level, i);
        }
        store.SampleCount = 100;
        const auto to = static_cast<std::uint8_t>(level);
        const auto from = static_cast<std::uint8_t>(before);
        const Measurement::Trigger trigger({to, to}, std::chrono::sys_days{std::chrono::December / 15 / 2026},
                                           Setpoints{from, from});
        steps.emplace_back(store, trigger, "COM1");
        steps.back().setSamplePeriodMs(10.0);
        before = level;
    }
    return steps;
}

class SweepFileTest : public WindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        WindowTest::SetUp();
    }

    QString write(const QString &folder, const QString &name, const std::string &bytes)
    {
        const QString path = QDir(folder).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(bytes));
        return path;
    }

    void open(const QString &path)
    {
        form->Opening->setFileAsker([path](const QString &, const QString &) { return path; });
        form->Opening->openAction()->trigger();
    }

    // A number as the table shows it, in the language's decimal comma; -1000 for none.
    static double number(QTableWidget *table, int row, int column)
    {
        const QTableWidgetItem *item = table->item(row, column);
        bool ok = false;
        const double value = item ? QLocale(QLocale::Czech).toDouble(item->text(), &ok) : 0.0;
        return ok ? value : -1000.0;
    }

    static int points(const Chart *chart, int curve)
    {
        const ChartCurve &c = chart->curve(curve);
        return c.lastLine() < c.firstLine() ? 0 : c.lastLine() - c.firstLine() + 1;
    }

    // The range window shows the staircase read from `path`; the main chart its last step.
    void expectStaircaseShown(const QString &path)
    {
        ASSERT_NE(form->Range, nullptr);
        RangeWindow *window = form->Range;
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->statusLabel()->text(),
                  QStringLiteral("Otevřeno ze souboru %1, úrovní: 5.").arg(QDir::toNativeSeparators(path)));
        EXPECT_EQ(window->progressBar()->text(), QStringLiteral("5 z 5"));
        // Both motors stepped: a row each in the range, a row per motor and step below.
        QTableWidget *summary = window->summaryTable();
        ASSERT_EQ(summary->rowCount(), 2);
        EXPECT_EQ(summary->item(0, 0)->text(), QStringLiteral("Motor A"));
        // A settles on level − 20: the line through 40 → 20 and 80 → 60 meets 0 at 20; 120 → 100
        // is on it, so no limit; the same outputs both ways, so no hysteresis.
        EXPECT_NEAR(number(summary, 0, 1), 20.0, 0.5);
        EXPECT_EQ(summary->item(0, 2)->text(), QStringLiteral("nenalezeno"));
        EXPECT_NEAR(number(summary, 0, 4), 0.0, 0.5);
        EXPECT_EQ(summary->item(1, 0)->text(), QStringLiteral("Motor B"));
        QTableWidget *levels = window->levelsTable();
        ASSERT_EQ(levels->rowCount(), 10);
        // Slope 1 between any two levels: 40 output counts over 40 set-point counts.
        EXPECT_NEAR(number(levels, 1, 4), 1.0, 0.05);
        EXPECT_EQ(levels->item(2, 1)->text(), QStringLiteral("80→120"));
        EXPECT_EQ(levels->item(2, 2)->text(), QStringLiteral("nahoru"));
        EXPECT_EQ(levels->item(3, 1)->text(), QStringLiteral("120→80"));
        EXPECT_EQ(levels->item(3, 2)->text(), QStringLiteral("dolů"));
        // Three levels up and two back down, per motor.
        for (const auto &[curve, count] : {std::pair{0, 3}, std::pair{1, 2}, std::pair{2, 3}, std::pair{3, 2}})
            EXPECT_EQ(points(window->chart(), curve), count) << curve;
        EXPECT_TRUE(window->saveButton()->isEnabled());

        // The last step, 80 → 40, as any opened file: A from 60 down to 20, B from 80 to 40.
        ASSERT_EQ(form->ContainerA.rowCount(), 80);
        ASSERT_EQ(form->ContainerB.rowCount(), 80);
        EXPECT_EQ(form->ContainerA.row(0).value(2), 60);
        EXPECT_EQ(form->ContainerA.row(79).value(2), 20);
        EXPECT_EQ(form->ContainerB.row(10).value(2), 60);
        EXPECT_EQ(form->ContainerB.row(79).value(2), 40);
        EXPECT_EQ(form->Readout->status()->text(), QStringLiteral("Otevřeno: ") + QFileInfo(path).fileName());
    }

    QTemporaryDir dir;
};

TEST_F(SweepFileTest, OpenedSweepFillsTheRangeWindowAndTheChartShowsItsLastStep)
{
    const QString path = write(dir.path(), QStringLiteral("rozsah.csv"), sweepTable(staircase(), ','));
    open(path);
    EXPECT_EQ(takeErrorBox(), QString());
    expectStaircaseShown(path);

    // A plain file afterwards opens as ever, on the main chart alone; the range window keeps the sweep.
    Measurement plain = staircase()[1];
    const QString single = write(dir.path(), QStringLiteral("jedno.csv"), sampleTable(plain, ','));
    open(single);
    EXPECT_EQ(takeErrorBox(), QString());
    EXPECT_EQ(form->ContainerB.row(79).value(2), 80);
    EXPECT_EQ(form->Readout->status()->text(), QStringLiteral("Otevřeno: jedno.csv"));
    EXPECT_EQ(form->Range->levelsTable()->rowCount(), 10);
}

TEST_F(SweepFileTest, DamagedSweepSaysItsLineAndOpensNothing)
{
    std::string bytes = sweepTable(staircase(), ',');
    // The fourth step's sample 7 of motor A set to 300: its line counted here, in the bytes.
    std::size_t block = 0;
    for (int i = 0; i < 4; ++i)
        block = bytes.find("sample,motor_a,motor_b\n", block + 1);
    const std::size_t row = bytes.find("\n7,", block) + 1;
    bytes.replace(row, bytes.find(',', row + 2) - row, "7,300");
    const auto line = 1 + std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(row), '\n');
    const QString path = write(dir.path(), QStringLiteral("poskozeny.csv"), bytes);
    open(path);
    EXPECT_EQ(takeErrorBox().toStdString(),
              QStringLiteral("Soubor %1 není tabulka měření: řádek %2: hodnota mimo 0–255")
                  .arg(QDir::toNativeSeparators(path))
                  .arg(line)
                  .toStdString());
    EXPECT_EQ(form->Range, nullptr);
    EXPECT_EQ(form->ContainerA.rowCount(), 0);
}

// The journal lists a sweep's file as one row (one file to open or move to the trash), saying
// what it is; it opens as "Otevřít měření…" opens it. A plain file beside it is listed as ever.
TEST_F(SweepFileTest, TheHistoryListsASweepAsOneRowThatOpensTheWholeSweep)
{
    const QString folder = form->Journal->folder();
    form->Journal->measurementEnded();
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString sweep = write(folder, QStringLiteral("prechodovka-2026-12-15-061233.csv"),
                                sweepTable(staircase(), ','));
    write(folder, QStringLiteral("prechodovka-2026-12-14-080000-A80-B80.csv"), sampleTable(staircase()[1], ','));
    form->History->historyAction()->trigger();
    HistoryWindow *history = form->History->window();
    JournalListModel *list = history->list();
    ASSERT_EQ(list->rowCount(), 2);
    const auto cell = [list](int row, int column, int role = Qt::DisplayRole) {
        return list->data(list->index(row, column), role).toString();
    };
    EXPECT_EQ(cell(0, JournalListModel::Time), QStringLiteral("2026-12-15 06:12:33"));
    // The levels it spans, and how many steps: the figures of one step are the range window's.
    EXPECT_EQ(cell(0, JournalListModel::SetpointA), QStringLiteral("40–120"));
    EXPECT_EQ(cell(0, JournalListModel::SetpointB), QStringLiteral("40–120"));
    EXPECT_EQ(cell(0, JournalListModel::FirstFigure), QStringLiteral("kroků: 5"));
    EXPECT_TRUE(cell(0, JournalListModel::Time, Qt::ToolTipRole).isEmpty());
    EXPECT_EQ(cell(0, JournalListModel::FirstFigure + 1), QString());
    for (const int column : {int{JournalListModel::SetpointA}, int{JournalListModel::FirstFigure}})
        EXPECT_TRUE(cell(0, column, Qt::ToolTipRole).startsWith(QStringLiteral("Pracovní rozsah, 5 měření"))) << column;
    // The plain file: its set-points from the name and its figures, no note.
    EXPECT_EQ(cell(1, JournalListModel::SetpointA), QStringLiteral("80"));
    EXPECT_FALSE(cell(1, JournalListModel::FirstFigure).startsWith(QStringLiteral("nečitelný")));
    EXPECT_TRUE(cell(1, JournalListModel::FirstFigure, Qt::ToolTipRole).isEmpty());
    EXPECT_TRUE(cell(1, JournalListModel::SetpointA, Qt::ToolTipRole).isEmpty());

    // Checked, it is drawn as its last step: two curves of 100 samples.
    list->setData(list->index(0, JournalListModel::Checked), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(history->chart()->curveCount(), 2);
    EXPECT_EQ(history->figures()->horizontalHeaderItem(0)->text(), QStringLiteral("2026-12-15 06:12:33 krok 5 z 5"));
    EXPECT_TRUE(history->legend()->text().contains(QStringLiteral("krok 5 z 5")))
        << history->legend()->text().toStdString();

    history->view()->selectRow(0);
    history->openButton()->click();
    EXPECT_EQ(takeErrorBox(), QString());
    expectStaircaseShown(sweep);
}

} // namespace
