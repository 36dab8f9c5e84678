// Measures whole processes from the outside and prints rows of the bench table.
//   process_bench [--via RUNNER] startup LABEL RUNS LAUNCHER BASELINE
//       starts LAUNCHER and BASELINE alternately RUNS times each (after one unmeasured start of
//       each, so both find the libraries in the page cache) and compares their time to the
//       first frame and their resident memory then; with --via, both are started through
//       RUNNER (e.g. Wine's loader: RUNNER LAUNCHER)
//   process_bench idle LABEL SECONDS LAUNCHER [measured|unanswered|late]
//       starts LAUNCHER --idle on a pseudo-terminal that stays silent and counts its CPU time
//       and wake-ups over SECONDS; then, when strace is there, its system calls over as long
#include "motor-sim/RecordFramer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string &message)
{
    std::fprintf(stderr, "process_bench: %s\n", message.c_str());
    std::exit(1);
}

std::int64_t clockNs(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

std::int64_t monotonicNs()
{
    return clockNs(CLOCK_MONOTONIC);
}

// When a child was started, on the clocks it can read: Linux launchers read CLOCK_MONOTONIC, a
// Windows one under Wine only the wall clock, which Wine takes from CLOCK_REALTIME.
struct StartStamp {
    std::int64_t monotonic = 0;
    std::int64_t wall = 0;
};

StartStamp stampNow()
{
    return {monotonicNs(), clockNs(CLOCK_REALTIME)};
}

struct Child {
    pid_t pid = -1;
    int out = -1; // its standard output
};

Child spawn(const std::vector<std::string> &argv, const StartStamp *stamp = nullptr)
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        fail(std::string("pipe: ") + std::strerror(errno));
    const pid_t pid = fork();
    if (pid < 0)
        fail(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        if (stamp) {
            setenv("PRECHODOVKA_BENCH_T0", std::to_string(stamp->monotonic).c_str(), 1);
            setenv("PRECHODOVKA_BENCH_T0_WALL", std::to_string(stamp->wall).c_str(), 1);
        }
        std::vector<char *> args;
        for (const std::string &a : argv)
            args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        std::fprintf(stderr, "process_bench: cannot start %s: %s\n", args[0], std::strerror(errno));
        _exit(127);
    }
    close(pipeFds[1]);
    return Child{pid, pipeFds[0]};
}

// Reads one line from the child, giving up after `limit`.
std::string readLine(const Child &child, std::chrono::milliseconds limit)
{
    std::string line;
    const std::int64_t deadline = monotonicNs() + limit.count() * 1'000'000;
    for (;;) {
        const std::int64_t left = (deadline - monotonicNs()) / 1'000'000;
        if (left <= 0)
            return line;
        pollfd pfd{child.out, POLLIN, 0};
        if (poll(&pfd, 1, static_cast<int>(left)) <= 0)
            continue;
        char c = 0;
        const ssize_t got = read(child.out, &c, 1);
        if (got <= 0 || c == '\n')
            return line;
        line += c;
    }
}

int finish(Child &child, int signal = 0)
{
    if (signal)
        kill(child.pid, signal);
    int status = 0;
    waitpid(child.pid, &status, 0);
    close(child.out);
    return status;
}

struct StartupSample {
    double frameMs = 0;
    double rssMb = 0;
};

// Prepended to every launcher's command line: empty, or Wine's loader.
std::vector<std::string> runner;

