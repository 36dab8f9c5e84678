// The program itself started with a command line, as from a terminal: Linux only.
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <string>

namespace {

struct Finished {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the built program with `arguments`, without a display unless `platform` names one: a
// program that made its window there would fail to start.
Finished runProgram(const QStringList &arguments, const QString &platform = QStringLiteral("xcb"))
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    environment.insert(QStringLiteral("PRECHODOVKA_QUIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(PRECHODOVKA_PROGRAM), arguments);
    if (!program.waitForFinished(30000) || program.exitStatus() != QProcess::NormalExit)
        return {};
    return {program.exitCode(), program.readAllStandardOutput().toStdString(),
            program.readAllStandardError().toStdString()};
}

TEST(CommandLine, HelpAndVersionAnswerOnTheTerminalWithoutAWindow)
{
    for (const char *help : {"--help", "-h"}) {
        SCOPED_TRACE(help);
        const Finished run = runProgram({QString::fromLatin1(help)});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find("-h, --help"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("-v, --version"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("prechodovka(1)"), std::string::npos) << run.out;
    }
    const Finished version = runProgram({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0) << version.err;
    EXPECT_EQ(version.out, "prechodovka " PRECHODOVKA_VERSION "\n");
    // Also behind Qt's own options, which are not answered but not in the way either.
    const Finished behind =
        runProgram({QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-v")});
    EXPECT_EQ(behind.out, version.out);
}

TEST(CommandLine, AnythingElseIsRefusedOnStandardErrorWhileQtsOwnOptionsStart)
{
    struct Case {
        const char *argument;
        const char *said;
    };
    const Case refused[] = {{"--bogus", "bogus"}, {"measurement.csv", "measurement.csv"}};
    for (const Case &c : refused) {
        SCOPED_TRACE(c.argument);
        const Finished run = runProgram({QString::fromLatin1(c.argument)}, QStringLiteral("offscreen"));
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(std::string("prechodovka: ")), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("first frame painted"), std::string::npos) << "the window came up";
    }

    // The usual start: the window comes up (and quits after its first frame, as asked).
    const Finished start = runProgram({QStringLiteral("-platform"), QStringLiteral("offscreen")});
    EXPECT_EQ(start.exitCode, 0) << start.err;
    EXPECT_NE(start.err.find("first frame painted"), std::string::npos) << start.err;
}

} // namespace
