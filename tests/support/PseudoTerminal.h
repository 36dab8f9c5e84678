#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <thread>

// A pseudo-terminal pair for tests: the program opens `path()` as its serial port, the test
// plays the device on the other side through the master descriptor.
class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    const std::string &path() const { return m_path; }
    int master() const { return m_master; }
    // The test's own descriptor of the terminal side: reads the line settings back, holds
    // output with tcflow, and keeps the pair alive while the program closes and reopens.
    int terminal() const { return m_terminal; }

    void send(std::string_view bytes);
    // Reads exactly `count` bytes, or whatever came before the time-out.
    std::string receive(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5));
    // Everything that arrives until the line has been quiet for `quiet`.
    std::string receiveUntilQuiet(std::chrono::milliseconds quiet = std::chrono::milliseconds(200));

    // Stops and restarts the terminal side's output, as a device raising flow control would.
    void holdOutput();
    void releaseOutput();
    // Releases held output from another thread after `delay`, while this one is blocked in a
    // call that waits for room; the returned thread joins when it goes out of scope.
    std::jthread releaseOutputAfter(std::chrono::milliseconds delay);

    // The device goes away: the program's side sees the hang-up.
    void hangUp();

private:
    int m_master = -1;
    int m_terminal = -1;
    std::string m_path;
};
