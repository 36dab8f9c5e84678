// prechodovka-cli measure against motor-sim, as a test bench's script runs it.
#include "CliProcess.h"
#include "CliRun.h"
#include "motor-sim/Controller.h"
#include "SimulatedController.h"
#include "WaitFor.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <string_view>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Runs one measurement against the simulator at its fast pace with the JSON on stdout, then checks
// it against an in-process model of the same motors and set-points, the figures read from that
// step response and the verdict of the one expectation.
TEST(CliMeasure, JsonHoldsTheSimulatorsModelAndTheReadOutsFigures)
{
    SimulatedController controller({QStringLiteral("--fast")});
    CliProcess cli;
    const auto run = cli.run({QStringLiteral("measure"), path(controller), QStringLiteral("--a"), QStringLiteral("100"),
                              QStringLiteral("--b"), QStringLiteral("150"), QStringLiteral("--json"),
                              QStringLiteral("-"), QStringLiteral("--expect"), QStringLiteral("A.overshoot<=40")});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // Same default motors and set-points as the simulator; the loop below reads 100 points from
    // expected, so measure must return at least that many, matched pair by pair.
    motorsim::Controller model(motorsim::DefaultMotorA, motorsim::DefaultMotorB, 0.0, 1);
    model.setPointA(100);
    model.setPointB(150);
    const auto expected = model.measure(0.0, 100, 0.010);

    // stdout holds nothing but the JSON, since --json was given "-".
    const QJsonObject document = parsed(run.out);
    EXPECT_EQ(document[QStringLiteral("port")].toString(), path(controller));
    EXPECT_EQ(document[QStringLiteral("version")].toString(), QStringLiteral(PRECHODOVKA_VERSION));
    EXPECT_EQ(document[QStringLiteral("time_unit")].toString(), QStringLiteral("samples"));
    EXPECT_TRUE(document[QStringLiteral("ok")].toBool());
    EXPECT_EQ(document[QStringLiteral("status")].toString(), QStringLiteral("ok"));
    // A run that succeeded carries no "error" key; the timeout test below shows the other side,
    // with status "controller" and the error text.
    EXPECT_FALSE(document.contains(QStringLiteral("error")));
    const QJsonArray measurements = document[QStringLiteral("measurements")].toArray();
    ASSERT_EQ(measurements.size(), 1) << run.out;
    const QJsonObject measurement = measurements[0].toObject();
    EXPECT_EQ(measurement[QStringLiteral("setpoints")].toObject(),
              (QJsonObject{{QStringLiteral("a"), 100}, {QStringLiteral("b"), 150}}));
    EXPECT_FALSE(measurement[QStringLiteral("start")].toString().isEmpty());

    // Every pair, the late ones too, as the model has them.
    const QJsonArray pairs = measurement[QStringLiteral("pairs")].toArray();
    ASSERT_EQ(pairs.size(), 100);
    for (int i = 0; i < 100; ++i) {
        const QJsonArray pair = pairs[i].toArray();
        EXPECT_EQ(pair[0].toInt(), expected[i].a) << "pair " << i;
        EXPECT_EQ(pair[1].toInt(), expected[i].b) << "pair " << i;
    }

    // The read-out's numbers for this measurement: A overshoots by 37 %, B not at all.
    const QJsonObject a = measurement[QStringLiteral("figures")].toObject()[QStringLiteral("A")].toObject();
    const QJsonObject b = measurement[QStringLiteral("figures")].toObject()[QStringLiteral("B")].toObject();
    // initial and final are exact, 0 and the set-point 100, while overshoot and rise are checked
    // within a tolerance.
    EXPECT_EQ(a[QStringLiteral("initial")].toDouble(), 0.0);
    EXPECT_EQ(a[QStringLiteral("final")].toDouble(), 100.0);
    EXPECT_NEAR(a[QStringLiteral("overshoot")].toDouble(), 37.0, 0.5);
    EXPECT_NEAR(a[QStringLiteral("rise")].toDouble(), 5.3, 0.05);
    EXPECT_EQ(b[QStringLiteral("overshoot")].toDouble(), 0.0);
    const QJsonObject verdict = measurement[QStringLiteral("expectations")].toArray()[0].toObject();
    EXPECT_EQ(verdict[QStringLiteral("expression")].toString(), QStringLiteral("A.overshoot<=40"));
    // The verdict carries the very figure it judged, here 37 against the bound 40, so ok is true
    // and the exit code stays 0.
    EXPECT_EQ(verdict[QStringLiteral("value")].toDouble(), a[QStringLiteral("overshoot")].toDouble());
    EXPECT_TRUE(verdict[QStringLiteral("ok")].toBool());
    EXPECT_TRUE(controller.stop());
}

