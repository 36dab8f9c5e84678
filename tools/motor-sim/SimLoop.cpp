#include "SimLoop.h"

#include "CommandParser.h"
#include "Controller.h"
#include "LinePacer.h"
#include "MonotonicClock.h"
#include "OutputQueue.h"
#include "PseudoTerminal.h"
#include "RecordFramer.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace motorsim {

namespace {

constexpr std::int64_t Millisecond = 1'000'000;
// How long a hang-up waits for the program to read what was sent before it.
constexpr std::int64_t HangupDrainLimit = 2000 * Millisecond;
constexpr std::int64_t HangupDrainCheck = 2 * Millisecond;
// Back-off after an unexpected I/O error on the master, instead of retrying in a tight loop.
constexpr std::int64_t ErrorBackoff = 100 * Millisecond;

class Simulator {
public:
    Simulator(const Options& options, PseudoTerminal& pty, int signalFd, int captureFd)
        : options_(options)
        , pty_(pty)
        , signalFd_(signalFd)
        , captureFd_(captureFd)
        , controller_(options.motorA, options.motorB, options.noise, options.seed)
        // A different stream than the noise, so faults do not change the samples.
        , framer_(options.faults, options.seed ^ 0x9e3779b97f4a7c15ULL)
        , start_(monotonicNs())
    {
    }

    int run();

private:
    double seconds(std::int64_t now) const { return static_cast<double>(now - start_) / 1e9; }
    void log(std::int64_t now, const std::string& text) const;
    void readCommands(std::int64_t now);
    void handle(const Command& command, std::int64_t now);
    bool writeOutput(std::int64_t now);
    void countRecords(int completed, std::int64_t now);
    std::int64_t timeout(std::int64_t now) const; // -1: none

    const Options& options_;
    PseudoTerminal& pty_;
    int signalFd_;
    int captureFd_; // -1: no capture
    CommandParser parser_;
    Controller controller_;
    RecordFramer framer_;
    OutputQueue queue_;
    LinePacer pacer_;
    std::int64_t start_;

