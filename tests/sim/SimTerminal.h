#pragma once
// The program's side of motor-sim's pseudo-terminal, for the tests that run the real simulator.

#include "motor-sim/MotorSimProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace simterminal {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

// Upper bound for any single wait; reached only when something is broken.
constexpr auto WaitLimit = std::chrono::seconds(10);

inline int remainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Reads what arrives on `fd` until `wanted` bytes, end of file, hang-up or the deadline.
struct ReadResult {
    Bytes bytes;
    bool hungUp = false;
};

inline ReadResult readFrom(int fd, std::size_t wanted, Clock::time_point deadline)
{
    ReadResult result;
    while (result.bytes.size() < wanted) {
        pollfd pfd{fd, POLLIN, 0};
        const int ready = poll(&pfd, 1, remainingMs(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        std::uint8_t buffer[4096];
        const std::size_t room = std::min(sizeof buffer, wanted - result.bytes.size());
        const ssize_t n = read(fd, buffer, room);
        if (n > 0) {
            result.bytes.insert(result.bytes.end(), buffer, buffer + n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        result.hungUp = true; // end of file or EIO: the other side is gone
        break;
    }
    return result;
}

// The real simulator with these arguments.
inline MotorSimProcess startSim(const std::vector<std::string>& args, int fileLimit = 0)
{
    QStringList arguments;
    for (const std::string& a : args)
        arguments << QString::fromStdString(a);
    return MotorSimProcess(QStringLiteral(MOTOR_SIM_PATH), arguments, {.fileLimit = fileLimit});
}

// Opens the terminal side as the program does: raw, not as a controlling terminal.
inline int openTerminal(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    termios tio{};
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    tcsetattr(fd, TCSANOW, &tio);
    return fd;
}

inline Bytes measureSequence(std::uint8_t a, std::uint8_t b)
{
    Bytes bytes;
    for (int i = 0; i < 4; ++i)
        bytes.insert(bytes.end(), {'>', 'A', a, ';', '>', 'B', b, ';'});
    bytes.insert(bytes.end(), {'>', 'M', ';'});
    return bytes;
}

inline bool sendAll(int fd, const Bytes& bytes)
{
    return write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

struct Sample {
    int a, b;
    bool operator==(const Sample&) const = default;
};

// Strict: every five bytes must be exactly '>' 'R' a b ';'.
inline std::vector<Sample> decodeStrict(const Bytes& bytes)
{
    std::vector<Sample> samples;
    EXPECT_EQ(bytes.size() % 5, 0u);
    for (std::size_t i = 0; i + 5 <= bytes.size(); i += 5) {
        EXPECT_EQ(bytes[i], '>') << "record " << i / 5;
        EXPECT_EQ(bytes[i + 1], 'R') << "record " << i / 5;
        EXPECT_EQ(bytes[i + 4], ';') << "record " << i / 5;
        samples.push_back({bytes[i + 2], bytes[i + 3]});
    }
    return samples;
}

// Tolerant, like a receiver facing a noisy line: '>' 'R' a b, then skip to ';'.
inline std::vector<Sample> decodeTolerant(const Bytes& bytes)
{
    std::vector<Sample> samples;
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (bytes[i] != '>' || i + 4 > bytes.size() || bytes[i + 1] != 'R') {
            ++i;
            continue;
        }
        const Sample s{bytes[i + 2], bytes[i + 3]};
        i += 4;
        while (i < bytes.size() && bytes[i] != ';')
            ++i;
        if (i == bytes.size())
            break;
        samples.push_back(s);
        ++i;
    }
    return samples;
}

} // namespace simterminal
