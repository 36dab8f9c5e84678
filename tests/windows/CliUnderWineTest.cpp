// prechodovka-cli.exe under Wine, as a script on Windows runs it: run-under-wine.sh maps
//   PRECHODOVKA_CLI_PORT  a fresh simulator at line speed, for the command line alone
// and names the program in PRECHODOVKA_CLI_EXE (a Windows path).

#include "motor-sim/Controller.h"
#include "WineEnvironment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

struct Finished {
    int exitCode = -1;
    std::string out;
    std::string err;
};

Finished runCli(const QStringList &arguments)
{
    QProcess cli;
    cli.start(QString::fromLocal8Bit(fromEnvironment("PRECHODOVKA_CLI_EXE")), arguments);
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
        if (fromEnvironment("PRECHODOVKA_CLI_PORT").empty() || fromEnvironment("PRECHODOVKA_CLI_EXE").empty())
            GTEST_SKIP() << "run by tests/windows/run-under-wine.sh, which maps the simulator to a COM port";
    }
};

TEST_F(CliUnderWine, MeasuresOnAComPortWithTheModelsPairs)
{
    const Finished run = runCli(
        {QStringLiteral("measure"), QString::fromLocal8Bit(fromEnvironment("PRECHODOVKA_CLI_PORT")),
         QStringLiteral("--a"), QStringLiteral("100"), QStringLiteral("--b"), QStringLiteral("150"),
         QStringLiteral("--json"), QStringLiteral("-"), QStringLiteral("--expect"), QStringLiteral("A.overshoot<=40")});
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
    // The system's own answer for the same name is the expected one.
    const HANDLE probe = ::CreateFileW(L"\\\\.\\COM42", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_OVERLAPPED, nullptr);
    ASSERT_EQ(probe, INVALID_HANDLE_VALUE) << "COM42 exists here";
    const DWORD error = ::GetLastError();

    const Finished run = runCli({QStringLiteral("measure"), QStringLiteral("COM42"), QStringLiteral("--a"),
                                 QStringLiteral("1"), QStringLiteral("--b"), QStringLiteral("2")});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.err, "prechodovka-cli: Unable to open specified device COM42 (" + std::to_string(error) + "), "
                           + systemText(error) + "\n");
    EXPECT_EQ(run.out, "");
}

} // namespace