    bool blocked_ = false;         // the master would not take more; wait for POLLOUT
    std::int64_t pausedUntil_ = 0; // error back-off
    int recordsSent_ = 0;          // of the current measurement; negative while older ones finish
    bool hangingUp_ = false;
    std::int64_t hangupDeadline_ = 0;
    bool announcedDrain_ = false;
};

void Simulator::log(std::int64_t now, const std::string& text) const
{
    std::fprintf(stderr, "[%10.3f] %s\n", seconds(now), text.c_str());
}

int Simulator::run()
{
    for (;;) {
        std::int64_t now = monotonicNs();

        if (hangingUp_) {
            const int unread = pty_.unreadByProgram();
            if (unread == 0 || now >= hangupDeadline_) {
                pty_.close();
                std::fprintf(stderr, "motor-sim: hung up after %d records%s\n", recordsSent_,
                             unread ? " (the program had not read all of them)" : "");
                return 0;
            }
            if (options_.verbose && !announcedDrain_) {
                log(now, "waiting for the program to read " + std::to_string(unread) + " bytes before hanging up");
                announcedDrain_ = true;
            }
        } else if (!writeOutput(now)) {
            return 1;
        }

        pollfd fds[2] = {{signalFd_, POLLIN, 0}, {-1, 0, 0}};
        short events = 0;
        if (!options_.noRead)
            events |= POLLIN;
        if (blocked_)
            events |= POLLOUT;
        if (events != 0 && !hangingUp_ && now >= pausedUntil_)
            fds[1] = {pty_.master(), events, 0};

        const std::int64_t wait = timeout(now);
        timespec ts{};
        if (wait >= 0) {
            ts.tv_sec = static_cast<time_t>(wait / 1'000'000'000);
            ts.tv_nsec = static_cast<long>(wait % 1'000'000'000);
        }
        const int ready = ppoll(fds, 2, wait >= 0 ? &ts : nullptr, nullptr);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            std::fprintf(stderr, "motor-sim: poll: %s\n", std::strerror(errno));
            return 1;
        }
        now = monotonicNs();

        if (fds[0].revents & POLLIN) {
            signalfd_siginfo info{};
            if (read(signalFd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
                if (options_.verbose)
                    log(now, std::string("signal ") + sigabbrev_np(static_cast<int>(info.ssi_signo)) + ", exiting");
                return 0;
            }
        }
        if (fds[1].revents & POLLOUT) {
            blocked_ = false;
            // Restart the schedule: a real line does not catch up on lost time in a burst.
            pacer_.restart(now);
        }
        if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            if (options_.noRead)
                pausedUntil_ = now + ErrorBackoff; // hang-up or error reported unasked
            else
                readCommands(now);
        }
    }
}

std::int64_t Simulator::timeout(std::int64_t now) const
{
    if (hangingUp_)
        return std::max<std::int64_t>(0, std::min(HangupDrainCheck, hangupDeadline_ - now));
    if (now < pausedUntil_)
        return pausedUntil_ - now; // writing waits too
    if (!queue_.empty() && !blocked_)
        return options_.fast ? 0 : std::max<std::int64_t>(0, pacer_.nextDue() - now);
    return -1;
}

void Simulator::readCommands(std::int64_t now)
{
    std::uint8_t buffer[512];
    const ssize_t count = read(pty_.master(), buffer, sizeof buffer);
    if (count > 0) {
        // The capture is for tests that compare bytes; a short write there must not stop
        // the simulation.
        if (captureFd_ >= 0 && write(captureFd_, buffer, static_cast<std::size_t>(count)) != count && options_.verbose)
            log(now, "capture: short write");
        std::vector<Command> commands;
        const std::uint64_t skippedBefore = parser_.skippedBytes();
        parser_.feed(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(count)), commands);
        if (options_.verbose && parser_.skippedBytes() != skippedBefore)
            log(now,
                "skipped " + std::to_string(parser_.skippedBytes() - skippedBefore) + " bytes that are no command");
        for (const Command& command : commands) {
            handle(command, now);
            if (hangingUp_)
                break;
        }
        return;
    }
    if (count < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    // EIO (nobody holds the terminal side) or end of file: nothing to read for now.
    // Not expected while we keep the terminal side open, but never spin on it.
    if (options_.verbose)
        log(now, std::string("read: ") + (count < 0 ? std::strerror(errno) : "end of file") + ", pausing");
    pausedUntil_ = now + ErrorBackoff;
}

void Simulator::handle(const Command& command, std::int64_t now)
{
    if (options_.verbose)
        log(now, describe(command));

    switch (command.kind) {
    case Command::Kind::SetPointA:
        controller_.setPointA(command.value);
        return;
    case Command::Kind::SetPointB:
        controller_.setPointB(command.value);
        return;
    case Command::Kind::Apply:
        controller_.apply(seconds(now));
        return;
    case Command::Kind::Measure:
        break;
    }

    const auto samples = controller_.measure(seconds(now), options_.records, options_.sampleMs / 1000.0);
    queue_.dropUnstarted();
    // A record already half on the line belongs to the previous measurement.
    recordsSent_ = -queue_.pendingRecords();
    const bool wasIdle = queue_.empty();
    for (std::size_t i = 0; i < samples.size(); ++i)
        queue_.push(framer_.frame(samples[i], i == 0));
    if (wasIdle)
        pacer_.restart(std::max(now, pacer_.nextDue()));

    if (options_.verbose)
        log(now, "sending " + std::to_string(samples.size()) + " records, steps to A="
                     + std::to_string(controller_.setPointA()) + " B=" + std::to_string(controller_.setPointB()));
    countRecords(0, now);
}

void Simulator::countRecords(int completed, std::int64_t now)
{
    recordsSent_ += completed;
    if (options_.hangupAfter && recordsSent_ >= *options_.hangupAfter && !hangingUp_) {
        hangingUp_ = true;
        hangupDeadline_ = now + HangupDrainLimit;
    }
}

bool Simulator::writeOutput(std::int64_t now)
{
    std::uint8_t buffer[4096];
    while (!queue_.empty() && !blocked_ && !hangingUp_ && now >= pausedUntil_) {
        std::size_t limit = sizeof buffer;
        if (!options_.fast) {
            const std::uint64_t allowance = pacer_.allowance(now);
            if (allowance == 0)
                return true;
            limit = static_cast<std::size_t>(std::min<std::uint64_t>(limit, allowance));
        }
        if (options_.hangupAfter) {
            // Never let a record past the hang-up point reach the line.
            limit = std::min(limit, queue_.bytesThroughRecords(*options_.hangupAfter - recordsSent_));
        }
        const std::size_t length = queue_.peek(buffer, limit, options_.faults.split);
        if (length == 0)
            return true;
        const ssize_t written = write(pty_.master(), buffer, length);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                blocked_ = true;
                return true;
            }
            if (errno == EIO) {
                pausedUntil_ = now + ErrorBackoff;
                return true;
            }
            std::fprintf(stderr, "motor-sim: write: %s\n", std::strerror(errno));
            return false;
        }
        pacer_.sent(static_cast<std::uint64_t>(written));
        countRecords(queue_.consume(static_cast<std::size_t>(written)), now);
        if (static_cast<std::size_t>(written) < length)
            blocked_ = true;
    }
    return true;
}

} // namespace

int runSimulator(const Options& options)
{
    std::signal(SIGPIPE, SIG_IGN);

    PseudoTerminal pty;
    std::string error;
    if (!pty.open(error)) {
        std::fprintf(stderr, "motor-sim: cannot create a pseudo-terminal: %s\n", error.c_str());
        return 1;
    }

    // Signals arrive as readable bytes in the poll loop instead of interrupting it.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    if (sigprocmask(SIG_BLOCK, &signals, nullptr) != 0) {
        std::fprintf(stderr, "motor-sim: sigprocmask: %s\n", std::strerror(errno));
        return 1;
    }
    const int signalFd = signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC);
    if (signalFd < 0) {
        std::fprintf(stderr, "motor-sim: signalfd: %s\n", std::strerror(errno));
        return 1;
    }

    TerminalLink link;
    if (!options.linkPath.empty() && !link.place(options.linkPath, pty.path(), error)) {
        std::fprintf(stderr, "motor-sim: cannot make the link: %s\n", error.c_str());
        close(signalFd);
        return 1;
    }

    int captureFd = -1;
    if (!options.capturePath.empty()) {
        captureFd = open(options.capturePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (captureFd < 0) {
            std::fprintf(stderr, "motor-sim: cannot open the capture file: %s\n", std::strerror(errno));
            close(signalFd);
            return 1;
        }
    }

    std::printf("%s\n", pty.path().c_str());
    std::fflush(stdout);

    Simulator simulator(options, pty, signalFd, captureFd);
    const int status = simulator.run();
    if (captureFd >= 0)
        close(captureFd);
    close(signalFd);
    return status;
}

} // namespace motorsim
