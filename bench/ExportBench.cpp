// "Kopírovat" of a drawn measurement: the table and the captioned picture onto the clipboard,
// with the window's chart at its design size, at the size of a 4K screen, and absurdly large.
// Run on the offscreen platform.
#include "app/Unit1.h"
#include "chart/Chart.h"
#include "MedianReporter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

TForm1 &window()
{
    static TForm1 *form = [] {
        auto *made = new TForm1;
        // A damped step and an overdamped one, like the two motors.
        SampleStore store;
        for (int i = 0; i < SampleStore::Capacity; ++i) {
            const double t = i / 10.0;
            store.SamplesA[static_cast<std::size_t>(i)] =
                static_cast<int>(200 * (1 - std::exp(-t / 0.6) * std::cos(2.5 * t)));
            store.SamplesB[static_cast<std::size_t>(i)] = static_cast<int>(120 * (1 - std::exp(-t / 1.2)));
        }
        store.SampleCount = SampleStore::Capacity;
        made->showMeasurement(
            Measurement(store, Measurement::Trigger{{100, 150}, std::chrono::system_clock::now()}, "COM1"));
        return made;
    }();
    return *form;
}

QSize copiedPictureSize()
{
    return qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData()).size();
}

void copyAt(benchmark::State &state, QSize chartSize)
{
    TForm1 &form = window();
    form.Plot->resize(chartSize);
    for (auto _ : state)
        form.Export->copyAction()->trigger();
    if (copiedPictureSize().isEmpty())
        state.SkipWithError("no picture on the clipboard");
}

const QSize Sizes[] = {{721, 361}, {3840, 2160}, {30000, 30000}};

std::string benchmarkName(QSize size)
{
    return "BM_Copy" + std::to_string(size.width()) + "x" + std::to_string(size.height());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    for (const QSize size : Sizes)
        benchmark::RegisterBenchmark(benchmarkName(size).c_str(), copyAt, size)->Unit(benchmark::kMillisecond);
    MedianReporter reporter;
    if (!runForMedians(argc, argv, reporter))
        return 1;
    for (const QSize size : Sizes) {
        window().Plot->resize(size);
        window().Export->copyAction()->trigger();
        const QSize picture = copiedPictureSize();
        std::printf("| export: \"Kopírovat\", chart at %d×%d, picture %d×%d (median of 5) | %.1f ms | | | |\n",
                    size.width(), size.height(), picture.width(), picture.height(),
                    reporter.at(benchmarkName(size)).nsPerIteration / 1e6);
    }
    return 0;
}
