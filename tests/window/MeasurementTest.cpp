#include "journal/MeasurementOpening.h"
#include "link/SampleTable.h"
#include "motor-sim/RecordFramer.h"
#include "readout/MeasurementPanel.h"
#include "WindowFixture.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <vector>

namespace {

using namespace std::chrono_literals;

std::string record(int a, int b)
{
    return motorsim::recordBytes(a, b);
}

int sampleA(int i)
{
    return (i * 3) % 256;
}
int sampleB(int i)
{
    return 255 - i;
}

// The 80 records of a measurement whose pair i is (a(i), b(i)).
std::string measurement(int (*a)(int), int (*b)(int))
{
    std::string bytes;
    for (int i = 0; i < SampleStore::PairsShown; ++i)
        bytes += record(a(i), b(i));
    return bytes;
}

std::vector<double> column(const DataContainer &container, int col)
{
    std::vector<double> values;
    for (int i = 0; i < container.rowCount(); ++i)
        values.push_back(container.row(i).value(col));
    return values;
}

std::vector<double> expectedColumn(int (*sample)(int))
{
    std::vector<double> values;
    for (int i = 0; i < 80; ++i)
        values.push_back(sample(i));
    return values;
}

TEST_F(OpenWindowTest, TriggerPutsThirtyFiveBytesOnTheWireAndResetsTheStore)
{
    form->MotorA->setValue(100);
    form->MotorB->setValue(150);
    Store.SampleCount = 55;
    Store.RxState = RxExpectB;
    form->PrechodB->click();
    std::string expected;
    for (int i = 0; i < 4; ++i)
        expected += std::string("\x3E\x41\x64\x3B\x3E\x42\x96\x3B", 8);
    expected += ">M;";
    EXPECT_EQ(hexBytes(pty.receiveUntilQuiet(150ms)), hexBytes(expected));
    EXPECT_EQ(Store.SampleCount, 0);
    EXPECT_EQ(Store.RxState, RxIdle);
}

TEST_F(OpenWindowTest, ChartLoadsInTheEventOfTheEightiethPair)
{
    form->PrechodB->click();
    pty.receiveUntilQuiet(100ms);

    std::string stream;
    for (int i = 0; i < 80; ++i)
        stream += record(sampleA(i), sampleB(i));
    // Uneven pieces; the last one ends on the 80th B byte, its ';' comes later.
    const std::size_t lastPiece = stream.size() - 1;
    std::size_t at = 0;
    int piece = 0;
    while (at < lastPiece) {
        const std::size_t size = std::min<std::size_t>(1 + (piece * 7) % 23, lastPiece - at);
        const std::string bytes = stream.substr(at, size);
        at += size;
        ++piece;
        const bool last = at == lastPiece;
        EXPECT_EQ(form->ContainerA.rowCount(), 0) << "loaded before piece " << piece;
        const auto before = std::make_pair(Store.SampleCount, Store.RxState);
        pty.send(bytes);
        ASSERT_TRUE(waitFor([&] { return std::make_pair(Store.SampleCount, Store.RxState) != before; }))
            << "piece " << piece << " was not decoded";
        if (!last) {
            EXPECT_LT(Store.SampleCount, 80);
        }
    }
    EXPECT_EQ(Store.SampleCount, 80);
    EXPECT_EQ(Store.RxState, RxSkipToEnd);
    EXPECT_EQ(column(form->ContainerA, 1), expectedColumn([](int i) { return i; }));
    EXPECT_EQ(column(form->ContainerA, 2), expectedColumn(sampleA));
    EXPECT_EQ(column(form->ContainerB, 2), expectedColumn(sampleB));
    EXPECT_EQ(form->Plot->curve(0).lastLine(), 79);
    EXPECT_EQ(form->Plot->curve(1).yColumn(), 2);
    EXPECT_TRUE(form->Plot->xAxis().autoScale());
    EXPECT_TRUE(form->Plot->yAxis().autoScale());

    // A later lone byte loads the same pairs again.
    form->ContainerA.clear();
    form->ContainerB.clear();
    pty.send(std::string(1, '\0'));
    ASSERT_TRUE(waitFor([&] { return form->ContainerA.rowCount() == 80; }));
    EXPECT_EQ(column(form->ContainerA, 2), expectedColumn(sampleA));
    EXPECT_EQ(column(form->ContainerB, 2), expectedColumn(sampleB));
    EXPECT_EQ(takeErrorBox(), QString());
}

TEST_F(OpenWindowTest, MeasurementCutShortByClosingThePortIsNeverCompletedAfterReopening)
{
    form->PrechodB->click();
    pty.receiveUntilQuiet(100ms);
    pty.send(measurement(sampleA, sampleB));
    ASSERT_TRUE(waitFor([&] { return form->ContainerA.rowCount() == 80; }));

    // The next measurement stops after 40 pairs and half a record: its B sample and ';' are
    // still to come when the port closes.
    form->PrechodB->click();
    pty.receiveUntilQuiet(100ms);
    const std::string cut = measurement([](int) { return 200; }, [](int i) { return 100 + i; });
    const std::size_t before = 40 * 5 + 3;
    pty.send(cut.substr(0, before));
    ASSERT_TRUE(waitFor([&] { return Store.SampleCount == 40 && Store.RxState == RxExpectB; }));
    form->ZavriB->click();
    openPort(pty.path());
    ASSERT_TRUE(portOpenState()) << takeErrorBox().toStdString();

    // The rest counts as 39 pairs of nothing in particular; the chart keeps the first measurement.
    pty.send(cut.substr(before));
    ASSERT_TRUE(waitFor([&] { return Store.SampleCount == 39 && Store.RxState == RxIdle; }))
        << Store.SampleCount << " pairs, state " << Store.RxState;
    EXPECT_EQ(column(form->ContainerA, 2), expectedColumn(sampleA));
    EXPECT_EQ(column(form->ContainerB, 2), expectedColumn(sampleB));

    // A new measurement after the reopening is whole.
    form->PrechodB->click();
    pty.receiveUntilQuiet(100ms);
    pty.send(measurement(sampleB, sampleA));
    ASSERT_TRUE(waitFor([&] { return Store.SampleCount == 80; }));
    EXPECT_EQ(column(form->ContainerA, 2), expectedColumn(sampleB));
    EXPECT_EQ(column(form->ContainerB, 2), expectedColumn(sampleA));
    EXPECT_EQ(takeErrorBox(), QString());
}

TEST_F(OpenWindowTest, RecordsWithoutATriggerAreStoredCountingOn)
{
    Store.SampleCount = 3;
    pty.send(record(9, 8) + record(7, 6));
    ASSERT_TRUE(waitFor([&] { return Store.SampleCount == 5; }));
    EXPECT_EQ(Store.SamplesA[3], 9);
    EXPECT_EQ(Store.SamplesB[4], 6);
    EXPECT_EQ(form->ContainerA.rowCount(), 0);
}

// Records that reach a reopened port were not asked for by the trigger before the closing:
// they are drawn, but never as its result, nor under its set-points.
TEST_F(OpenWindowTest, RecordsAfterAReopenAreNotTheLastTriggersMeasurement)
{
    struct Case {
        const char *name;
        int pairsBeforeClosing;
        bool waitForTheSilence;
    };
    const Case cases[] = {
        {"ClosedWhileTheAnswerCame", 10, false},
        {"ClosedAfterTheControllerStalled", 5, true},
    };
    const auto status = [&] { return form->Readout->status()->text().toStdString(); };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        form->MotorA->setValue(255);
        form->MotorB->setValue(20);
        form->PrechodB->click();
        pty.receiveUntilQuiet(100ms);
        pty.send(measurement(sampleA, sampleB));
        ASSERT_TRUE(waitFor([&] { return status() == "Hotovo"; })) << status();
        EXPECT_TRUE(form->Export->proposedPath(QStringLiteral("csv")).endsWith(QStringLiteral("-A255-B20.csv")));

        form->MotorA->setValue(0);
        form->PrechodB->click();
        pty.receiveUntilQuiet(100ms);
        pty.send(measurement([](int) { return 0; }, [](int) { return 20; }).substr(0, 5 * c.pairsBeforeClosing));
        ASSERT_TRUE(waitFor([&] { return Store.SampleCount == c.pairsBeforeClosing; }));
        if (c.waitForTheSilence) {
            ASSERT_TRUE(waitFor([&] { return status() == "Řadič neodpovídá (5/80)"; }, 3s)) << status();
        }
        form->ZavriB->click();
        openPort(pty.path());
        ASSERT_TRUE(portOpenState()) << takeErrorBox().toStdString();

        // The controller goes on with the answer it was giving.
        pty.send(measurement([](int) { return 0; }, [](int) { return 20; }));
        ASSERT_TRUE(waitFor([&] { return Store.SampleCount == 80; }));
        EXPECT_EQ(column(form->ContainerA, 2), std::vector<double>(80, 0.0)) << "such records are still drawn";
        EXPECT_EQ(status(), "Záznamy bez spuštění");
        const QString proposed = form->Export->proposedPath(QStringLiteral("csv"));
        EXPECT_FALSE(proposed.contains(QStringLiteral("-A"))) << proposed.toStdString();
        EXPECT_FALSE(form->Readout->polling());
    }
    EXPECT_EQ(takeErrorBox(), QString());
}

