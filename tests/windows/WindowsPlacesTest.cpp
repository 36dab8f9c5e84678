// Where the Windows build keeps its journal: under %LOCALAPPDATA%\prechodovka\measurements, as a
// user's program finds it (the test main moves it into Qt's test folders), and the window
// writing its journal there.
#include "app/Unit1.h"
#include "journal/MeasurementJournal.h"

#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

QString folderOf(const char *variable, const char *below)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(qEnvironmentVariable(variable)) + QLatin1Char('/')
                           + QLatin1String(below));
}

TEST(WindowsPlaces, JournalUnderLocalAppData)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("LOCALAPPDATA"));
    QStandardPaths::setTestModeEnabled(false);
    const QString journal = MeasurementJournal::defaultFolder();
    QStandardPaths::setTestModeEnabled(true);
    EXPECT_EQ(QDir::cleanPath(journal).toLower(), folderOf("LOCALAPPDATA", "prechodovka/measurements").toLower());
}

TEST(WindowsPlaces, TheWindowWritesItsJournalIntoTheFolder)
{
    Store = SampleStore{};
    TForm1 form;
    const QString folder = form.Journal->folder();
    QDir(folder).removeRecursively();
    for (int i = 0; i < 90; ++i) {
        Store.SamplesA[static_cast<std::size_t>(i)] = i;
        Store.SamplesB[static_cast<std::size_t>(i)] = 2 * i;
    }
    Store.SampleCount = 90;
    form.showMeasurement(Measurement(Store, Measurement::Trigger{{10, 20}, std::chrono::system_clock::now()}, "COM5"));
    form.Journal->measurementEnded();
    const QStringList files = QDir(folder).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].endsWith(QStringLiteral("-A10-B20.csv")));
}

} // namespace