// One run of measure: each expectation becomes its own --expect, the extra options follow them,
// and the run must end with exitCode and print line, whole and ending in a newline, somewhere on
// stdout.
struct ExpectationCase {
    QStringList expectations;
    QStringList extra; // further options
    int exitCode;
    std::string line; // a line of the table that must be there
};

TEST(CliMeasure, ExpectationsDecideTheExitStatus)
{
    // The table prints decimals with a comma and times in samples (vz.) until a period is known;
    // with --period 10, B's rise of 31.9 samples reads 319 ms and A's T of 4 samples 40 ms, so
    // bounds are then in ms: 319 passes <=320 and fails <=35, and 40 fails <=9. Keys ignore case
    // (b.OVERSHOOT), "±" and "+-" both give a tolerance, and one failing expectation among several
    // gives exit 1. The expression column is padded to the longest expression: A.T<=9 gets eleven
    // spaces, nine to match A.wn=0.25±0.005 and two of gap.
    const ExpectationCase cases[] = {
        {{QStringLiteral("A.overshoot<=40")}, {}, 0, "A.overshoot<=40  ok    37 %"},
        {{QStringLiteral("A.overshoot<30")}, {}, 1, "A.overshoot<30  FAIL  37 %"},
        {{QStringLiteral("B.rise<35")}, {}, 0, "B.rise<35  ok    31,9 vz."},
        {{QStringLiteral("B.rise<30")}, {}, 1, "B.rise<30  FAIL  31,9 vz."},
        // The table's rounding would say 5,3 and hide why: the digits that tell it.
        {{QStringLiteral("A.rise<=5.3")}, {}, 1, "A.rise<=5.3  FAIL  5,325 vz."},
        {{QStringLiteral("A.rise>=5.33")}, {}, 1, "A.rise>=5.33  FAIL  5,3 vz."},
        {{QStringLiteral("A.final=100±2")}, {}, 0, "A.final=100±2  ok    100"},
        {{QStringLiteral("A.final=95+-2")}, {}, 1, "A.final=95+-2  FAIL  100"},
        {{QStringLiteral("b.OVERSHOOT==0")}, {}, 0, "b.OVERSHOOT==0  ok    0 %"},
        {{QStringLiteral("A.peak>=130"), QStringLiteral("A.settling<40")}, {}, 1, "A.settling<40  FAIL  45,0 vz."},
        // With the sample period, times are in ms.
        {{QStringLiteral("B.rise<=320")},
         {QStringLiteral("--period"), QStringLiteral("10")},
         0,
         "B.rise<=320  ok    319 ms"},
        {{QStringLiteral("B.rise<=35")},
         {QStringLiteral("--period"), QStringLiteral("10")},
         1,
         "B.rise<=35  FAIL  319 ms"},
        // The model identified: motor-sim's A is a second order of zeta 0.3 and 1/wn 4 samples.
        {{QStringLiteral("A.zeta<=0.35"), QStringLiteral("B.zeta>=0.7")}, {}, 0, "B.zeta>=0.7   ok    1,196"},
        {{QStringLiteral("A.zeta>0.5")}, {}, 1, "A.zeta>0.5  FAIL  0,300"},
        {{QStringLiteral("A.T<=9"), QStringLiteral("A.wn=0.25±0.005")}, {}, 0, "A.T<=9           ok    4,00 vz."},
        {{QStringLiteral("A.T<=9")}, {QStringLiteral("--period"), QStringLiteral("10")}, 1, "A.T<=9  FAIL  40,0 ms"},
        // From rest to set-point 100: the gain per set-point count, as the window shows it (about
        // 0.9998: three significant digits of the value rounded, so "1,00" as 1 itself reads).
        {{QStringLiteral("A.K=1±0.02")}, {}, 0, "A.K=1±0.02  ok    1,00"},
        // No expectation: nothing to fail.
        {{}, {}, 0, "Motor A  0        100    5,3 vz.   37 %     45,0 vz."},
    };
    for (const ExpectationCase &c : cases) {
        SCOPED_TRACE(c.expectations.join(QLatin1Char(' ')).toStdString());
        // A fresh simulator for each case, so every measurement steps from the same state and
        // yields the same figures.
        SimulatedController controller({QStringLiteral("--fast")});
        QStringList arguments{QStringLiteral("measure"), path(controller),      QStringLiteral("--a"),
                              QStringLiteral("100"),     QStringLiteral("--b"), QStringLiteral("150")};
        for (const QString &expectation : c.expectations)
            arguments << QStringLiteral("--expect") << expectation;
        CliProcess cli;
        const auto run = cli.run(arguments + c.extra);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
        // The trailing newline makes the expected text end where a line ends, so it cannot match
        // only the start of a longer line.
        EXPECT_NE(run.out.find(c.line + "\n"), std::string::npos) << run.out;
        EXPECT_TRUE(controller.stop());
    }
}

