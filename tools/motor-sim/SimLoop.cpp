#include "SimLoop.h"

#include "CommandParser.h"
#include "Controller.h"
#include "LinePacer.h"
#include "MonotonicClock.h"
#include "OutputQueue.h"
#include "PseudoTerminal.h"
#include "RecordFramer.h"

#include <algorithm>
#include <cmath>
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
        : m_options(options)
        , m_pty(pty)
        , m_signalFd(signalFd)
        , m_captureFd(captureFd)
        , m_controller(options.motorA, options.motorB, options.noise, options.seed, options.nonlinearA,
                       options.nonlinearB)
        // A different stream than the noise, so faults do not change the samples.
        , m_framer(options.faults, options.seed ^ 0x9e3779b97f4a7c15ULL)
        , m_start(monotonicNs())
    {
    }

    int run();

private:
    double seconds(std::int64_t now) const { return static_cast<double>(now - m_start) / 1e9; }
    // The controller's clock: the wall clock, plus what --fast has skipped.
    double modelNow(std::int64_t now) const { return seconds(now) + m_skipped; }
    std::int64_t wallTime(double model) const;
    void log(std::int64_t now, const std::string& text) const;
    // While hanging up: true once the program has read what was sent, or the wait is over.
    bool hungUp(std::int64_t now);
    bool signalled(std::int64_t now) const; // a signal to end on was read
    void readCommands(std::int64_t now);
    void handle(const Command& command, std::int64_t now);
    void collectSamples(std::int64_t now);
    bool writeOutput(std::int64_t now);
    void countRecords(int completed, std::int64_t now);
    std::int64_t timeout(std::int64_t now) const; // -1: none

    const Options& m_options;
    PseudoTerminal& m_pty;
    int m_signalFd;
    int m_captureFd; // -1: no capture
    CommandParser m_parser;
    Controller m_controller;
    RecordFramer m_framer;
    OutputQueue m_queue;
    LinePacer m_pacer;
    std::int64_t m_start;
    double m_skipped = 0.0; // seconds of model time --fast did not wait for
    int m_framed = 0;       // records of the current measurement framed so far

    bool m_blocked = false;         // the master would not take more; wait for POLLOUT
    std::int64_t m_pausedUntil = 0; // error back-off
    int m_recordsSent = 0;          // of the current measurement; negative while older ones finish
    bool m_hangingUp = false;
    std::int64_t m_hangupDeadline = 0;
    bool m_announcedDrain = false;
};

void Simulator::log(std::int64_t now, const std::string& text) const
{
    std::fprintf(stderr, "[%10.3f] %s\n", seconds(now), text.c_str());
}

int Simulator::run()
{
    for (;;) {
        std::int64_t now = monotonicNs();

        if (m_hangingUp) {
            if (hungUp(now))
                return 0;
        } else {
            collectSamples(now);
            if (!writeOutput(now))
                return 1;
        }

        pollfd fds[2] = {{m_signalFd, POLLIN, 0}, {-1, 0, 0}};
        short events = 0;
        if (!m_options.noRead)
            events |= POLLIN;
        if (m_blocked)
            events |= POLLOUT;
        if (events != 0 && !m_hangingUp && now >= m_pausedUntil)
            fds[1] = {m_pty.master(), events, 0};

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

        if ((fds[0].revents & POLLIN) && signalled(now))
            return 0;
        if (fds[1].revents & POLLOUT) {
            m_blocked = false;
            // Restart the schedule: a real line does not catch up on lost time in a burst.
            m_pacer.restart(now);
        }
        if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            if (m_options.noRead)
                m_pausedUntil = now + ErrorBackoff; // hang-up or error reported unasked
            else
                readCommands(now);
        }
    }
}

bool Simulator::hungUp(std::int64_t now)
{
    const int unread = m_pty.unreadByProgram();
    if (unread == 0 || now >= m_hangupDeadline) {
        m_pty.close();
        std::fprintf(stderr, "motor-sim: hung up after %d records%s\n", m_recordsSent,
                     unread ? " (the program had not read all of them)" : "");
        return true;
    }
    if (m_options.verbose && !m_announcedDrain) {
        log(now, "waiting for the program to read " + std::to_string(unread) + " bytes before hanging up");
        m_announcedDrain = true;
    }
    return false;
}

bool Simulator::signalled(std::int64_t now) const
{
    signalfd_siginfo info{};
    if (read(m_signalFd, &info, sizeof info) != static_cast<ssize_t>(sizeof info))
        return false;
    if (m_options.verbose)
        log(now, std::string("signal ") + sigabbrev_np(static_cast<int>(info.ssi_signo)) + ", exiting");
    return true;
}

std::int64_t Simulator::timeout(std::int64_t now) const
{
    if (m_hangingUp)
        return std::max<std::int64_t>(0, std::min(HangupDrainCheck, m_hangupDeadline - now));
    std::int64_t wake = -1;
    auto earliest = [&](std::int64_t at) { wake = wake < 0 ? at : std::min(wake, at); };
    if (m_controller.sampling())
        earliest(wallTime(m_controller.nextSampleTime()));
    if (now < m_pausedUntil)
        earliest(m_pausedUntil); // writing waits too
    else if (!m_queue.empty() && !m_blocked)
        earliest(m_options.fast ? now : m_pacer.nextDue());
    return wake < 0 ? -1 : std::max<std::int64_t>(0, wake - now);
}

