// The journal of measurements against motor-sim, in a data folder of the test's own: the file
// holds every pair received, late ones included, by the time the next measurement starts or
// the port closes; a folder that cannot be written costs the journal, never the measurement,
// and each measurement it loses says so;
// a window killed once its measurement is drawn leaves the file complete; the file read back is
// the measurement with the set-points and period the window knew.
#include "analysis/InputSteps.h"
#include "appcore/MeasurementFile.h"
#include "appcore/SamplePeriod.h"
#include "journal/HistoryWindow.h"
#include "journal/MeasurementHistory.h"
#include "journal/MeasurementJournal.h"
#include "link/SampleTable.h"
#include "link/SampleTableReader.h"
#include "ModelMeasurement.h"
#include "readout/MeasurementPanel.h"
#include "SimulatedController.h"
#include "WindowFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using namespace std::chrono_literals;

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList journalFiles(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// The window made with the user's data folder in a temporary folder.
class JournalTest : public WindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        previous = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome()));
        WindowTest::SetUp();
        folder = form->Journal->folder();
    }

    void TearDown() override
    {
        WindowTest::TearDown();
        qputenv("XDG_DATA_HOME", previous);
    }

    virtual QString dataHome() const { return data.path(); }

    // Measures at set-points 100 and 150 from rest; true once the chart is loaded.
    bool measure()
    {
        form->MotorA->setValue(100);
        form->MotorB->setValue(150);
        form->PrechodB->click();
        // The trigger empties the store; the chart loads in the event of the 80th pair.
        return waitFor([&] { return Store.SampleCount >= 80; }, 10s) && form->ContainerA.rowCount() == 80;
    }

    QTemporaryDir data;
    QByteArray previous;
    QString folder;
};

TEST_F(JournalTest, FileHoldsEveryPairReceivedWhenTheNextMeasurementStartsOrThePortCloses)
{
    EXPECT_EQ(folder, data.path() + QStringLiteral("/prechodovka/measurements"));
    struct Case {
        const char *name;
        int pairsBeforeTheEnd;  // the measurement ends once this many pairs are in
        bool byNextMeasurement; // else by closing the port
    };
    const Case cases[] = {
        {"all 100, then the next measurement", 100, true},
        {"all 100, then the port closes", 100, false},
        {"cut short at 90 by closing the port", 90, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder).removeRecursively();
        // Paced like the real line, so the late pairs come well after the chart has loaded.
        SimulatedController controller({});
        openPort(controller.path());
        ASSERT_TRUE(portOpenState()) << takeErrorBox().toStdString();
        form->StartB->click();
        ASSERT_TRUE(measure());
        ASSERT_TRUE(waitFor([&] { return Store.SampleCount >= c.pairsBeforeTheEnd; }, 5s));
        const Measurement received = form->currentMeasurement();
        if (c.byNextMeasurement)
            form->PrechodB->click();
        else
            form->ZavriB->click();

        // Read at once: nothing more may be needed to complete the file.
        const QStringList files = journalFiles(folder);
        ASSERT_EQ(files.size(), 1) << files.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(files[0], MeasurementJournal::fileName(received, {}));
        EXPECT_TRUE(files[0].endsWith(QStringLiteral("-A100-B150.csv")));
        const QByteArray written = readFile(QDir(folder).filePath(files[0]));
        EXPECT_EQ(written.toStdString(), sampleTable(received, ','));
        EXPECT_GE(received.pairs().size(), static_cast<std::size_t>(c.pairsBeforeTheEnd));
        if (c.byNextMeasurement) {
            ASSERT_TRUE(waitFor([&] { return form->ContainerA.rowCount() == 80 && Store.SampleCount == 100; }, 10s));
            form->ZavriB->click();
            EXPECT_EQ(journalFiles(folder).size(), 2);
        }
        EXPECT_TRUE(controller.stop());
    }
}