// Measures once with the CSV and the JSON written, then runs analyze on that CSV with the same
// period; what analyze derives from the file must equal, key by key, what measure derived from the
// port.
TEST(CliMeasure, AnalyzeReadsWhatMeasureSavedToTheSameNumbers)
{
    SimulatedController controller({QStringLiteral("--fast")});
    QTemporaryDir folder;
    const QString csv = folder.filePath(QStringLiteral("step.csv"));
    CliProcess cli;
    const auto measured =
        cli.run({QStringLiteral("measure"), path(controller), QStringLiteral("--a"), QStringLiteral("100"),
                 QStringLiteral("--b"), QStringLiteral("150"), QStringLiteral("-o"), csv, QStringLiteral("--json"),
                 QStringLiteral("-"), QStringLiteral("--period"), QStringLiteral("10")});
    ASSERT_EQ(measured.exitCode, 0) << measured.err;
    EXPECT_TRUE(controller.stop());

    CliProcess again;
    const auto analyzed = again.run({QStringLiteral("analyze"), csv, QStringLiteral("--json"), QStringLiteral("-"),
                                     QStringLiteral("--period"), QStringLiteral("10"), QStringLiteral("--expect"),
                                     QStringLiteral("A.overshoot<=40")});
    ASSERT_EQ(analyzed.exitCode, 0) << analyzed.err;
    const QJsonObject fromPort = parsed(measured.out)[QStringLiteral("measurements")].toArray()[0].toObject();
    const QJsonObject fromFile = parsed(analyzed.out)[QStringLiteral("measurements")].toArray()[0].toObject();
    // "file" keeps the path as passed on the command line, while the measurement's "source" is
    // only the file's name.
    EXPECT_EQ(parsed(analyzed.out)[QStringLiteral("file")].toString(), csv);
    EXPECT_EQ(fromFile[QStringLiteral("source")].toString(), QStringLiteral("step.csv"));
    // The file keeps the set-points, so its gains are per set-point count as the port's.
    EXPECT_EQ(fromFile[QStringLiteral("setpoints")], fromPort[QStringLiteral("setpoints")]);
    EXPECT_FALSE(fromFile[QStringLiteral("setpoints")].isNull());
    // Each key is also checked not to be null, since two absent keys would compare equal and pass
    // the equality below.
    for (const char *key : {"pairs", "figures", "identification"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(fromFile[QLatin1String(key)].toVariant().isNull());
        EXPECT_EQ(fromFile[QLatin1String(key)], fromPort[QLatin1String(key)]);
    }
    const QJsonObject a = fromFile[QStringLiteral("identification")].toObject()[QStringLiteral("A")].toObject();
    EXPECT_EQ(a[QStringLiteral("model")].toString(), QStringLiteral("second_order"));
    // With --period 10 the per-sample model is rescaled: 1/wn of 4 samples makes wn 0.25 rad per
    // sample and so 0.025 rad per ms, and T becomes 4 × 10 = 40 ms.
    EXPECT_NEAR(a[QStringLiteral("zeta")].toDouble(), 0.3, 0.006);
    EXPECT_NEAR(a[QStringLiteral("wn")].toDouble(), 0.025, 0.0005); // rad per ms
    EXPECT_NEAR(a[QStringLiteral("T")].toDouble(), 40.0, 0.8);      // ms, as motor-sim's --tau-a
}

// A measure run with -q saves only the CSV; two analyze runs then read it with a CliProcess given
// the text sample_period_ms=10, once alone and once with --period 20.
TEST(CliMeasure, TheWindowsSamplePeriodGivesTimesInMsUnlessPeriodSaysOtherwise)
{
    QTemporaryDir folder;
    const QString csv = folder.filePath(QStringLiteral("step.csv"));
    SimulatedController controller({QStringLiteral("--fast")});
    CliProcess measure;
    ASSERT_EQ(measure
                  .run({QStringLiteral("measure"), path(controller), QStringLiteral("--a"), QStringLiteral("100"),
                        QStringLiteral("--b"), QStringLiteral("150"), QStringLiteral("-o"), csv, QStringLiteral("-q")})
                  .exitCode,
              0);
    EXPECT_TRUE(controller.stop());

    // A's rise of about 5.33 samples reads 53,3 ms at the 10 ms from that text, and 106.6, shown
    // as 107, when --period 20 overrides it, which fails the bound of 60.
    const struct {
        QStringList extra;
        std::string line;
    } cases[] = {
        {{}, "A.rise<60  ok    53,3 ms"},
        {{QStringLiteral("--period"), QStringLiteral("20")}, "A.rise<60  FAIL  107 ms"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        CliProcess cli(nullptr, "sample_period_ms=10\n");
        const auto run =
            cli.run(QStringList{QStringLiteral("analyze"), csv, QStringLiteral("--expect"), QStringLiteral("A.rise<60")}
                    + c.extra);
        EXPECT_NE(run.out.find(c.line + "\n"), std::string::npos) << run.out << run.err;
    }
}

// Contents written to t.csv and the exact reason expected after the file's name on stderr.
struct BadFileCase {
    QByteArray contents;
    std::string message;
};

TEST(CliMeasure, AFileThatIsNoSampleTableExitsWithThreeAndSaysWhereItWentWrong)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("t.csv"));
    // Rows count from the header as row 1: a non-number on row 3, a header other than
    // sample,motor_a,motor_b on row 1, and 256 on row 3, one past the top of 0–255.
    const BadFileCase cases[] = {
        {"sample,motor_a,motor_b\n0,1,2\n1,x,3\n", "řádek 3: pole není celé číslo"},
        {"time,a,b\n0,1,2\n1,2,3\n", "řádek 1: chybí záhlaví sample,motor_a,motor_b"},
        {"sample,motor_a,motor_b\n0,1,2\n1,2,256\n", "řádek 3: hodnota mimo 0–255"},
    };
    for (const BadFileCase &c : cases) {
        SCOPED_TRACE(c.message);
        // Each case overwrites the same t.csv, so a case sees only its own contents.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.contents);
        out.close();
        CliProcess cli;
        const auto run = cli.run({QStringLiteral("analyze"), file});
        EXPECT_EQ(run.exitCode, 3);
        // The window's own words for the same file.
        EXPECT_EQ(run.err,
                  "prechodovka-cli: Soubor " + file.toStdString() + " není tabulka měření: " + c.message + "\n");
    }
    CliProcess cli;
    const auto missing = cli.run({QStringLiteral("analyze"), folder.filePath(QStringLiteral("none.csv"))});
    EXPECT_EQ(missing.exitCode, 3);
    // Only part of the message is checked, since the reason after the colon is the system's text
    // for the failed open.
    EXPECT_NE(missing.err.find("none.csv nelze otevřít: "), std::string::npos) << missing.err;

    // Nothing that is not a regular file is waited on: a FIFO no one writes, a link to it.
    const QString fifo = folder.filePath(QStringLiteral("fifo.csv"));
    // Opening a FIFO for reading blocks until a writer appears, so a run that tried to read it
    // would hang; each run is given ten seconds, and both the FIFO and the symbolic link to it
    // must be refused before any read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = folder.filePath(QStringLiteral("link.csv"));
    ASSERT_TRUE(QFile::link(fifo, link));
    for (const QString &special : {fifo, link}) {
        CliProcess analyze;
        const auto run = analyze.run({QStringLiteral("analyze"), special}, std::chrono::seconds(10));
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_EQ(run.err,
                  "prechodovka-cli: Soubor " + special.toStdString() + " nelze otevřít: není to obyčejný soubor\n");
    }
}

