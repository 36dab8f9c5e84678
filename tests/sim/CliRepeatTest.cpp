// The command line's repeated measurement against the simulator, as a test bench runs it:
// with a Stop and a rest between them, every measurement is a step of its own.

#include "CliProcess.h"
#include "SimTerminal.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace simterminal;

namespace {

struct RepeatCase {
    const char* name;
    std::vector<std::string> simArgs;
    const char* rest;
    // The highest first sample of a later measurement, worked by hand from the default motors'
    // step responses down from 150 (A) and 100 (B) with the rest up to 5 % short (the command
    // line's timer may fire that early): after 0.285 s A's envelope 150 e^(-7.5 t) / 0.954 is
    // 18.6 and B's slow mode 100 * 24.84 e^(-7.155 t) / 17.69 is 18.3; after 0.95 s both are
    // below 0.2.
    int atMost;
};

class CliRepeat : public testing::TestWithParam<RepeatCase> {};

void PrintTo(const RepeatCase& c, std::ostream* os)
{
    *os << c.name;
}

} // namespace

TEST_P(CliRepeat, EveryMeasurementStepsFromNearRest)
{
    const RepeatCase& c = GetParam();
    MotorSimProcess sim = startSim(c.simArgs);
    const QString port = sim.readPath();
    ASSERT_FALSE(port.isEmpty());

    CliProcess cli;
    const auto run =
        cli.run({QStringLiteral("measure"), port, QStringLiteral("-a"), QStringLiteral("150"), QStringLiteral("-b"),
                 QStringLiteral("100"), QStringLiteral("--repeat"), QStringLiteral("3"), QStringLiteral("--rest"),
                 QString::fromLatin1(c.rest), QStringLiteral("--json"), QStringLiteral("-"), QStringLiteral("-q")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QJsonArray measurements =
        QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object()[QStringLiteral("measurements")].toArray();
    ASSERT_EQ(measurements.size(), 3) << run.out;
    for (int m = 0; m < 3; ++m) {
        SCOPED_TRACE("measurement " + std::to_string(m + 1));
        const QJsonArray pairs = measurements[m].toObject()[QStringLiteral("pairs")].toArray();
        ASSERT_EQ(pairs.size(), 100);
        const int firstA = pairs.first().toArray()[0].toInt();
        const int firstB = pairs.first().toArray()[1].toInt();
        EXPECT_LE(firstA, m == 0 ? 0 : c.atMost);
        EXPECT_LE(firstB, m == 0 ? 0 : c.atMost);
        EXPECT_EQ(pairs.last().toArray()[0].toInt(), 150);
        EXPECT_EQ(pairs.last().toArray()[1].toInt(), 100);
    }
    sim.terminate();
    EXPECT_EQ(sim.waitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rests, CliRepeat,
                         testing::Values(RepeatCase{"paced_rest_300ms", {}, "0.3", 19},
                                         RepeatCase{"fast_rest_1s", {"--fast"}, "1", 0}),
                         [](const testing::TestParamInfo<RepeatCase>& info) { return info.param.name; });
