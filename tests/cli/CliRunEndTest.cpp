// How prechodovka-cli measure ends, and what it leaves: as many measurements as triggers, each
// measurement's CSV as soon as it is there, the JSON with how the run ended on every ending
// (a silent controller, Ctrl+C, SIGTERM, SIGHUP), output paths checked before any byte goes to
// the port, and a file that cannot be written whole leaving the older one as it was.
#include "CliProcess.h"
#include "CliRun.h"
#include "ScriptedController.h"
#include "SimulatedController.h"
#include "WaitFor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Returns an empty object both when the file cannot be opened and when its bytes are no JSON
// object, so a missing or broken file fails the field checks rather than the test's code.
QJsonObject readJson(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(in.readAll()).object();
}

// Every run here asks for set-points 100 on A and 150 on B; the caller's options come after the
// port and these, so `more` can add to them but never replace them.
QStringList measure(const QString &port, const QStringList &more)
{
    return QStringList{QStringLiteral("measure"), port,
                       QStringLiteral("--a"),     QStringLiteral("100"),
                       QStringLiteral("--b"),     QStringLiteral("150")}
         + more;
}

// Gathers each measurement's "start" text into a set, so equal starts collapse: the set's size
// equals the number of measurements only when every measurement began at its own time.
QSet<QString> starts(const QJsonArray &measurements)
{
    QSet<QString> found;
    for (const QJsonValue &measurement : measurements)
        found << measurement.toObject()[QStringLiteral("start")].toString();
    return found;
}

// One run of the repeat test: its extra options and how many triggers and measurements it must
// give.
struct RepeatCase {
    QStringList rest; // the --rest option, or none for the default
    int repeat;
};

TEST(CliRunEnd, RepeatMakesAsManyTriggersAsDistinctMeasurementsAtLineSpeed)
{
    // At line speed the 100th record's ';' may come in a read of its own: it once completed the
    // full store a second time, so that --repeat 4 made 2 triggers and 4 measurements.
    const RepeatCase cases[] = {{{QStringLiteral("--rest"), QStringLiteral("0.5")}, 4}, {{}, 3}};
    for (const RepeatCase &c : cases) {
        SCOPED_TRACE(c.repeat);
        // --verbose makes the simulator log the commands it gets, which controller.commands()
        // reads.
        SimulatedController controller({QStringLiteral("--verbose")});
        QTemporaryDir folder;
        CliProcess cli;
        const auto run = cli.run(
            measure(path(controller), QStringList{QStringLiteral("--repeat"), QString::number(c.repeat),
                                                  QStringLiteral("-o"), folder.filePath(QStringLiteral("run.csv")),
                                                  QStringLiteral("--json"), folder.filePath(QStringLiteral("run.json")),
                                                  QStringLiteral("--expect"), QStringLiteral("A.final>90")}
                                          + c.rest),
            60s);
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        // The simulator's log is read in the event loop.
        EXPECT_TRUE(waitFor([&] { return controller.commands().count(QStringLiteral("measure")) >= c.repeat; }, 10s));
        EXPECT_EQ(controller.commands().count(QStringLiteral("measure")), c.repeat);
        // %1 fills both places, so for 4 repeats the line reads "Souhrn: požadavky splnilo 4 z 4
        // měření".
        EXPECT_NE(
            run.out.find(QStringLiteral("Souhrn: požadavky splnilo %1 z %1 měření\n").arg(c.repeat).toStdString()),
            std::string::npos)
            << run.out;
        const QJsonObject document = readJson(folder.filePath(QStringLiteral("run.json")));
        EXPECT_EQ(document[QStringLiteral("status")].toString(), QStringLiteral("ok"));
        const QJsonArray measurements = document[QStringLiteral("measurements")].toArray();
        EXPECT_EQ(measurements.size(), c.repeat);
        // Two measurements built from the same store would share a start and shrink this set below
        // the repeat count.
        EXPECT_EQ(starts(measurements).size(), c.repeat);
        // For 3 repeats the files are run-1.csv, run-2.csv and run-3.csv, and run-4.csv must not
        // exist.
        for (int i = 1; i <= c.repeat; ++i)
            EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("run-%1.csv").arg(i)))) << i;
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("run-%1.csv").arg(c.repeat + 1))));
        EXPECT_TRUE(controller.stop());
    }
}