// Two measurements with --rest 2.5 and --stop: -o run.csv becomes run-1.csv and run-2.csv, one per
// measurement, while the JSON file holds both, and A.overshoot>30 holds for each at 37 %, so the
// summary counts 2 of 2 and the exit is 0.
TEST(CliMeasure, RepeatedMeasurementsEachStepFromRestAndGoToNumberedFiles)
{
    SimulatedController controller({QStringLiteral("--fast"), QStringLiteral("--verbose")});
    QTemporaryDir folder;
    CliProcess cli;
    const auto run = cli.run(
        {QStringLiteral("measure"), path(controller), QStringLiteral("--a"), QStringLiteral("100"),
         QStringLiteral("--b"), QStringLiteral("150"), QStringLiteral("--repeat"), QStringLiteral("2"),
         QStringLiteral("--rest"), QStringLiteral("2.5"), QStringLiteral("--stop"), QStringLiteral("-o"),
         folder.filePath(QStringLiteral("run.csv")), QStringLiteral("--json"),
         folder.filePath(QStringLiteral("run.json")), QStringLiteral("--expect"), QStringLiteral("A.overshoot>30")});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Souhrn: požadavky splnilo 2 z 2 měření\n"), std::string::npos) << run.out;

    QFile json(folder.filePath(QStringLiteral("run.json")));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    const QJsonArray measurements = parsed(json.readAll().toStdString())[QStringLiteral("measurements")].toArray();
    ASSERT_EQ(measurements.size(), 2);
    // The second stepped from rest like the first, so both read the same. (The simulator's
    // motors follow a measurement for its whole span, 1 s, before a Stop takes effect.)
    EXPECT_EQ(measurements[0].toObject()[QStringLiteral("pairs")], measurements[1].toObject()[QStringLiteral("pairs")]);

    // Above each table its trigger's time and set-points: the first steps from set-points not
    // known on a port just opened, the second from the Stop between them.
    const QList<QByteArrayList> above{{"# to_a=100", "# to_b=150"},
                                      {"# from_a=0", "# from_b=0", "# to_a=100", "# to_b=150"}};
    for (int i = 0; i < 2; ++i) {
        const QString name = QStringLiteral("run-%1.csv").arg(i + 1);
        SCOPED_TRACE(name.toStdString());
        QFile csv(folder.filePath(name));
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = csv.readAll().split('\n');
        // time, set-points, header, 100 pairs, the empty piece after the last '\n'
        ASSERT_EQ(lines.size(), 103 + above[i].size());
        EXPECT_TRUE(lines[0].startsWith("# time=")) << lines[0].toStdString();
        EXPECT_EQ(lines.mid(1, above[i].size()), above[i]);
        EXPECT_EQ(lines[1 + above[i].size()], "sample,motor_a,motor_b");
        EXPECT_EQ(lines[2 + above[i].size()], "0,0,0");
    }
    // Stop between the two and after the last.
    EXPECT_TRUE(waitFor([&] { return controller.commands().count(QStringLiteral("apply")) == 2; }, 10s));
    const QStringList commands = controller.commands();
    EXPECT_EQ(commands.count(QStringLiteral("measure")), 2);
    EXPECT_TRUE(commands.endsWith(QStringLiteral("apply"))) << commands.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(controller.stop());
}