TEST_F(JournalTest, TwoMeasurementsInOneSecondGetTwoFiles)
{
    SimulatedController controller({QStringLiteral("--fast")});
    openPort(controller.path());
    ASSERT_TRUE(portOpenState());
    ASSERT_TRUE(measure());
    const Measurement first = form->currentMeasurement();
    // The same trigger time to the second: the clash gets a suffix.
    const Measurement::Trigger trigger = *first.trigger();
    form->ZavriB->click();
    Store = SampleStore{};
    for (int i = 0; i < 85; ++i) {
        Store.SamplesA[static_cast<std::size_t>(i)] = i;
        Store.SamplesB[static_cast<std::size_t>(i)] = 255 - i;
    }
    Store.SampleCount = 85;
    const Measurement second(Store, trigger, "COM9");
    form->showMeasurement(second);
    form->Journal->measurementEnded();
    const QString base = MeasurementJournal::fileName(first, {}).chopped(4);
    EXPECT_EQ(journalFiles(folder), QStringList({base + QStringLiteral("-2.csv"), base + QStringLiteral(".csv")}));
    EXPECT_EQ(readFile(QDir(folder).filePath(base + QStringLiteral(".csv"))).toStdString(), sampleTable(first, ','));
    EXPECT_EQ(readFile(QDir(folder).filePath(base + QStringLiteral("-2.csv"))).toStdString(), sampleTable(second, ','));
    EXPECT_TRUE(controller.stop());
}

TEST_F(JournalTest, AfterARestartTheHistoryListsTheMeasurement)
{
    SimulatedController controller({QStringLiteral("--fast")});
    openPort(controller.path());
    ASSERT_TRUE(portOpenState());
    ASSERT_TRUE(measure());
    ASSERT_TRUE(waitFor([&] { return Store.SampleCount == 100; }));
    const Measurement received = form->currentMeasurement();
    form->ZavriB->click();
    EXPECT_TRUE(controller.stop());

    form.reset();
    form = std::make_unique<TForm1>();
    form->show();
    form->History->historyAction()->trigger();
    HistoryWindow *history = form->History->window();
    ASSERT_EQ(history->list()->rowCount(), 1);
    EXPECT_EQ(QFileInfo(history->list()->entry(0).path).fileName(), MeasurementJournal::fileName(received, {}));
    EXPECT_EQ(history->list()->entry(0).name.setpoints, (Setpoints{100, 150}));
    ASSERT_TRUE(history->list()->measurement(0));
    EXPECT_EQ(history->list()->measurement(0)->pairs().size(), 100u);
    EXPECT_TRUE(std::equal(received.pairs().a.begin(), received.pairs().a.end(),
                           history->list()->measurement(0)->pairs().a.begin()));
}

// What the window knew of the step, the set-points before and after and the sample period, is in
// the journal's file: read back it is the same measurement, and its input steps are the live ones.
TEST_F(JournalTest, FileReadBackIsTheMeasurementWithItsSetpointsAndPeriod)
{
    SimulatedController controller({QStringLiteral("--fast")});
    openPort(controller.path());
    ASSERT_TRUE(portOpenState());
    form->Period->setValue(2.5);
    form->Plynule->setChecked(false);
    form->MotorA->setValue(40);
    form->MotorB->setValue(60);
    form->StartB->click();
    // The sliders move to 100 and 150 without apply: the step is from 40 and 60.
    ASSERT_TRUE(measure());
    ASSERT_TRUE(waitFor([&] { return Store.SampleCount == 100; }));
    const Measurement received = form->currentMeasurement();
    form->Journal->measurementEnded();
    const QStringList files = journalFiles(folder);
    ASSERT_EQ(files.size(), 1);

    ASSERT_TRUE(received.trigger());
    EXPECT_EQ(received.trigger()->from, (Setpoints{40, 60}));
    EXPECT_EQ(received.trigger()->setpoints, (Setpoints{100, 150}));
    EXPECT_EQ(received.samplePeriodMs(), 2.5);
    const MeasurementFile::Read read = MeasurementFile::read(QDir(folder).filePath(files[0]));
    ASSERT_TRUE(read.measurement) << read.error.toStdString();
    // A file's measurement is named after the file.
    Measurement expected(Store, received.trigger(), files[0].toStdString());
    expected.setSamplePeriodMs(2.5);
    EXPECT_EQ(*read.measurement, expected);
    const InputSteps live = inputSteps(received);
    const InputSteps fromFile = inputSteps(*read.measurement);
    EXPECT_EQ(live.a, 60.0);
    EXPECT_EQ(live.b, 90.0);
    EXPECT_EQ(fromFile.a, live.a);
    EXPECT_EQ(fromFile.b, live.b);
    EXPECT_TRUE(controller.stop());
}