// A controller that went quiet and then answers after all: the count comes back, a completion
// still says "Hotovo", and nothing ticks once nothing is awaited.
TEST_F(OpenWindowTest, RecordsAfterASilenceBringTheCountBack)
{
    const auto status = [&] { return form->Readout->status()->text().toStdString(); };
    const std::string records = measurement(sampleA, sampleB);
    form->PrechodB->click();
    pty.receiveUntilQuiet(100ms);
    pty.send(records.substr(0, 5 * 5));
    ASSERT_TRUE(waitFor([&] { return status() == "Řadič neodpovídá (5/80)"; }, 3s)) << status();
    EXPECT_FALSE(form->Readout->polling()) << "no poll while the verdict stands";

    pty.send(records.substr(5 * 5, 5 * 25));
    ASSERT_TRUE(waitFor([&] { return status() == "Měření… 30/80"; }, 2s)) << status();
    EXPECT_TRUE(form->Readout->polling());
    pty.send(records.substr(5 * 30));
    ASSERT_TRUE(waitFor([&] { return status() == "Hotovo"; })) << status();
    EXPECT_EQ(column(form->ContainerA, 2), expectedColumn(sampleA));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form->Readout->polling());
    EXPECT_TRUE(form->Readout->findChildren<QTimer *>().isEmpty());
    EXPECT_EQ(takeErrorBox(), QString());
}