// The serial device cannot be opened: exit 3, nothing on stdout, and stderr passes on the open
// error with the system's error number and text.
TEST(CliMeasure, APortThatDoesNotOpenExitsWithThreeAndTheSystemsText)
{
    CliProcess cli;
    const auto run = cli.run({QStringLiteral("measure"), QStringLiteral("/nonexistent/tty"), QStringLiteral("--a"),
                              QStringLiteral("1"), QStringLiteral("--b"), QStringLiteral("2")});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.err,
              "prechodovka-cli: Unable to open specified device /nonexistent/tty (2), No such file or directory\n");
    EXPECT_EQ(run.out, "");
}

// A controller that never answers: with --timeout 0.5 the run must wait at least 500 ms, then exit
// 3 with the error on stderr, while --json - still writes a document on stdout.
TEST(CliMeasure, ASilentControllerEndsTheWaitAtTheTimeout)
{
    SimulatedController controller({QStringLiteral("--no-read")});
    CliProcess cli;
    const auto run = cli.run({QStringLiteral("measure"), path(controller), QStringLiteral("--a"), QStringLiteral("100"),
                              QStringLiteral("--b"), QStringLiteral("150"), QStringLiteral("--timeout"),
                              QStringLiteral("0.5"), QStringLiteral("--json"), QStringLiteral("-")});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_GE(run.elapsed, 500ms);
    EXPECT_EQ(run.err, "prechodovka-cli: Řadič neodpovídá (0/80)\n");
    // Nothing is judged of a measurement that did not come; the JSON says how the run ended.
    const QJsonObject document = parsed(run.out);
    EXPECT_EQ(document[QStringLiteral("measurements")].toArray().size(), 0) << run.out;
    EXPECT_EQ(document[QStringLiteral("status")].toString(), QStringLiteral("controller"));
    EXPECT_EQ(document[QStringLiteral("error")].toString(), QStringLiteral("Řadič neodpovídá (0/80)"));
    // toBool(true) defaults to true, so a document without "ok" fails here just as one with ok
    // true would.
    EXPECT_FALSE(document[QStringLiteral("ok")].toBool(true));
    EXPECT_TRUE(controller.stop());
}