StartupSample startOnce(const std::string &program)
{
    std::vector<std::string> command = runner;
    command.push_back(program);
    const StartStamp stamp = stampNow();
    Child child = spawn(command, &stamp);
    const std::string line = readLine(child, std::chrono::seconds(30));
    const int status = finish(child, line.empty() ? SIGKILL : 0);
    long long frameNs = 0;
    long long rss = 0;
    if (std::sscanf(line.c_str(), "frame_ns=%lld rss=%lld", &frameNs, &rss) != 2 || !WIFEXITED(status)
        || WEXITSTATUS(status) != 0)
        fail(program + " did not report its first frame (got \"" + line + "\")");
    return {frameNs / 1e6, rss / (1024.0 * 1024.0)};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double maximum(const std::vector<double> &values)
{
    return *std::max_element(values.begin(), values.end());
}

int startup(const std::string &label, int runs, const std::string &launcher, const std::string &baseline)
{
    startOnce(launcher);
    startOnce(baseline);
    std::vector<double> frame[2], rss[2];
    for (int i = 0; i < runs; ++i) {
        for (int which = 0; which < 2; ++which) {
            const StartupSample s = startOnce(which == 0 ? launcher : baseline);
            frame[which].push_back(s.frameMs);
            rss[which].push_back(s.rssMb);
            std::fprintf(stderr, "startup %s %s: %.1f ms, %.1f MB\n", label.c_str(), which == 0 ? "form" : "baseline",
                         s.frameMs, s.rssMb);
        }
    }
    const double f0 = median(frame[0]), f1 = median(frame[1]);
    const double r0 = median(rss[0]), r1 = median(rss[1]);
    std::printf("| start-up to first frame, %s (median of %d; max) | %.1f ms (max %.1f) | baseline window %.1f ms "
                "(max %.1f) | %.2f | ≤ 1.05 |\n",
                label.c_str(), runs, f0, maximum(frame[0]), f1, maximum(frame[1]), f0 / f1);
    std::printf(
        "| resident memory at first frame, %s (median) | %.1f MiB | baseline window %.1f MiB | %.2f | ≤ 1.1 |\n",
        label.c_str(), r0, r1, r0 / r1);
    return 0;
}

struct Activity {
    long long cpuTicks = 0; // utime + stime of the whole process
    long long switches = 0; // voluntary + involuntary, summed over its threads
    int threads = 0;
};

long long fieldOf(const std::string &status, const char *name)
{
    const auto at = status.find(name);
    return at == std::string::npos ? 0 : std::atoll(status.c_str() + at + std::strlen(name));
}

std::string readFile(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Activity activityOf(pid_t pid)
{
    Activity a;
    const std::string base = "/proc/" + std::to_string(pid);
    const std::string stat = readFile(base + "/stat");
    const auto close = stat.rfind(')');
    if (close == std::string::npos)
        fail("cannot read " + base + "/stat");
    std::istringstream fields(stat.substr(close + 2));
    std::vector<std::string> f;
    for (std::string s; fields >> s;)
        f.push_back(s);
    // After the name: state is field 3, utime 14, stime 15.
    a.cpuTicks = std::atoll(f.at(11).c_str()) + std::atoll(f.at(12).c_str());

    DIR *tasks = opendir((base + "/task").c_str());
    if (!tasks)
        fail("cannot list " + base + "/task");
    while (dirent *entry = readdir(tasks)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string status = readFile(base + "/task/" + entry->d_name + "/status");
        a.switches += fieldOf(status, "\nvoluntary_ctxt_switches:") + fieldOf(status, "\nnonvoluntary_ctxt_switches:");
        ++a.threads;
    }
    closedir(tasks);
    return a;
}

bool haveStrace()
{
    return access("/usr/bin/strace", X_OK) == 0;
}

// Attaches strace -c to every thread for `seconds` and returns its summary table (empty when
// no system call was made), or nothing when strace did not stay attached.
std::optional<std::string> straceSummary(pid_t pid, int seconds)
{
    char path[] = "/tmp/process_bench_strace_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        fail(std::string("mkstemp: ") + std::strerror(errno));
    close(fd);
    Child tracer = spawn({"/usr/bin/strace", "-f", "-c", "-qq", "-o", path, "-p", std::to_string(pid)});
    std::this_thread::sleep_for(std::chrono::milliseconds(500)); // attaching
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    // strace leaves by itself only when it cannot trace.
    int status = 0;
    const bool attached = waitpid(tracer.pid, &status, WNOHANG) == 0;
    if (attached)
        finish(tracer, SIGINT);
    else
        close(tracer.out);
    const std::string summary = readFile(path);
    if (!attached)
        return std::nullopt;
    unlink(path);
    return summary;
}

// Calls of all system calls and of those that wait for events, from strace -c's table.
std::pair<long long, long long> countCalls(const std::string &summary)
{
    long long total = 0, waits = 0;
    std::istringstream lines(summary);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::vector<std::string> t;
        for (std::string s; in >> s;)
            t.push_back(s);
        if (t.size() < 5 || t[0] == "%" || t[0].starts_with("---") || t.back() == "total")
            continue;
        const long long calls = std::atoll(t[3].c_str());
        total += calls;
        const std::string &name = t.back();
        if (name == "poll" || name == "ppoll" || name == "select" || name == "pselect6"
            || name.starts_with("epoll_wait") || name == "epoll_pwait" || name == "futex" || name == "nanosleep"
            || name == "clock_nanosleep")
            waits += calls;
    }
    return {total, waits};
}

// Records of one whole measurement, as the controller answers ">M;".
std::string measurementRecords()
{
    std::string records;
    for (int i = 0; i < 100; ++i)
        records += motorsim::recordBytes(std::min(i * 3, 150), std::min(i * 2, 150));
    return records;
}

int idle(const std::string &label, int seconds, const std::string &launcher, const std::string &prelude)
{
    int master = -1, terminal = -1;
    char path[256] = {};
    if (openpty(&master, &terminal, path, nullptr, nullptr) != 0)
        fail(std::string("openpty: ") + std::strerror(errno));

    std::vector<std::string> argv{launcher, "--idle", path};
    if (!prelude.empty())
        argv.push_back(prelude == "late" ? "--measure-late" : "--measure");
    Child child = spawn(argv);
    std::string ready = readLine(child, std::chrono::seconds(30));
    if (!prelude.empty()) {
        // The measurement runs first; idling starts once the window has said how it ended.
        if (ready != "measuring") {
            finish(child, SIGKILL);
            fail(launcher + " did not start a measurement (got \"" + ready + "\")");
        }
        if (prelude == "late") {
            // The window first says the controller is silent; the records come after that.
            ready = readLine(child, std::chrono::seconds(30));
            if (ready != "silent") {
                finish(child, SIGKILL);
                fail(launcher + ": \"" + ready + "\" where \"silent\" was expected");
            }
        }
        if (prelude == "measured" || prelude == "late") {
            const std::string records = measurementRecords();
            if (write(master, records.data(), records.size()) != static_cast<ssize_t>(records.size()))
                fail(std::string("write to the pty: ") + std::strerror(errno));
        }
        ready = readLine(child, std::chrono::seconds(30));
        const std::string expected = prelude == "unanswered" ? "ready no-answer" : "ready done";
        if (ready != expected) {
            finish(child, SIGKILL);
            fail(launcher + ": \"" + ready + "\" where \"" + expected + "\" was expected");
        }
    } else if (ready != "ready") {
        finish(child, SIGKILL);
        fail(launcher + " did not open the port (got \"" + ready + "\")");
    }
    std::this_thread::sleep_for(std::chrono::seconds(1)); // past the first frame and the port opening

    const Activity before = activityOf(child.pid);
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const Activity after = activityOf(child.pid);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    const double cpuMs = (after.cpuTicks - before.cpuTicks) * 1000.0 / sysconf(_SC_CLK_TCK);
    const double wakeups = (after.switches - before.switches) / elapsed;
    const std::string suffix = prelude == "measured"   ? ", after a measurement"
                             : prelude == "unanswered" ? ", after an unanswered one"
                             : prelude == "late"       ? ", after one answered late"
                                                       : "";
    std::printf("| idle, port open on a silent pty%s, %s: CPU time over %d s | %.0f ms | | | ~0 |\n", suffix.c_str(),
                label.c_str(), seconds, cpuMs);
    std::printf("| idle%s, %s: wake-ups (context switches of its %d threads) | %.1f /s | | | ~0 |\n", suffix.c_str(),
                label.c_str(), after.threads, wakeups);

    if (haveStrace()) {
        const std::optional<std::string> summary = straceSummary(child.pid, seconds);
        if (!summary)
            fail("strace could not attach to " + launcher);
        const auto [total, waits] = countCalls(*summary);
        std::printf("| idle%s, %s: system calls over %d s (strace -f -c) | %lld, of them %lld waits | | | 0 |\n",
                    suffix.c_str(), label.c_str(), seconds, total, waits);
    }
    finish(child, SIGTERM);
    close(terminal);
    close(master);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == "--via") {
        runner = {args[1]};
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() == 5 && args[0] == "startup")
        return startup(args[1], std::atoi(args[2].c_str()), args[3], args[4]);
    if ((args.size() == 4 || args.size() == 5) && args[0] == "idle" && runner.empty()) {
        const std::string before = args.size() == 5 ? args[4] : "";
        if (before.empty() || before == "measured" || before == "unanswered" || before == "late")
            return idle(args[1], std::atoi(args[2].c_str()), args[3], before);
    }
    std::fprintf(stderr, "usage: process_bench [--via RUNNER] startup LABEL RUNS LAUNCHER BASELINE\n"
                         "       process_bench idle LABEL SECONDS LAUNCHER [measured|unanswered|late]\n");
    return 2;
}
