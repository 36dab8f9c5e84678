// The journal and its history window with a journal of 10,000 files, on the offscreen platform:
// opening "Historie…" until its list has painted, and writing one journal file (the window's
// share at the chart's load, and the writer's end to end, flushed to disk).
//   journal_bench DATA_HOME     (makes DATA_HOME/prechodovka/measurements with 10,000 files
//                                once; bench/run.sh also starts the window over it)
#include "journal/HistoryWindow.h"
#include "journal/MeasurementJournal.h"
#include "link/SampleTable.h"
#include "PaintProbe.h"
#include "ProcessStats.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int Files = 10000;

Measurement measurementAt(std::chrono::system_clock::time_point time, int a, int b)
{
    SampleStore store;
    for (int i = 0; i < SampleStore::Capacity; ++i) {
        const double t = i / 10.0;
        store.SamplesA[static_cast<std::size_t>(i)] = static_cast<int>(a * (1 - std::exp(-t / 0.6) * std::cos(2.5 * t)))
                                                    & 0xff;
        store.SamplesB[static_cast<std::size_t>(i)] = static_cast<int>(b * (1 - std::exp(-t / 1.2)));
    }
    store.SampleCount = SampleStore::Capacity;
    return Measurement(store, Measurement::Trigger{{static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)}, time},
                       "COM1");
}

// 10,000 measurements a minute apart, as many weeks at the bench would leave.
void makeJournal(const QString &folder)
{
    if (QDir(folder).entryList({QStringLiteral("*.csv")}, QDir::Files).size() >= Files)
        return;
    QDir().mkpath(folder);
    const auto start = std::chrono::system_clock::now() - std::chrono::minutes(Files);
    for (int i = 0; i < Files; ++i) {
        const Measurement measurement = measurementAt(start + std::chrono::minutes(i), 50 + i % 150, 30 + i % 200);
        QFile file(QDir(folder).filePath(MeasurementJournal::fileName(measurement, {})));
        if (!file.open(QIODevice::WriteOnly))
            std::exit(1);
        file.write(QByteArray::fromStdString(sampleTable(measurement, ',')));
    }
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double maximum(const std::vector<double> &values)
{
    return *std::max_element(values.begin(), values.end());
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("prechodovka"));
    if (argc < 2) {
        std::fprintf(stderr, "usage: journal_bench DATA_HOME\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/prechodovka/measurements");
    makeJournal(folder);

    // "Historie…" to a painted list, a new window each time, as each opening reads the folder.
    std::vector<double> history;
    for (int run = 0; run < 11; ++run) {
        const std::int64_t began = benchstats::monotonicNs();
        HistoryWindow window(folder);
        window.refresh();
        std::int64_t painted = 0;
        PaintEndProbe probe(
            window.view()->viewport(), [] { return true; }, [&](std::int64_t, std::int64_t end) { painted = end; });
        window.show();
        while (painted == 0)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (window.list()->rowCount() != Files)
            return 1;
        if (run > 0) // the first pays for the fonts and the style
            history.push_back((painted - began) / 1e6);
    }
    std::printf(
        "| history window with %d files in the journal: opened to a painted list, offscreen (median of %zu; max) "
        "| %.1f ms (max %.1f) | | | ≤ 300 ms |\n",
        Files, history.size(), median(history), maximum(history));

    // One journal file: the call at the chart's load, and until the file is on disk.
    QTemporaryDir scratch;
    MeasurementJournal journal(scratch.path());
    std::vector<double> drawn;
    std::vector<double> written;
    const auto start = std::chrono::system_clock::now();
    for (int run = 0; run < 51; ++run) {
        const Measurement measurement = measurementAt(start + std::chrono::seconds(run), 100, 150);
        const std::int64_t began = benchstats::monotonicNs();
        journal.measurementDrawn(measurement);
        const std::int64_t returned = benchstats::monotonicNs();
        journal.measurementEnded();
        const std::int64_t done = benchstats::monotonicNs();
        drawn.push_back((returned - began) / 1e3);
        written.push_back((done - began) / 1e6);
    }
    std::printf("| journal: one measurement's file written, flushed to disk and renamed (median of %zu; max) "
                "| %.2f ms (max %.2f) | | | ≤ 5 ms |\n",
                written.size(), median(written), maximum(written));
    std::printf("| journal: its share of the chart's load, on the window's thread (median of %zu; max) "
                "| %.1f µs (max %.1f) | | | |\n",
                drawn.size(), median(drawn), maximum(drawn));
    return 0;
}