TEST(CliMeasure, AHangUpEndsTheRunAtOnceWithItsText)
{
    // At line speed, so that the line goes mid-measurement.
    SimulatedController controller({QStringLiteral("--hangup-after"), QStringLiteral("50")});
    CliProcess cli;
    const auto run =
        cli.run({QStringLiteral("measure"), path(controller), QStringLiteral("--a"), QStringLiteral("100"),
                 QStringLiteral("--b"), QStringLiteral("150"), QStringLiteral("--timeout"), QStringLiteral("60")});
    // A lost line is handled like an unopened port: exit 3, with the system's read error text on
    // stderr.
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.err, "prechodovka-cli: Read error (5), Input/output error\n");
    // Long before the timeout of a minute: the hang-up itself ended it.
    EXPECT_LT(run.elapsed, 20s);
    EXPECT_TRUE(controller.waitForExit());
}

// start() launches the CLI without waiting, so SIGINT can be sent once the simulator has logged
// the measure command, while the run waits for records that never come. Exit code 130 is 128 plus
// SIGINT's number 2, and with --stop the Stop, logged as apply, must be the last command seen.
TEST(CliMeasure, InterruptClosesThePortAfterStopAndExitsWith130)
{
    // A controller that takes the commands but never answers: the run waits until interrupted.
    SimulatedController controller({QStringLiteral("--records"), QStringLiteral("0"), QStringLiteral("--verbose")});
    CliProcess cli;
    cli.start({QStringLiteral("measure"), path(controller), QStringLiteral("--a"), QStringLiteral("100"),
               QStringLiteral("--b"), QStringLiteral("150"), QStringLiteral("--timeout"), QStringLiteral("60"),
               QStringLiteral("--stop")});
    ASSERT_TRUE(waitFor([&] { return controller.commands().contains(QStringLiteral("measure")); }, 10s));
    ::kill(static_cast<pid_t>(cli.process().processId()), SIGINT);
    const auto run = cli.finish();
    EXPECT_EQ(run.exitCode, 130) << run.err;
    EXPECT_NE(run.err.find("Přerušeno"), std::string::npos) << run.err;
    // The Stop left before the port closed.
    ASSERT_TRUE(waitFor([&] { return controller.commands().endsWith(QStringLiteral("apply")); }, 10s))
        << controller.commands().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(controller.stop());
}

} // namespace