TEST(CliRunEnd, AControllerFallingSilentKeepsWhatWasMeasuredAndSaysSo)
{
    // Answers the first trigger only.
    ScriptedController controller([](PseudoTerminal &terminal, int trigger) {
        // The script gets the trigger's number from 1; later triggers get no answer, so --timeout
        // 0.5 ends the run on the second.
        if (trigger == 1)
            terminal.send(ScriptedController::records(100));
    });
    QTemporaryDir folder;
    CliProcess cli;
    const auto run = cli.run(measure(QString::fromStdString(controller.path()),
                                     {QStringLiteral("--repeat"), QStringLiteral("3"), QStringLiteral("--rest"),
                                      QStringLiteral("0.2"), QStringLiteral("--timeout"), QStringLiteral("0.5"),
                                      QStringLiteral("-o"), folder.filePath(QStringLiteral("run.csv")),
                                      QStringLiteral("--json"), folder.filePath(QStringLiteral("run.json")),
                                      QStringLiteral("--expect"), QStringLiteral("A.final>70")}));
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.err, "prechodovka-cli: Řadič neodpovídá (0/80)\n");
    // Two triggers: the unanswered second ends the run, so the third, after the 0.2 s rest, is
    // never sent.
    EXPECT_EQ(controller.triggers(), 2);

    // Splitting on '\n' leaves an empty entry after the final newline, so 102 means the header,
    // 100 rows and that empty tail; lines[100] is the row of sample 99.
    QList<QByteArray> lines = contents(folder.filePath(QStringLiteral("run-1.csv"))).split('\n');
    // The lines "# key=value" above the table are the file format's tests' to judge.
    lines.removeIf([](const QByteArray &line) { return line.startsWith('#'); });
    ASSERT_EQ(lines.size(), 102);
    EXPECT_EQ(lines[0], "sample,motor_a,motor_b");
    EXPECT_EQ(lines[100], "99,99,101");
    // The unanswered second trigger left no data, so no numbered file was written for it.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("run-2.csv"))));

    const QJsonObject document = readJson(folder.filePath(QStringLiteral("run.json")));
    EXPECT_EQ(document[QStringLiteral("status")].toString(), QStringLiteral("controller"));
    EXPECT_EQ(document[QStringLiteral("error")].toString(), QStringLiteral("Řadič neodpovídá (0/80)"));
    // toBool(true) makes a missing "ok" count as true, so the check fails unless "ok" is there and
    // false.
    EXPECT_FALSE(document[QStringLiteral("ok")].toBool(true));
    const QJsonArray measurements = document[QStringLiteral("measurements")].toArray();
    ASSERT_EQ(measurements.size(), 1);
    const QJsonObject first = measurements[0].toObject();
    EXPECT_EQ(first[QStringLiteral("pairs")].toArray().size(), 100);
    // Its verdict stands: the ramp's 80th sample, the final value, is 79.
    EXPECT_TRUE(first[QStringLiteral("ok")].toBool());
    EXPECT_TRUE(first[QStringLiteral("expectations")].toArray()[0].toObject()[QStringLiteral("ok")].toBool());
}

// The expected exit code is 128 plus the signal's number: SIGINT 2 gives 130, SIGTERM 15 gives
// 143, SIGHUP 1 gives 129.
struct SignalCase {
    int signal;
    int exitCode;
};

