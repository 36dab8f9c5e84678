// The window exactly as app/main.cpp makes it, with a probe that reports its first frame.
//   form_launcher              prints the time from when whoever started us took its start
//                              time (benchstats::launchedAtNs) to the first frame, and the
//                              resident memory then, and exits
//   form_launcher --idle PATH  after the first frame opens the port PATH as the operator does,
//                              prints "ready" and runs until it is stopped
#include "PaintProbe.h"
#include "ProcessStats.h"
#include "SerialPort.h"
#include "Unit1.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    const std::int64_t startedAt = benchstats::launchedAtNs();
    const std::int64_t mainAt = benchstats::monotonicNs();
    const char *idlePort = argc == 3 && std::strcmp(argv[1], "--idle") == 0 ? argv[2] : nullptr;

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("prechodovka"));
    QApplication::setApplicationDisplayName(QStringLiteral("Přechodovka"));
    const std::int64_t applicationAt = benchstats::monotonicNs();

    TForm1 form;
    const std::int64_t builtAt = benchstats::monotonicNs();
    FirstFrameProbe probe(&form, [&](std::int64_t at) {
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
        std::printf("ready\n");
        std::fflush(stdout);
    });
    form.show();
    return application.exec();
}
