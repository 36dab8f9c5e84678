// prechodovka-cli sweep from outside, as a test bench starts it: five levels up and down against
// motor-sim at line speed, beside the line's floor (every byte of the sweep at 9600 bit/s, those
// sent as motor-sim captured them) and the sampling's (the last record of a step is 99 samples of
// 10 ms after it) and the settling asked for.
//   sweep_bench RUNS MOTOR_SIM PRECHODOVKA_CLI
#include "motor-sim/MotorSimProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr double ByteMs = 10.0 / 9600 * 1000; // 10 bits a byte at 9600 bit/s
constexpr int Steps = 9;                      // 50,90,130,170,210 and back down
constexpr int RecordBytes = 5;
constexpr int Records = 100;
constexpr double SampleMs = 10.0;
constexpr double SettleS = 0.1;

[[noreturn]] void fail(const char *message)
{
    std::fprintf(stderr, "sweep_bench: %s\n", message);
    std::exit(1);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 4)
        fail("usage: sweep_bench RUNS MOTOR_SIM PRECHODOVKA_CLI");
    const int runs = std::max(1, std::atoi(argv[1]));
    QTemporaryDir folder;
    const QString capture = folder.filePath(QStringLiteral("capture.bin"));
    MotorSimProcess sim(QString::fromLocal8Bit(argv[2]), {QStringLiteral("--capture"), capture});
    const QString port = sim.readPath();
    if (port.isEmpty())
        fail("motor-sim gave no terminal");

    std::vector<double> wall;
    for (int i = 0; i < runs; ++i) {
        QProcess cli;
        // Whatever it prints goes to a file of the bench's own.
        cli.setStandardOutputFile(folder.filePath(QStringLiteral("out.txt")));
        cli.setStandardErrorFile(folder.filePath(QStringLiteral("err.txt")));
        QElapsedTimer clock;
        clock.start();
        cli.start(QString::fromLocal8Bit(argv[3]),
                  {QStringLiteral("sweep"), port, QStringLiteral("--levels"), QStringLiteral("50,90,130,170,210"),
                   QStringLiteral("--down"), QStringLiteral("--settle"), QString::number(SettleS), QStringLiteral("-o"),
                   folder.filePath(QStringLiteral("sweep.csv"))});
        if (!cli.waitForFinished(120000) || cli.exitCode() != 0)
            fail("the sweep did not end with 0");
        wall.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        std::fprintf(stderr, "sweep_bench run %d: %.1f ms\n", i, wall.back());
    }
    sim.terminate();
    sim.waitForExit();

    QFile captured(capture);
    const double sentBytes = captured.open(QIODevice::ReadOnly) ? static_cast<double>(captured.size()) / runs : 0.0;
    const double lineMs = (sentBytes + Steps * Records * RecordBytes) * ByteMs;
    const double samplingMs = Steps * (Records - 1) * SampleMs;
    const double settleMs = (Steps - 1) * SettleS * 1000.0;
    std::printf("| prechodovka-cli sweep: 9 steps at line speed, --settle %.1f (median of %d) | %.0f ms | line floor "
                "%.0f ms (%.0f bytes sent a sweep, %d received, at 9600 bit/s); sampling floor %.0f ms + settling "
                "%.0f ms = %.0f ms | %.3f |\n",
                SettleS, runs, median(wall), lineMs, sentBytes, Steps * Records * RecordBytes, samplingMs, settleMs,
                samplingMs + settleMs, median(wall) / (samplingMs + settleMs));
    return 0;
}