TEST(CliRunEnd, CtrlCSigtermAndSighupSendStopCloseThePortAndKeepWhatWasMeasured)
{
    // SIGTERM and SIGHUP once killed the program outright, the motors left at their set-points.
    for (const SignalCase c : {SignalCase{SIGINT, 130}, SignalCase{SIGTERM, 143}, SignalCase{SIGHUP, 129}}) {
        SCOPED_TRACE(c.signal);
        SimulatedController controller({QStringLiteral("--fast"), QStringLiteral("--verbose")});
        QTemporaryDir folder;
        CliProcess cli;
        // --rest 3 leaves three seconds after the second measurement for the signal to land in;
        // --stop asks for a final Stop when the program ends.
        cli.start(measure(path(controller), {QStringLiteral("--repeat"), QStringLiteral("5"), QStringLiteral("--rest"),
                                             QStringLiteral("3"), QStringLiteral("--stop"), QStringLiteral("-o"),
                                             folder.filePath(QStringLiteral("run.csv")), QStringLiteral("--json"),
                                             folder.filePath(QStringLiteral("run.json")), QStringLiteral("--expect"),
                                             QStringLiteral("A.overshoot<30")}));
        // Two measured, resting before the third.
        ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(folder.filePath(QStringLiteral("run-2.csv"))); }, 15s));
        ::kill(static_cast<pid_t>(cli.process().processId()), c.signal);
        // finish() waits for the program to end on its own after the signal and collects its exit
        // code and output.
        const auto run = cli.finish();
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(run.err, "prechodovka-cli: Přerušeno, port zavřen.\n");
        // A Stop after each measurement, the second's before the signal, then --stop's.
        EXPECT_TRUE(waitFor([&] { return controller.commands().count(QStringLiteral("apply")) == 3; }, 10s))
            << controller.commands().join(QLatin1Char(' ')).toStdString();
        // --stop's Stop is the last command the controller saw, after every measurement's own.
        EXPECT_TRUE(controller.commands().endsWith(QStringLiteral("apply")));
        // The signal came during the rest, so the third measurement was never triggered.
        EXPECT_EQ(controller.commands().count(QStringLiteral("measure")), 2);

        EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("run-1.csv"))));
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("run-3.csv"))));
        const QJsonObject document = readJson(folder.filePath(QStringLiteral("run.json")));
        EXPECT_EQ(document[QStringLiteral("status")].toString(), QStringLiteral("interrupted"));
        EXPECT_FALSE(document[QStringLiteral("ok")].toBool(true));
        const QJsonArray measurements = document[QStringLiteral("measurements")].toArray();
        ASSERT_EQ(measurements.size(), 2);
        EXPECT_EQ(starts(measurements).size(), 2);
        // Each with its verdict: A overshoots by 37 %.
        for (const QJsonValue &measurement : measurements)
            EXPECT_FALSE(measurement.toObject()[QStringLiteral("ok")].toBool(true));
        EXPECT_TRUE(controller.stop());
    }
}

TEST(CliRunEnd, OutputPathsAreCheckedBeforeAnyByteGoesToThePort)
{
    ScriptedController controller(
        [](PseudoTerminal &terminal, int) { terminal.send(ScriptedController::records(100)); });
    QTemporaryDir folder;
    const QString port = QString::fromStdString(controller.path());
    const struct {
        QStringList options;
        QString file;
        std::string reason;
    } cases[] = {
        {{QStringLiteral("-o"), folder.filePath(QStringLiteral("missing/x.csv"))},
         folder.filePath(QStringLiteral("missing/x.csv")),
         "No such file or directory"},
        {{QStringLiteral("-o"), folder.filePath(QStringLiteral("missing/x.csv")), QStringLiteral("--repeat"),
          QStringLiteral("2")},
         folder.filePath(QStringLiteral("missing/x-1.csv")),
         "No such file or directory"},
        {{QStringLiteral("--json"), folder.filePath(QStringLiteral("missing/x.json"))},
         folder.filePath(QStringLiteral("missing/x.json")),
         "No such file or directory"},
        {{QStringLiteral("-o"), folder.path()}, folder.path(), "Filename refers to a directory"},
    };
    // The second case shows that with --repeat the first numbered name, x-1.csv, is the one
    // checked and named in the error.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.options.join(QLatin1Char(' ')).toStdString());
        // In English, so that the reasons are Qt's own words, not its Czech.
        CliProcess cli("en");
        const auto run = cli.run(measure(port, c.options));
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_EQ(run.err, "prechodovka-cli: Cannot save the file: " + c.file.toStdString() + ": " + c.reason + "\n");
        // Nothing on standard output: the error comes before any progress is printed.
        EXPECT_EQ(run.out, "");
    }
    // Gives the scripted controller time to take in anything that may have been sent before
    // checking it got nothing.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(controller.received(), "");
    EXPECT_EQ(controller.triggers(), 0);
}

