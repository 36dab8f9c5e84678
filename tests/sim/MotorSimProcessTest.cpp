// Runs the real motor-sim and talks to it over its pseudo-terminal, as the program does.

#include "SimTerminal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

using namespace simterminal;

namespace {

// Makes a unique directory under the system temp path; mkdtemp fills in the XXXXXX inside pattern
// itself. If creation fails, m_path stays empty and the destructor removes nothing.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "motor-sim-test-XXXXXX").string();
        m_path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir()
    {
        if (!m_path.empty())
            std::filesystem::remove_all(m_path);
    }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// As expectedBytes reads them, records is the count per measurement, extra is the added bytes in
// each 5-byte record, and junk is the bytes between consecutive records.
struct MeasureCase {
    const char* name;
    std::vector<std::string> args;
    int records;
    int junk;
    int extra;
};

class MotorSimMeasure : public testing::TestWithParam<MeasureCase> {};

std::size_t expectedBytes(const MeasureCase& c)
{
    // For the faults case this is 100 * (5 + 2) + 99 * 3 = 997 bytes; the fast case gives 500.
    return static_cast<std::size_t>(c.records * (5 + c.extra) + (c.records - 1) * c.junk);
}

// Reads exactly the expected byte count, or up to WaitLimit. Strict decoding is used only when the
// simulator adds no junk or extra bytes; otherwise decoding is tolerant.
std::vector<Sample> measure(int fd, const MeasureCase& c, std::uint8_t a, std::uint8_t b)
{
    EXPECT_TRUE(sendAll(fd, measureSequence(a, b)));
    const ReadResult r = readFrom(fd, expectedBytes(c), Clock::now() + WaitLimit);
    EXPECT_EQ(r.bytes.size(), expectedBytes(c));
    EXPECT_FALSE(r.hungUp);
    const bool clean = c.junk == 0 && c.extra == 0;
    return clean ? decodeStrict(r.bytes) : decodeTolerant(r.bytes);
}

void PrintTo(const MeasureCase& c, std::ostream* os)
{
    *os << c.name;
}

} // namespace

