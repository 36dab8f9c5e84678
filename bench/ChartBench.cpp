// The chart of the window at its design size, 721×361: loading the 80 pairs of a measurement
// and painting them. Run on the offscreen platform.
#include "chart/Chart.h"
#include "chart/DataContainer.h"
#include "display/ChartSettings.h"
#include "display/StepResponse.h"
#include "MedianReporter.h"

#include <QApplication>
#include <QPixmap>

#include <cmath>
#include <cstdio>

namespace {

struct Fixture {
    Chart chart;
    DataContainer a, b;
    SampleStore store;
    Measurement measurement;

    Fixture()
    {
        applyChartSettings(chart, a, b);
        chart.resize(721, 361);
        // A damped step and an overdamped one, like the two motors.
        for (int i = 0; i < SampleStore::Capacity; ++i) {
            const double t = i / 10.0;
            store.SamplesA[static_cast<std::size_t>(i)] =
                static_cast<int>(200 * (1 - std::exp(-t / 0.6) * std::cos(2.5 * t)));
            store.SamplesB[static_cast<std::size_t>(i)] = static_cast<int>(120 * (1 - std::exp(-t / 1.2)));
        }
        store.SampleCount = SampleStore::PairsShown;
        measurement = Measurement(store, std::nullopt, "bench");
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_ShowStepResponse(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        ShowStepResponse(f.chart, f.a, f.b, f.measurement);
    if (f.a.rowCount() != SampleStore::PairsShown)
        state.SkipWithError("the chart did not get 80 pairs");
}
BENCHMARK(BM_ShowStepResponse);

// The widget on screen (offscreen), painted and flushed to its backing store, as the window
// does after a measurement.
void BM_Repaint(benchmark::State &state)
{
    Fixture &f = fixture();
    ShowStepResponse(f.chart, f.a, f.b, f.measurement);
    f.chart.show();
    QApplication::processEvents();
    for (auto _ : state)
        f.chart.repaint();
    f.chart.hide();
}
BENCHMARK(BM_Repaint)->Unit(benchmark::kMicrosecond);

void BM_LoadAndRepaint(benchmark::State &state)
{
    Fixture &f = fixture();
    f.chart.show();
    QApplication::processEvents();
    for (auto _ : state) {
        ShowStepResponse(f.chart, f.a, f.b, f.measurement);
        f.chart.repaint();
    }
    f.chart.hide();
}
BENCHMARK(BM_LoadAndRepaint)->Unit(benchmark::kMicrosecond);

// Into a new pixmap, the widget not shown.
void BM_Grab(benchmark::State &state)
{
    Fixture &f = fixture();
    ShowStepResponse(f.chart, f.a, f.b, f.measurement);
    for (auto _ : state) {
        QPixmap image = f.chart.grab();
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_Grab)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    MedianReporter reporter;
    if (!runForMedians(argc, argv, reporter))
        return 1;
    const QByteArray platformName = QApplication::platformName().toUtf8();
    const char *platform = platformName.constData();
    std::printf("| chart: load 80 pairs (ShowStepResponse, median of 5) | %.1f µs | | | |\n",
                reporter.at("BM_ShowStepResponse").nsPerIteration / 1e3);
    std::printf("| chart: repaint at 721×361, %s (repaint(), median of 5) | %.0f µs | | | |\n", platform,
                reporter.at("BM_Repaint").nsPerIteration / 1e3);
    std::printf("| chart: load and repaint, %s (median of 5) | %.0f µs | | | |\n", platform,
                reporter.at("BM_LoadAndRepaint").nsPerIteration / 1e3);
    std::printf("| chart: grab() into a new pixmap (median of 5) | %.0f µs | | | |\n",
                reporter.at("BM_Grab").nsPerIteration / 1e3);
    return 0;
}
