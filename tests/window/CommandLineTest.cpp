// The program itself started with a command line, as from a terminal: Linux only.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

struct Finished {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The settings the program reads at its start, in a folder of their own: no language chosen
// unless `language` is given.
class ConfigFolder {
public:
    explicit ConfigFolder(const char *language = nullptr)
    {
        if (!language)
            return;
        QDir(m_dir.path()).mkpath(QStringLiteral("prechodovka"));
        QFile file(m_dir.filePath(QStringLiteral("prechodovka/prechodovka.ini")));
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray("[General]\nlanguage=") + language + "\n");
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// Runs the built program with `arguments`, without a display unless `platform` names one: a
// program that made its window there would fail to start.
Finished runProgram(const QStringList &arguments, const QString &platform = QStringLiteral("xcb"),
                    const ConfigFolder &config = ConfigFolder())
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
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
    EXPECT_NE(runProgram({QStringLiteral("-h")}).out.find("Vypíše tuto nápovědu"), std::string::npos);
    // Also behind Qt's own options, which are not answered but not in the way either.
    const Finished behind =
        runProgram({QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-v")});
    EXPECT_EQ(behind.out, version.out);
}

TEST(CommandLine, SpeaksTheLanguageChosenInTheWindow)
{
    const ConfigFolder english("en");
    const Finished help = runProgram({QStringLiteral("--help")}, QStringLiteral("xcb"), english);
    EXPECT_EQ(help.exitCode, 0) << help.err;
    EXPECT_NE(help.out.find("Displays this help and exits."), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("Measures and plots the step response"), std::string::npos) << help.out;
    const Finished refused = runProgram({QStringLiteral("extra")}, QStringLiteral("offscreen"), english);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("Unknown argument: extra"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("For the options: prechodovka --help"), std::string::npos) << refused.err;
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