TEST_P(MotorSimMeasure, SendsTheStepResponseAndServesTheNextSessionToo)
{
    const MeasureCase& c = GetParam();
    MotorSimProcess sim = startSim(c.args);
    const std::string path = sim.readPath().toStdString();
    // rfind at position 0 returning 0 is a prefix test: the simulator must report a
    // pseudo-terminal path.
    ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << path;

    int fd = openTerminal(path);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    const auto first = measure(fd, c, 100, 150);
    ASSERT_EQ(first.size(), static_cast<std::size_t>(c.records));
    EXPECT_EQ(first.front(), (Sample{0, 0})) << "starts from rest";
    EXPECT_EQ(first.back(), (Sample{100, 150}));
    int peakA = 0, peakB = 0;
    for (const Sample& s : first) {
        peakA = std::max(peakA, s.a);
        peakB = std::max(peakB, s.b);
    }
    // A overshoots its set-point of 100, while B's peak equals its set-point of 150.
    EXPECT_GT(peakA, 110) << "motor A overshoots";
    EXPECT_EQ(peakB, 150) << "motor B does not";

    // The program closes the port and opens it again: the simulator must still answer,
    // starting from where the motors are.
    close(fd);
    // Reopening the same path must reach the same simulator. The second measurement's first sample
    // equals the first measurement's last, so motor state survives the close.
    fd = openTerminal(path);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    const auto second = measure(fd, c, 30, 60);
    ASSERT_EQ(second.size(), static_cast<std::size_t>(c.records));
    EXPECT_EQ(second.front(), (Sample{100, 150}));
    EXPECT_EQ(second.back(), (Sample{30, 60}));
    close(fd);

    sim.terminate();
    EXPECT_EQ(sim.waitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, MotorSimMeasure,
    testing::Values(
        MeasureCase{"fast", {"--fast"}, 100, 0, 0},
        // At line speed; longer samples so that 30 records still cover the settling.
        MeasureCase{"paced", {"--records", "30", "--sample-ms", "40"}, 30, 0, 0},
        MeasureCase{"faults", {"--fast", "--junk", "3", "--extra", "2", "--split", "--seed", "9"}, 100, 3, 2}),
    [](const testing::TestParamInfo<MeasureCase>& info) { return info.param.name; });

TEST(MotorSim, LinkReplacesAStaleSymlinkAndGoesAwayOnSigterm)
{
    // A dangling symlink made beforehand must be replaced by a link to the new pseudo-terminal.
    TempDir dir;
    const std::string link = dir.file("ttyMOTOR");
    ASSERT_EQ(symlink("/nonexistent/old-port", link.c_str()), 0);

    MotorSimProcess sim = startSim({"--fast", "--records", "3", "--link", link, "--verbose"});
    const std::string path = sim.readPath().toStdString();
    ASSERT_FALSE(path.empty());
    std::error_code ec;
    EXPECT_EQ(std::filesystem::read_symlink(link, ec).string(), path);

    const int fd = openTerminal(link);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    ASSERT_TRUE(sendAll(fd, measureSequence(7, 8)));
    // Three records of 5 bytes each.
    const ReadResult r = readFrom(fd, 15, Clock::now() + WaitLimit);
    EXPECT_EQ(decodeStrict(r.bytes).size(), 3u);

    sim.terminate();
    EXPECT_EQ(sim.waitForExit(), 0);
    close(fd);
    struct stat st {};
    // lstat rather than stat, so that a leftover dangling link would still be found.
    EXPECT_NE(lstat(link.c_str(), &st), 0) << "the link must be removed";
    const std::string log = sim.errors().toStdString();
    // With --verbose, the error stream logs each command received, which here includes the A=7
    // set-point and the measure.
    EXPECT_NE(log.find("A=7"), std::string::npos) << log;
    EXPECT_NE(log.find("measure"), std::string::npos) << log;
}

TEST(MotorSim, HangupAfterDeliversThatManyRecordsThenHangsUp)
{
    // Twenty records are asked for, but the line is hung up after twelve.
    MotorSimProcess sim = startSim({"--fast", "--records", "20", "--hangup-after", "12", "--verbose"});
    const std::string path = sim.readPath().toStdString();
    const int fd = openTerminal(path);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    ASSERT_TRUE(sendAll(fd, measureSequence(100, 150)));

    // Play a slow program: read nothing until the simulator is about to hang up.
    // Closing the line drops whatever is still unread, so it has to wait for us.
    const std::string waiting = "before hanging up";
    EXPECT_TRUE(sim.waitForError(QString::fromStdString(waiting))) << waiting;

    // A thousand bytes is far more than 12 * 5 = 60, so the read can only end by hang-up or
    // timeout, and hungUp must be set.
    const ReadResult r = readFrom(fd, 1000, Clock::now() + WaitLimit);
    EXPECT_TRUE(r.hungUp);
    EXPECT_EQ(decodeStrict(r.bytes).size(), 12u);
    // A zero-timeout poll must already report POLLHUP on the descriptor.
    pollfd pfd{fd, POLLIN, 0};
    ASSERT_EQ(poll(&pfd, 1, 0), 1);
    EXPECT_TRUE(pfd.revents & POLLHUP);
    close(fd);

    EXPECT_EQ(sim.waitForExit(), 0);
    EXPECT_NE(sim.errors().toStdString().find("hung up after 12 records"), std::string::npos);
}

TEST(MotorSim, StartupErrorsExitWithAReason)
{
    TempDir dir;
    const std::string plainFile = dir.file("not-a-link");
    {
        FILE* f = fopen(plainFile.c_str(), "w");
        ASSERT_NE(f, nullptr);
        fputs("keep me", f);
        fclose(f);
    }

    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::optional<rlim_t> fileLimit;
        int status;
        bool onStdout;
        std::vector<std::string> expectedText;
    };
    // Argument errors exit with status 2 and runtime failures with 1. Help and version go to
    // standard output, and all the rest to standard error.
    const std::vector<Case> cases = {
        {"help", {"--help"}, {}, 0, true, {"Usage:", "without the hardware", "--hangup-after"}},
        {"version", {"--version"}, {}, 0, true, {"motor-sim (Přechodovka) " PROJECT_VERSION "\n"}},
        {"unknown option", {"--bogus"}, {}, 2, false, {"unknown option: --bogus", "Usage:"}},
        {"bad number", {"--records", "ten"}, {}, 2, false, {"bad value for --records"}},
        {"hang-up beyond the records", {"--records", "5", "--hangup-after", "6"}, {}, 2, false, {"--hangup-after"}},
        {"link onto a regular file", {"--link", plainFile}, {}, 1, false, {"not a symbolic link"}},
        // Only standard input, output and error fit: the pseudo-terminal cannot be made.
        {"no descriptors left", {}, rlim_t{4}, 1, false, {"pseudo-terminal", std::strerror(EMFILE)}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MotorSimProcess sim = startSim(c.args, static_cast<int>(c.fileLimit.value_or(0)));
        EXPECT_EQ(sim.waitForExit(), c.status);
        const std::string text = c.onStdout ? sim.output().toStdString() : sim.errors().toStdString();
        for (const std::string& expected : c.expectedText)
            EXPECT_NE(text.find(expected), std::string::npos) << text;
    }

    std::error_code ec;
    // Seven bytes is the length of "keep me": the link option must not have touched the regular
    // file.
    EXPECT_EQ(std::filesystem::file_size(plainFile, ec), 7u) << "the file must be left alone";
}