std::int64_t Simulator::wallTime(double model) const
{
    // Rounded up: waking at it, the sample is due.
    return m_start + static_cast<std::int64_t>(std::ceil((model - m_skipped) * 1e9));
}

void Simulator::readCommands(std::int64_t now)
{
    std::uint8_t buffer[512];
    const ssize_t count = read(m_pty.master(), buffer, sizeof buffer);
    if (count > 0) {
        // The capture is for tests that compare bytes; a short write there must not stop
        // the simulation.
        if (m_captureFd >= 0 && write(m_captureFd, buffer, static_cast<std::size_t>(count)) != count
            && m_options.verbose)
            log(now, "capture: short write");
        std::vector<Command> commands;
        const std::uint64_t skippedBefore = m_parser.skippedBytes();
        m_parser.feed(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(count)), commands);
        if (m_options.verbose && m_parser.skippedBytes() != skippedBefore)
            log(now,
                "skipped " + std::to_string(m_parser.skippedBytes() - skippedBefore) + " bytes that are no command");
        for (const Command& command : commands) {
            handle(command, now);
            if (m_hangingUp)
                break;
        }
        return;
    }
    if (count < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    // EIO (nobody holds the terminal side) or end of file: nothing to read for now.
    // Not expected while we keep the terminal side open, but never spin on it.
    if (m_options.verbose)
        log(now, std::string("read: ") + (count < 0 ? std::strerror(errno) : "end of file") + ", pausing");
    m_pausedUntil = now + ErrorBackoff;
}

void Simulator::handle(const Command& command, std::int64_t now)
{
    if (m_options.verbose)
        log(now, describe(command));

    switch (command.kind) {
    case Command::Kind::SetPointA:
        m_controller.setPointA(command.value);
        return;
    case Command::Kind::SetPointB:
        m_controller.setPointB(command.value);
        return;
    case Command::Kind::Apply:
        m_controller.apply(modelNow(now));
        collectSamples(now);
        return;
    case Command::Kind::Measure:
        break;
    }

    m_controller.startMeasurement(modelNow(now), m_options.records, m_options.sampleMs / 1000.0);
    m_queue.dropUnstarted();
    // A record already half on the line belongs to the previous measurement.
    m_recordsSent = -m_queue.pendingRecords();
    m_framed = 0;
    if (m_options.verbose)
        log(now, "sending " + std::to_string(m_options.records) + " records, steps to A="
                     + std::to_string(m_controller.setPointA()) + " B=" + std::to_string(m_controller.setPointB()));
    collectSamples(now);
    countRecords(0, now);
}

void Simulator::collectSamples(std::int64_t now)
{
    if (m_options.fast && m_controller.sampling()) {
        // Nobody waits for the span: the controller's clock jumps to its end, and what comes
        // after the records acts after it, as on a real line.
        m_controller.finishMeasurement();
        m_skipped = std::max(m_skipped, m_controller.modelTime() - seconds(now));
    } else {
        m_controller.advanceTo(modelNow(now));
    }
    const std::vector<SamplePair> samples = m_controller.takeSamples();
    if (samples.empty())
        return;
    if (m_queue.empty())
        m_pacer.restart(std::max(now, m_pacer.nextDue()));
    for (const SamplePair& sample : samples)
        m_queue.push(m_framer.frame(sample, m_framed++ == 0));
}

void Simulator::countRecords(int completed, std::int64_t now)
{
    m_recordsSent += completed;
    if (m_options.hangupAfter && m_recordsSent >= *m_options.hangupAfter && !m_hangingUp) {
        m_hangingUp = true;
        m_hangupDeadline = now + HangupDrainLimit;
    }
}

bool Simulator::writeOutput(std::int64_t now)
{
    std::uint8_t buffer[4096];
    while (!m_queue.empty() && !m_blocked && !m_hangingUp && now >= m_pausedUntil) {
        std::size_t limit = sizeof buffer;
        if (!m_options.fast) {
            const std::uint64_t allowance = m_pacer.allowance(now);
            if (allowance == 0)
                return true;
            limit = static_cast<std::size_t>(std::min<std::uint64_t>(limit, allowance));
        }
        if (m_options.hangupAfter) {
            // Never let a record past the hang-up point reach the line.
            limit = std::min(limit, m_queue.bytesThroughRecords(*m_options.hangupAfter - m_recordsSent));
        }
        const std::size_t length = m_queue.peek(buffer, limit, m_options.faults.split);
        if (length == 0)
            return true;
        const ssize_t written = write(m_pty.master(), buffer, length);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                m_blocked = true;
                return true;
            }
            if (errno == EIO) {
                m_pausedUntil = now + ErrorBackoff;
                return true;
            }
            std::fprintf(stderr, "motor-sim: write: %s\n", std::strerror(errno));
            return false;
        }
        m_pacer.sent(static_cast<std::uint64_t>(written));
        countRecords(m_queue.consume(static_cast<std::size_t>(written)), now);
        if (static_cast<std::size_t>(written) < length)
            m_blocked = true;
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
