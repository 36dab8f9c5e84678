// "Ladění regulátoru…" after a measurement, on the offscreen platform: from the action to the
// end of the window's first paint (its last chart painted), a fresh main window each time, as
// the first opening in a session pays for the identification, every rule's margins and
// predicted loops and the window's widgets.
#include "app/ApplicationSetup.h"
#include "app/Unit1.h"
#include "chart/Chart.h"
#include "PaintProbe.h"
#include "ProcessStats.h"
#include "SimulatorMeasurement.h"
#include "tuning/ControllerTuning.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    setUpApplication();
    // The journal's files and the settings go to a folder of the bench's own.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    const Setpoints setpoints{100, 150};
    const Measurement measurement =
        simulatorMeasurement(100, 150, Measurement::Trigger{setpoints, std::chrono::system_clock::now()});

    std::vector<double> opened;
    std::vector<double> built;
    for (int run = 0; run < 21; ++run) {
        TForm1 form;
        form.show();
        form.showMeasurement(measurement);
        // The chart's load painted and done with, as on the bench before the operator's Ctrl+T.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        const std::int64_t began = benchstats::monotonicNs();
        form.Tuning->windowAction()->trigger();
        const std::int64_t shown = benchstats::monotonicNs();
        TuningWindow *window = form.Tuning->tuningWindow();
        if (!window)
            return 1;
        std::int64_t painted = 0;
        PaintEndProbe probe(
            window->phaseChart(), [] { return true; }, [&](std::int64_t, std::int64_t end) { painted = end; });
        while (painted == 0)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (window->evaluations().size() != TuningRuleCount)
            return 1;
        if (run > 0) { // the first pays for the fonts and the style
            opened.push_back((painted - began) / 1e6);
            built.push_back((shown - began) / 1e6);
        }
    }
    std::printf("| tuning window: opened after a measurement to its first paint, offscreen (median of %zu; max) "
                "| %.1f ms (max %.1f) | | | ≤ 50 ms |\n",
                opened.size(), median(opened), *std::max_element(opened.begin(), opened.end()));
    std::printf("| tuning window: its share before the event loop paints (built, evaluated, shown) (median of %zu) "
                "| %.1f ms | | | |\n",
                built.size(), median(built));
    return 0;
}
