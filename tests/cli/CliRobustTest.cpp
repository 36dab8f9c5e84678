// tune --robust on a sweep's file: one controller for every step's model, re-checked by an
// independent script (tests/cli/robust_check.py, python3 with cmath), the brute force's best ki,
// the schedule's export and the options refused.
#include "CliProcess.h"
#include "CliRun.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Made by `motor-sim --fast --gain-curve-b "50:0.5,210:2"` and `prechodovka-cli sweep PTY --levels
// 40,70,100,130 --down --motor B --settle 0 -o FILE`: B's gain per set-point count grows from 0.5
// to 2.2 over the steps (motor B, ζ 1.2, so that SIMC's PI has a first-order fit on every step).
// Kept as a file so that the models, and the references below, stay the same.
const QString SweepFile = QStringLiteral(ROBUST_SWEEP_FILE);

bool pythonAvailable()
{
    QProcess probe;
    probe.start(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral("import cmath")});
    return probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

// robust_check.py's verdict on a --json file of tune --robust, and what it printed.
void expectIndependentlyChecked(const QString &json)
{
    QProcess python;
    python.setProcessChannelMode(QProcess::MergedChannels);
    python.start(QStringLiteral("python3"), {QStringLiteral(ROBUST_CHECK_SCRIPT), json});
    ASSERT_TRUE(python.waitForFinished(120000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAll().toStdString();
}

QJsonObject design(const QJsonObject &document, const char *controller)
{
    for (const QJsonValue &value : document[QStringLiteral("robust")][0][QStringLiteral("designs")].toArray()) {
        if (value[QStringLiteral("controller")].toString() == QLatin1String(controller))
            return value.toObject();
    }
    return {};
}

// A level's predicted step keeps the tuning rows' rules: no figure of an unstable loop, no settling
// or IAE of one that did not settle, an overshoot not below 0 and a settling after the step.
void expectPredictedAsARow(const QJsonObject &level)
{
    SCOPED_TRACE(level[QStringLiteral("step")].toInt());
    const QJsonObject predicted = level[QStringLiteral("predicted")].toObject();
    ASSERT_FALSE(predicted.isEmpty());
    QStringList notes;
    for (const QJsonValue &note : level[QStringLiteral("notes")].toArray())
        notes << note.toString();
    const bool unstable = notes.contains(QStringLiteral("unstable"));
    const bool unsettled = unstable || notes.contains(QStringLiteral("unsettled"));
    EXPECT_EQ(predicted[QStringLiteral("overshoot")].isNull(), unstable);
    EXPECT_EQ(predicted[QStringLiteral("settling")].isNull(), unsettled);
    EXPECT_EQ(predicted[QStringLiteral("iae")].isNull(), unsettled);
    if (!unstable) {
        EXPECT_GE(predicted[QStringLiteral("overshoot")].toDouble(), 0.0);
    }
    if (!unsettled) {
        EXPECT_GT(predicted[QStringLiteral("settling")].toDouble(), 0.0);
        EXPECT_GT(predicted[QStringLiteral("iae")].toDouble(), 0.0);
    }
    if (level.contains(QStringLiteral("ms")) && !level[QStringLiteral("ms")].isNull()) {
        EXPECT_GE(level[QStringLiteral("ms")].toDouble(), 1.0);
        const double pm = level[QStringLiteral("pm_deg")].toDouble();
        EXPECT_TRUE(pm > -180.0 && pm <= 180.0) << pm;
    }
}

TEST(CliRobust, OneControllerHoldsTheTargetOnEveryStepAsAnIndependentCheckFindsIt)
{
    if (!pythonAvailable())
        GTEST_SKIP() << "python3 is not installed";
    QTemporaryDir dir;
    const QString json = dir.filePath(QStringLiteral("robust.json"));
    CliProcess cli;
    const auto run = cli.run({QStringLiteral("tune"), SweepFile, QStringLiteral("--robust"), QStringLiteral("--motor"),
                              QStringLiteral("B"), QStringLiteral("--json"), json});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QJsonObject document = parsed(contents(json).toStdString());
    const QJsonObject pi = design(document, "pi");
    ASSERT_TRUE(pi[QStringLiteral("met")].toBool());
    // tests/analysis/robust_reference.py pi 1.4 on the seven models of the JSON's levels with
    // theta = L + 0.5 (one sample's controller): kp 0.75348, ki 0.063297, the best on 20,000
    // frequencies.
    constexpr double ReferenceKi = 0.063297;
    EXPECT_NEAR(pi[QStringLiteral("gains")][QStringLiteral("ki")].toDouble(), ReferenceKi, 0.01 * ReferenceKi);
    // The table that shows why: step 1's own SIMC PI passes the target on the last steps.
    const QJsonArray cross = pi[QStringLiteral("own_simc")][0][QStringLiteral("cross_ms")].toArray();
    ASSERT_EQ(cross.size(), 7);
    EXPECT_GT(cross[4].toDouble(), 3.0);
    EXPECT_NE(run.out.find("Jeden regulátor pro všechny kroky, B, PI, Ms ≤ 1,40"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("krok\tžádaná\tMs\tPM °\tGM\tPřekmit\tUstálení\tIAE\tPoznámky\n1\t0→40\t"),
              std::string::npos)
        << run.out;
    for (const char *controller : {"pi", "pid"}) {
        SCOPED_TRACE(controller);
        const QJsonObject d = design(document, controller);
        for (const QJsonValue &level : d[QStringLiteral("levels")].toArray())
            expectPredictedAsARow(level.toObject());
        for (const QJsonValue &zone : d[QStringLiteral("schedule")][QStringLiteral("zones")].toArray()) {
            const QJsonArray levels = zone[QStringLiteral("levels")].toArray();
            EXPECT_EQ(levels.size(), zone[QStringLiteral("steps")].toArray().size());
            for (const QJsonValue &level : levels)
                expectPredictedAsARow(level.toObject());
        }
    }

    expectIndependentlyChecked(json);
}

// The whole way on the simulator: motor A rings (ζ 0.3) and its gain per count grows from 0.5 to
// 1.25 over the levels; the sweep's file straight into tune --robust.
TEST(CliRobust, ASweepOfTheSimulatorTunedAtOnce)
{
    if (!pythonAvailable())
        GTEST_SKIP() << "python3 is not installed";
    SimulatedController sim(
        {QStringLiteral("--fast"), QStringLiteral("--gain-curve-a"), QStringLiteral("50:0.5,210:2")});
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("sweep.csv"));
    const QString json = dir.filePath(QStringLiteral("robust.json"));
    CliProcess sweep;
    const auto swept =
        sweep.run({QStringLiteral("sweep"), path(sim), QStringLiteral("--levels"), QStringLiteral("50,90,130"),
                   QStringLiteral("--down"), QStringLiteral("--motor"), QStringLiteral("A"), QStringLiteral("--settle"),
                   QStringLiteral("0"), QStringLiteral("-o"), csv, QStringLiteral("-q")});
    ASSERT_EQ(swept.exitCode, 0) << swept.err;
    CliProcess tune;
    const auto run = tune.run({QStringLiteral("tune"), csv, QStringLiteral("--robust"), QStringLiteral("--motor"),
                               QStringLiteral("A"), QStringLiteral("--json"), json, QStringLiteral("-q")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QJsonObject document = parsed(contents(json).toStdString());
    ASSERT_EQ(document[QStringLiteral("robust")][0][QStringLiteral("levels")].toArray().size(), 5);
    for (const char *controller : {"pi", "pid"})
        EXPECT_TRUE(design(document, controller)[QStringLiteral("met")].toBool()) << controller;
    expectIndependentlyChecked(json);
}

TEST(CliRobust, TheScheduleIsExportedAsCsvOrJson)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("zones.csv"));
    const QString json = dir.filePath(QStringLiteral("zones.json"));
    for (const QString &file : {csv, json}) {
        CliProcess cli;
        const auto run = cli.run({QStringLiteral("tune"), SweepFile, QStringLiteral("--robust"), QStringLiteral("--ms"),
                                  QStringLiteral("1.6"), QStringLiteral("--motor"), QStringLiteral("B"),
                                  QStringLiteral("--controller"), QStringLiteral("pi"), QStringLiteral("--schedule"),
                                  file, QStringLiteral("-q")});
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }
    const QList<QByteArray> rows = contents(csv).trimmed().split('\n');
    ASSERT_GE(rows.size(), 2);
    EXPECT_EQ(rows[0],
              "motor,controller,zone,from_setpoint,to_setpoint,kp,ti,td,ki,ms,pm_deg,gm,rise_above,fall_below");
    const QJsonArray zones =
        parsed(contents(json).toStdString())[QStringLiteral("schedules")][0][QStringLiteral("zones")].toArray();
    ASSERT_EQ(zones.size(), rows.size() - 1);
    // The zones cover the set-points upwards, and each holds the target.
    double last = -1.0;
    for (qsizetype i = 0; i < zones.size(); ++i) {
        const QList<QByteArray> cells = rows[i + 1].split(',');
        ASSERT_EQ(cells.size(), 14);
        EXPECT_EQ(cells[0], "B");
        EXPECT_GE(cells[3].toDouble(), last);
        last = cells[4].toDouble();
        EXPECT_LE(cells[9].toDouble(), 1.6 * 1.001);
        EXPECT_DOUBLE_EQ(cells[5].toDouble(), zones[i][QStringLiteral("gains")][QStringLiteral("kp")].toDouble());
    }
}

TEST(CliRobust, BadTargetsAndLoneOptionsAreUsageErrors)
{
    const QString tune = QStringLiteral("tune");
    const QString file = QStringLiteral("x.csv");
    const struct {
        QStringList arguments;
        std::string message;
    } cases[] = {
        {{tune, file, QStringLiteral("--robust"), QStringLiteral("--ms"), QStringLiteral("1.19")},
         "Hodnota --ms musí být číslo 1,2–2,0: 1.19"},
        {{tune, file, QStringLiteral("--robust"), QStringLiteral("--ms"), QStringLiteral("2.01")},
         "Hodnota --ms musí být číslo 1,2–2,0: 2.01"},
        {{tune, file, QStringLiteral("--robust"), QStringLiteral("--ms"), QStringLiteral("1.4x")},
         "Hodnota --ms musí být číslo 1,2–2,0: 1.4x"},
        {{tune, file, QStringLiteral("--ms"), QStringLiteral("1.4")}, "Volba --ms platí jen s --robust."},
        {{tune, file, QStringLiteral("--schedule"), QStringLiteral("z.csv")}, "Volba --schedule platí jen s --robust."},
        {{QStringLiteral("analyze"), file, QStringLiteral("--robust")}, "Příkaz analyze nebere volbu --robust"},
        {{tune, file, QStringLiteral("--robust"), QStringLiteral("--schedule"), QStringLiteral("-"),
          QStringLiteral("--json"), QStringLiteral("-")},
         "Na standardní výstup může jít jen jedno z --schedule a --json."},
        {{tune, SweepFile, QStringLiteral("--robust"), QStringLiteral("--schedule"), SweepFile},
         "Výstup " + SweepFile.toStdString() + " je týž soubor jako vstup " + SweepFile.toStdString() + "."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        CliProcess cli;
        const auto run = cli.run(c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, "prechodovka-cli: " + c.message + "\n" + Usage);
    }
}

} // namespace