// The data folder lies under a plain file: no folder can be made there.
class UnwritableJournalTest : public JournalTest {
protected:
    QString dataHome() const override { return data.filePath(QStringLiteral("file/data")); }
    void SetUp() override
    {
        QFile file(data.filePath(QStringLiteral("file")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        JournalTest::SetUp();
    }
};

TEST_F(UnwritableJournalTest, EveryMeasurementLostSaysSoUntilAWriteWorksAgain)
{
    SimulatedController controller({QStringLiteral("--fast")});
    openPort(controller.path());
    ASSERT_TRUE(portOpenState());
    QLabel *status = form->Readout->status();
    const QString lost = QStringLiteral("Hotovo · Deník měření se nevede: %1: ").arg(QDir::toNativeSeparators(folder));
    for (int measurement = 1; measurement <= 3; ++measurement) {
        SCOPED_TRACE(measurement);
        ASSERT_TRUE(measure());
        // Only the first steps from rest, as the model does.
        if (measurement == 1) {
            EXPECT_TRUE(containersHoldTheModel(form->ContainerA, form->ContainerB, 100, 150));
        }
        ASSERT_TRUE(waitFor([&] { return Store.SampleCount == 100; }));
        form->Journal->measurementEnded();
        EXPECT_TRUE(waitFor([&] { return status->text().startsWith(lost); })) << status->text().toStdString();
        EXPECT_EQ(takeErrorBox(), QString());
    }

    // The folder can be made again: the next measurement is journalled and says nothing more.
    ASSERT_TRUE(QFile::remove(data.filePath(QStringLiteral("file"))));
    ASSERT_TRUE(measure());
    ASSERT_TRUE(waitFor([&] { return Store.SampleCount == 100; }));
    form->Journal->measurementEnded();
    ASSERT_TRUE(waitFor([&] { return journalFiles(folder).size() == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(status->text(), QStringLiteral("Hotovo"));
    EXPECT_TRUE(controller.stop());
}

// The program killed (SIGKILL, no clean-up) once the journal has its measurement: the file is
// complete and holds the drawn measurement's pairs, the model's.
TEST(JournalKillTest, FileOfAWindowKilledAfterItsChartLoadedIsComplete)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    SimulatedController controller({QStringLiteral("--fast")});
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral(JOURNAL_KILL_HELPER), {QString::fromStdString(controller.path())});
    ASSERT_TRUE(child.waitForFinished(20000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardError().toStdString();

    const QString folder = data.filePath(QStringLiteral("prechodovka/measurements"));
    const QStringList files = journalFiles(folder);
    ASSERT_EQ(files.size(), 1) << files.join(QLatin1Char(' ')).toStdString();
    const auto read = readSampleTable(readFile(QDir(folder).filePath(files[0])).toStdString(), "x");
    ASSERT_TRUE(std::holds_alternative<Measurement>(read));
    const Measurement &journal = std::get<Measurement>(read);
    DataContainer a;
    DataContainer b;
    for (std::size_t i = 0; i < 80; ++i) {
        a.append(DataRow{static_cast<double>(i), static_cast<double>(journal.drawn().a[i])});
        b.append(DataRow{static_cast<double>(i), static_cast<double>(journal.drawn().b[i])});
    }
    EXPECT_GE(journal.pairs().size(), 80u);
    EXPECT_TRUE(containersHoldTheModel(a, b, 100, 150));
    EXPECT_TRUE(controller.stop());
}

} // namespace
