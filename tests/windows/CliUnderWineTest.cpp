// prechodovka-cli.exe under Wine, as a script on Windows runs it: run-under-wine.sh maps
//   PRECHODOVKA_CLI_PORT  a fresh simulator at line speed, for the command line alone
// and names the program in PRECHODOVKA_CLI_EXE (a Windows path).

#include "motor-sim/Controller.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

QString fromEnvironment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? QString::fromLocal8Bit(value) : QString();
}

struct Finished {
    int exitCode = -1;
    std::string out;
    std::string err;
};

Finished runCli(const QStringList &arguments)
{
    QProcess cli;
    cli.start(fromEnvironment("PRECHODOVKA_CLI_EXE"), arguments);
    if (!cli.waitForFinished(60000) || cli.exitStatus() != QProcess::NormalExit) {
        cli.kill();
        return {-1, {}, cli.readAllStandardError().toStdString()};
    }
    return {cli.exitCode(), cli.readAllStandardOutput().toStdString(), cli.readAllStandardError().toStdString()};
}

class CliUnderWine : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (fromEnvironment("PRECHODOVKA_CLI_PORT").isEmpty() || fromEnvironment("PRECHODOVKA_CLI_EXE").isEmpty())
            GTEST_SKIP() << "run by tests/windows/run-under-wine.sh, which maps the simulator to a COM port";
    }
};

TEST_F(CliUnderWine, MeasuresOnAComPortWithTheModelsPairs)
{
    const Finished run =
        runCli({QStringLiteral("measure"), fromEnvironment("PRECHODOVKA_CLI_PORT"), QStringLiteral("--a"),
                QStringLiteral("100"), QStringLiteral("--b"), QStringLiteral("150"), QStringLiteral("--json"),
                QStringLiteral("-"), QStringLiteral("--expect"), QStringLiteral("A.overshoot<=40")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QJsonObject measurement = QJsonDocument::fromJson(QByteArray::fromStdString(run.out))
                                        .object()[QStringLiteral("measurements")]
                                        .toArray()[0]
                                        .toObject();
    motorsim::Controller model(motorsim::DefaultMotorA, motorsim::DefaultMotorB, 0.0, 1);
    model.setPointA(100);
    model.setPointB(150);
    const auto expected = model.measure(0.0, 100, 0.010);
    const QJsonArray pairs = measurement[QStringLiteral("pairs")].toArray();
    ASSERT_EQ(pairs.size(), 100) << run.out;
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(pairs[i].toArray()[0].toInt(), expected[i].a) << "pair " << i;
        EXPECT_EQ(pairs[i].toArray()[1].toInt(), expected[i].b) << "pair " << i;
    }
    EXPECT_TRUE(measurement[QStringLiteral("ok")].toBool());
}

TEST_F(CliUnderWine, APortThatDoesNotExistExitsWithThreeAndTheSystemsText)
{
    const Finished run = runCli({QStringLiteral("measure"), QStringLiteral("COM42"), QStringLiteral("--a"),
                                 QStringLiteral("1"), QStringLiteral("--b"), QStringLiteral("2")});
    EXPECT_EQ(run.exitCode, 3);
    // Windows's number and its own words for it, as the window's box says them.
    EXPECT_EQ(run.err.rfind("prechodovka-cli: Unable to open specified device COM42 (2), ", 0), 0u) << run.err;
    EXPECT_GT(run.err.size(), std::string("prechodovka-cli: Unable to open specified device COM42 (2), \n").size())
        << run.err;
}

} // namespace