TEST(CliRunEnd, NumberedFilesKeepTheLastSuffix)
{
    // With the name my.data.v2.csv the number goes before the last suffix only, giving
    // my.data.v2-1.csv, not my-1.data.v2.csv.
    SimulatedController controller({QStringLiteral("--fast")});
    QTemporaryDir folder;
    CliProcess cli;
    const auto run =
        cli.run(measure(path(controller), {QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--rest"),
                                           QStringLiteral("0"), QStringLiteral("-q"), QStringLiteral("-o"),
                                           folder.filePath(QStringLiteral("my.data.v2.csv"))}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Only files are listed, sorted so that the comparison does not depend on the directory's
    // order.
    QStringList names = QDir(folder.path()).entryList(QDir::Files);
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("my.data.v2-1.csv"), QStringLiteral("my.data.v2-2.csv")}));
    EXPECT_TRUE(controller.stop());
}

// The command line in a child process that may write files of `limit` bytes at most, with
// SIGXFSZ ignored so that a write past it fails with EFBIG instead of killing the child.
void limitFileSize(CliProcess &cli, rlim_t limit)
{
    // The modifier runs in the child before the program starts, so the limit binds the program and
    // never the test; soft and hard limit are both set to `limit`.
    cli.process().setChildProcessModifier([limit] {
        const rlimit fileSize{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &fileSize);
        ::signal(SIGXFSZ, SIG_IGN);
    });
}

TEST(CliRunEnd, AFileThatCannotBeWrittenWholeLeavesTheOlderOneAndSaysTheSystemsReason)
{
    QTemporaryDir folder;
    const QString table = folder.filePath(QStringLiteral("step.csv"));
    {
        // A's column rises by 3 per sample and stops at 100, e.g. sample 20 gives 60 and sample 40
        // gives 100; B stays 0.
        QFile out(table);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray::fromStdString("sample,motor_a,motor_b\n"));
        for (int i = 0; i < 100; ++i)
            out.write(QByteArray::number(i) + ',' + QByteArray::number(std::min(i * 3, 100)) + ",0\n");
    }
    const QString json = folder.filePath(QStringLiteral("step.json"));
    {
        QFile out(json);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("older\n");
    }
    CliProcess analyze;
    limitFileSize(analyze, 1024); // the JSON is some 10 kB
    const auto analyzed = analyze.run({QStringLiteral("analyze"), table, QStringLiteral("--json"), json});
    EXPECT_EQ(analyzed.exitCode, 3);
    // The prefix is the program's Czech one here, as this CliProcess is made without "en", while
    // the system's reason reads "File too large".
    EXPECT_EQ(analyzed.err, "prechodovka-cli: Soubor nelze uložit: " + json.toStdString() + ": File too large\n");
    // The failed write leaves the earlier bytes exactly as they were.
    EXPECT_EQ(contents(json), "older\n");

    // measure -o: the CSV, some 1 kB, after the measurement.
    SimulatedController controller({QStringLiteral("--fast")});
    const QString csv = folder.filePath(QStringLiteral("run.csv"));
    {
        QFile out(csv);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("older\n");
    }
    CliProcess cli;
    // 512 bytes is below the CSV's size, so writing the measurement's file runs past the limit.
    limitFileSize(cli, 512);
    const auto run = cli.run(measure(path(controller), {QStringLiteral("-o"), csv, QStringLiteral("-q")}));
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.err, "prechodovka-cli: Soubor nelze uložit: " + csv.toStdString() + ": File too large\n");
    EXPECT_EQ(contents(csv), "older\n");
    EXPECT_TRUE(controller.stop());

    // No temporary file left behind.
    QStringList names = QDir(folder.path()).entryList(QDir::Files);
    names.sort();
    // Only the three files the test made remain: neither failed write left another file beside
    // them.
    EXPECT_EQ(names, (QStringList{QStringLiteral("run.csv"), QStringLiteral("step.csv"), QStringLiteral("step.json")}));
}

} // namespace
