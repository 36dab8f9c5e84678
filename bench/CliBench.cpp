// prechodovka-cli from outside, as a script starts it: the whole `measure` against motor-sim at
// line speed, next to the line's floor plus what the program takes to start and end anyway;
// how soon after its start the first byte of the trigger is on the line; and `analyze` of one
// saved measurement, start to exit, beside what any program on Qt Core pays to start and end: the
// bench itself started as `cli_bench floor`, which makes its QCoreApplication and returns.
//   cli_bench RUNS MOTOR_SIM PRECHODOVKA_CLI
#include "motor-sim/MotorSimProcess.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr double ByteMs = 10.0 / 9600 * 1000; // 10 bits a byte at 9600 bit/s
constexpr int BytesOut = 35;                  // four set-point pairs and ">M;"
constexpr int BytesIn = 100 * 5;              // every pair, the late ones too

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const std::string &message)
{
    std::fprintf(stderr, "cli_bench: %s\n", message.c_str());
    std::exit(1);
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Where the children's standard output goes: a file of the bench's own, emptied at each start.
std::string outputFile;

pid_t start(const std::vector<std::string> &argv)
{
    const pid_t pid = fork();
    if (pid < 0)
        fail("fork failed");
    if (pid == 0) {
        const int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (out < 0)
            _exit(126);
        dup2(out, STDOUT_FILENO);
        std::vector<char *> args;
        for (const std::string &a : argv)
            args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    return pid;
}

int waitExit(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Process start to exit.
double runOnce(const std::vector<std::string> &argv, int expectedStatus)
{
    const auto t0 = Clock::now();
    const int status = waitExit(start(argv));
    const double ms = msSince(t0);
    if (status != expectedStatus)
        fail(argv[0] + " " + argv[1] + " exited with " + std::to_string(status));
    return ms;
}

// Process start to the first byte it writes on a terminal of ours.
double firstByteOnce(const std::string &cli)
{
    int master = -1;
    int slave = -1;
    char name[256] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0)
        fail("openpty failed");
    termios raw{};
    tcgetattr(slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    const auto t0 = Clock::now();
    const pid_t pid = start({cli, "measure", name, "--a", "100", "--b", "150", "--timeout", "0.05", "-q"});
    pollfd pfd{master, POLLIN, 0};
    double ms = -1;
    if (poll(&pfd, 1, 10000) == 1 && (pfd.revents & POLLIN))
        ms = msSince(t0);
    // Unanswered, it gives up after its timeout: status 3.
    const int status = waitExit(pid);
    close(master);
    close(slave);
    if (ms < 0 || status != 3)
        fail("no byte from prechodovka-cli on " + std::string(name) + ", status " + std::to_string(status));
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double worst(const std::vector<double> &v)
{
    return *std::max_element(v.begin(), v.end());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc == 2 && std::string(argv[1]) == "floor")
        return 0;
    if (argc != 4)
        fail("usage: cli_bench RUNS MOTOR_SIM PRECHODOVKA_CLI");
    const int runs = std::atoi(argv[1]);
    const std::string cli = argv[3];
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    QTemporaryDir folder;
    if (!folder.isValid())
        fail("no temporary folder");
    outputFile = folder.filePath(QStringLiteral("output")).toStdString();
    const std::string saved = folder.filePath(QStringLiteral("step.csv")).toStdString();

    // At line speed: motor-sim writes byte k of its answer k byte times after the trigger.
    // Samples 1 ms apart: the line, not the controller's sampling, sets the floor.
    MotorSimProcess sim(QString::fromLocal8Bit(argv[2]), {QStringLiteral("--sample-ms"), QStringLiteral("1")});
    const std::string port = sim.readPath().toStdString();
    if (port.empty())
        fail("motor-sim gave no terminal");
    // Interleaved, so that a machine busy with something else weighs on all three alike.
    std::vector<double> startup;
    std::vector<double> total;
    std::vector<double> firstByte;
    std::vector<double> analyze;
    std::vector<double> qtFloor;
    // A measurement of the simulator's, saved as the window saves it, for analyze.
    if (runOnce({cli, "measure", port, "--a", "100", "--b", "150", "-q", "-o", saved}, 0) < 0)
        fail("no measurement to analyze");
    for (int i = 0; i < runs; ++i) {
        startup.push_back(runOnce({cli, "--version"}, 0));
        total.push_back(runOnce({cli, "measure", port, "--a", "100", "--b", "150", "-q"}, 0));
        firstByte.push_back(firstByteOnce(cli));
        analyze.push_back(runOnce({cli, "analyze", saved, "-q"}, 0));
        qtFloor.push_back(runOnce({self, "floor"}, 0));
        std::fprintf(stderr,
                     "cli_bench run %d: --version %.2f ms, measure %.2f ms, first byte %.2f ms, analyze %.2f ms, "
                     "Qt Core floor %.2f ms\n",
                     i, startup.back(), total.back(), firstByte.back(), analyze.back(), qtFloor.back());
    }
    sim.terminate();
    sim.waitForExit();

    // The 100th pair is complete with its B sample, the last byte but one.
    const double floorMs = (BytesIn - 2) * ByteMs;
    const double reference = floorMs + median(startup);
    std::printf(
        "| prechodovka-cli measure: process start → exit with 100 pairs (median of %d; max) | %.1f ms (max %.1f) "
        "| pty floor %.1f ms (the 100th pair's last byte leaves motor-sim; wire time %.1f ms) + its own "
        "start and exit %.1f ms (--version, median of %d) = %.1f ms | %.3f | ≤ 1.01 |\n",
        runs, median(total), worst(total), floorMs, (BytesOut + BytesIn) * ByteMs, median(startup), runs, reference,
        median(total) / reference);
    std::printf("| prechodovka-cli measure: process start → first byte on the line (median of %d; max) | %.1f ms (max "
                "%.1f) | window: about 20 ms to its first frame offscreen | | ≤ 30 ms |\n",
                runs, median(firstByte), worst(firstByte));
    std::printf("| prechodovka-cli analyze: process start → exit for one saved measurement (median of %d; max) | "
                "%.1f ms (max %.1f) | of which start and exit %.1f ms (--version), of which %.1f ms any program on Qt "
                "Core pays (its libraries loaded, a QCoreApplication made, exit) | | ≤ 6 ms |\n",
                runs, median(analyze), worst(analyze), median(startup), median(qtFloor));
    return 0;
}
