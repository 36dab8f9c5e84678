// From the click on "Přechodovka" to the end of the paint of the chart that shows the curves,
// with motor-sim answering at the pace of a real 9600 8N1 line.
//   end_to_end LABEL RUNS MOTOR_SIM     starts MOTOR_SIM --records 80 --sample-ms 1 on a pseudo-terminal itself
//   end_to_end LABEL RUNS --port NAME   opens NAME, where motor-sim --records 80 --sample-ms 1 already serves
//                                       (under Wine: a pseudo-terminal mapped as a COM port)
// Prints one row of the bench table; each run's figures go to stderr.
#include "app/ApplicationSetup.h"
#include "app/FirstFrameProbe.h"
#include "app/Unit1.h"
#include "chart/Chart.h"
#include "motor-sim/MotorSimProcess.h"
#include "PaintProbe.h"
#include "ProcessStats.h"
#include "serial/SerialPort.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr int PairsShown = SampleStore::PairsShown;
constexpr double ByteMs = 10.0 / 9600 * 1000; // 10 bits a byte at 9600 bit/s
constexpr int BytesOut = 35;                  // 4 set-point pairs and the trigger
constexpr int BytesIn = PairsShown * 5;

// Runs the event loop until `done` holds or `limitMs` passes.
template <typename Done>
bool runUntil(Done done, int limitMs)
{
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(limitMs);
    while (!done() && limit.isActive())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments();
    const bool givenPort = args.size() == 5 && args[3] == QLatin1String("--port");
    if (args.size() != 4 && !givenPort) {
        std::fprintf(stderr, "usage: end_to_end LABEL RUNS MOTOR_SIM\n"
                             "       end_to_end LABEL RUNS --port NAME\n");
        return 2;
    }
    const QByteArray label = args[1].toUtf8();
    const int runs = args[2].toInt();

    std::optional<MotorSimProcess> sim;
    QString port;
    if (givenPort) {
        port = args[4];
    } else {
        // Exactly the pairs the chart shows, so that the line is quiet when a run ends.
        // Samples 1 ms apart: the line, not the controller's sampling, sets the floor.
        sim.emplace(args[3],
                    QStringList{QStringLiteral("--records"), QString::number(PairsShown), QStringLiteral("--sample-ms"),
                                QStringLiteral("1")},
                    MotorSimProcess::Options{.forwardErrors = true});
        port = sim->readPath();
        if (port.isEmpty()) {
            std::fprintf(stderr, "end_to_end: motor-sim did not start\n");
            return 1;
        }
    }

    setUpApplication();
    TForm1 form;
    bool shown = false;
    FirstFrameProbe firstFrame(&form, [&] { shown = true; });
    form.show();
    if (!runUntil([&] { return shown; }, 10000)) {
        std::fprintf(stderr, "end_to_end: the window never painted\n");
        return 1;
    }

    // Set-points that make both motors move, so that the curves are not flat lines.
    form.MotorA->setValue(200);
    form.MotorB->setValue(120);
    form.PortSelect->setEditText(port);
    form.OtevriB->click();
    if (!form.ComPort->isOpen()) {
        std::fprintf(stderr, "end_to_end: cannot open %s\n", qPrintable(port));
        return 1;
    }

    bool armed = false;
    std::optional<std::int64_t> firstRx, lastRxHandled, paintBegin, paintEnd;
    // Connected after the window's own handler, so it runs once that has decoded the bytes.
    QObject::connect(form.ComPort, &SerialPort::rxChar, [&] {
        if (!armed)
            return;
        const std::int64_t now = benchstats::monotonicNs();
        if (!firstRx)
            firstRx = now;
        if (!lastRxHandled && Store.measurementComplete())
            lastRxHandled = now;
    });
    PaintEndProbe probe(
        form.Plot,
        [&] {
            return armed && !paintEnd && Store.measurementComplete() && form.ContainerA.rowCount() == PairsShown
                && form.ContainerB.rowCount() == PairsShown;
        },
        [&](std::int64_t began, std::int64_t ended) {
            paintBegin = began;
            paintEnd = ended;
        });

    std::vector<double> total, afterLast;
    for (int run = 0; run < runs; ++run) {
        // An operator's clicks are far apart; the line is quiet before each one.
        runUntil([] { return false; }, 150);
        firstRx.reset();
        lastRxHandled.reset();
        paintBegin.reset();
        paintEnd.reset();
        armed = true;
        const std::int64_t clicked = benchstats::monotonicNs();
        form.PrechodB->click();
        const bool painted = runUntil([&] { return paintEnd.has_value(); }, 5000);
        armed = false;
        if (!painted) {
            std::fprintf(stderr, "end_to_end: run %d: no chart with %d pairs within 5 s (%d pairs received)\n", run,
                         PairsShown, Store.SampleCount);
            return 1;
        }
        const double ms = (*paintEnd - clicked) / 1e6;
        const double tailMs = (*paintEnd - *lastRxHandled) / 1e6;
        total.push_back(ms);
        afterLast.push_back(tailMs);
        std::fprintf(stderr,
                     "end to end %s run %d: %.2f ms (first byte handled at %.2f ms, last at %.2f ms, "
                     "chart painted %.2f ms after that, its paint took %.2f ms)\n",
                     label.constData(), run, ms, (*firstRx - clicked) / 1e6, (*lastRxHandled - clicked) / 1e6, tailMs,
                     (*paintEnd - *paintBegin) / 1e6);
    }

    if (sim) {
        sim->terminate();
        sim->waitForExit();
    }

    // motor-sim reads the trigger, which the pseudo-terminal carries at once, and writes byte k
    // of its answer k byte times later. The 80th pair is complete with its B sample, the
    // last-but-one byte: a program that added nothing would paint it then. A real line adds the
    // 35 bytes out and the transmission of the answer's last two bytes.
    const double floorMs = (BytesIn - 2) * ByteMs;
    const double wireMs = (BytesOut + BytesIn) * ByteMs;
    const double med = median(total);
    const double worst = *std::max_element(total.begin(), total.end());
    std::printf(
        "| end to end, %s: click → chart painted with %d pairs (median of %d; max) | %.1f ms (max %.1f) | "
        "pty floor %.1f ms: the 80th pair's last byte leaves motor-sim (wire time of the whole exchange %.1f ms) | "
        "%.3f | ≤ 1.01 |\n",
        label.constData(), PairsShown, runs, med, worst, floorMs, wireMs, med / floorMs);
    std::printf("| end to end, %s: last byte handled → chart painted (median; max) | %.2f ms (max %.2f) | | | |\n",
                label.constData(), median(afterLast), *std::max_element(afterLast.begin(), afterLast.end()));
    return 0;
}
