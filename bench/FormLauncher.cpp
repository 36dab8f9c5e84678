// The window exactly as app/main.cpp makes it, with a probe that reports its first frame.
//   form_launcher              prints the time from when whoever started us took its start
//                              time (benchstats::launchedAtNs) to the first frame, and the
//                              resident memory then, and exits
//   form_launcher --idle PATH  after the first frame opens the port PATH as the operator does,
//                              prints "ready" and runs until it is stopped
//   form_launcher --idle PATH --measure
//                              also presses "Přechodovka" and prints "measuring"; once the
//                              measurement is over (drawn, or the controller found silent) it
//                              prints "ready " and how it ended ("done", "no-answer"), and runs
//                              until stopped
//   form_launcher --idle PATH --measure-late
//                              the same, but a silent controller is reported as "silent" and
//                              then awaited until its records complete the measurement
#include "app/ApplicationSetup.h"
#include "app/FirstFrameProbe.h"
#include "app/Unit1.h"
#include "appcore/Language.h"
#include "appcore/Settings.h"
#include "ProcessStats.h"
#include "readout/MeasurementPanel.h"
#include "serial/SerialPort.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    const std::int64_t startedAt = benchstats::launchedAtNs();
    const std::int64_t mainAt = benchstats::monotonicNs();
    const bool idle = (argc == 3 || argc == 4) && std::strcmp(argv[1], "--idle") == 0;
    const char *idlePort = idle ? argv[2] : nullptr;
    const bool late = idle && argc == 4 && std::strcmp(argv[3], "--measure-late") == 0;
    const bool measure = late || (idle && argc == 4 && std::strcmp(argv[3], "--measure") == 0);

    QApplication application(argc, argv);
    setUpApplication();
    applyLanguage(Settings().language());
    const std::int64_t applicationAt = benchstats::monotonicNs();

    TForm1 form;
    const std::int64_t builtAt = benchstats::monotonicNs();
    FirstFrameProbe probe(&form, [&] {
        const std::int64_t at = benchstats::monotonicNs();
        const std::int64_t rss = benchstats::residentBytes();
        if (!idlePort) {
            std::printf("frame_ns=%lld rss=%lld\n", static_cast<long long>(at - startedAt),
                        static_cast<long long>(rss));
            std::fflush(stdout);
            // Where the time went, for the log.
            std::fprintf(stderr, "%s: main %.1f ms, QApplication %.1f ms, window built %.1f ms, first frame %.1f ms\n",
                         argv[0], (mainAt - startedAt) / 1e6, (applicationAt - startedAt) / 1e6,
                         (builtAt - startedAt) / 1e6, (at - startedAt) / 1e6);
            QApplication::exit(0);
            return;
        }
        form.PortSelect->setEditText(QString::fromLocal8Bit(idlePort));
        form.OtevriB->click();
        if (!form.ComPort->isOpen()) {
            std::fprintf(stderr, "form_launcher: the port %s did not open\n", idlePort);
            QApplication::exit(1);
            return;
        }
        if (!measure) {
            std::printf("ready\n");
            std::fflush(stdout);
            return;
        }
        form.PrechodB->click();
        std::printf("measuring\n");
        std::fflush(stdout);
        // Our own watch ends with the measurement, so that only the window is left to idle.
        auto *watch = new QTimer(&form);
        QObject::connect(watch, &QTimer::timeout, &form, [&form, watch, late, silent = false]() mutable {
            using Phase = MeasurementProgress::Phase;
            if (form.Readout->polling())
                return;
            const Phase phase = form.Readout->phase();
            if (late && phase == Phase::NoAnswer) {
                if (!silent)
                    std::printf("silent\n");
                std::fflush(stdout);
                silent = true;
                return;
            }
            watch->stop();
            watch->deleteLater();
            std::printf("ready %s\n", phase == Phase::Done ? "done" : phase == Phase::NoAnswer ? "no-answer" : "other");
            std::fflush(stdout);
        });
        watch->start(20);
    });
    form.show();
    return application.exec();
}