TEST_F(OpenWindowTest, AnOpenedFileStaysUntilTheRecordsMakeANewMeasurement)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    form->PrechodB->click();
    pty.receiveUntilQuiet(100ms);
    pty.send(measurement(sampleA, sampleB));
    ASSERT_TRUE(waitFor([&] { return form->ContainerA.rowCount() == 80; }));

    SampleStore fileStore;
    for (int i = 0; i < SampleStore::PairsShown; ++i) {
        fileStore.SamplesA[static_cast<std::size_t>(i)] = sampleB(i);
        fileStore.SamplesB[static_cast<std::size_t>(i)] = sampleA(i);
    }
    fileStore.SampleCount = SampleStore::PairsShown;
    const QString path = dir.filePath(QStringLiteral("soubor.csv"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(sampleTable(Measurement(fileStore, std::nullopt, "COM1"), ',')));
    }
    form->Opening->setFileAsker([path](const QString &, const QString &) { return path; });
    form->Opening->openAction()->trigger();
    const QString opened = QStringLiteral("Otevřeno: soubor.csv");
    ASSERT_EQ(form->Readout->status()->text().toStdString(), opened.toStdString());

    // A stray byte and late pairs of the measurement shown before: the file stays.
    pty.send(std::string(1, '\0'));
    pty.send(record(1, 2) + record(3, 4));
    ASSERT_TRUE(waitFor([&] { return Store.SampleCount == 82; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(column(form->ContainerA, 2), expectedColumn(sampleB));
    EXPECT_EQ(form->Readout->status()->text().toStdString(), opened.toStdString());

    // A new trigger's measurement replaces it.
    form->PrechodB->click();
    pty.receiveUntilQuiet(100ms);
    pty.send(measurement(sampleA, sampleB));
    ASSERT_TRUE(waitFor([&] { return form->Readout->status()->text() == QStringLiteral("Hotovo"); }))
        << form->Readout->status()->text().toStdString();
    EXPECT_EQ(column(form->ContainerA, 2), expectedColumn(sampleA));
    EXPECT_EQ(takeErrorBox(), QString());
}

} // namespace
