// prechodovka-cli sweep against motor-sim with a deadband on A and a limit on B, as a test bench
// runs it; the file it writes read back by analyze and refused by the reader of one table.

#include "CliProcess.h"
#include "CliRun.h"
#include "SimulatedController.h"

#include "appcore/MeasurementFile.h"
#include "cli/CliOptions.h"
#include "cli/SweepReport.h"

#include <QJsonArray>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "link/SweepTable.h"

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QJsonObject motorRange(const QJsonObject &document, const char *motor)
{
    for (const QJsonValue &range : document[QStringLiteral("sweep")].toArray()) {
        if (range[QStringLiteral("motor")].toString() == QLatin1String(motor))
            return range.toObject();
    }
    return {};
}

// The simulator's A sees u − 30 above 30 with gain 1, B follows u up to 180: the line through
// A's 50 → 20 and 90 → 60 meets 0 at 30, B's slope 1 from 170 → 170 meets 180 at 180.
void expectDeadbandAndLimit(const QJsonObject &document)
{
    const QJsonObject a = motorRange(document, "A");
    const QJsonObject b = motorRange(document, "B");
    EXPECT_NEAR(a[QStringLiteral("deadband")].toDouble(-1), 30.0, 3.0);
    EXPECT_TRUE(a[QStringLiteral("limit")].isNull());
    EXPECT_NEAR(b[QStringLiteral("limit")].toDouble(-1), 180.0, 3.0);
    EXPECT_NEAR(b[QStringLiteral("limit_setpoint")].toDouble(-1), 180.0, 3.0);
    EXPECT_NEAR(b[QStringLiteral("deadband")].toDouble(-1), 0.0, 3.0);
}

// A dead time of a hundred-thousandth of a sample reads as the table's other times do, in the
// identification's notation: 0,00 samples, or with 10 ms a sample 1,20·10⁻⁴ ms.
TEST(CliSweep, ATinyDeadTimeReadsAsTheOtherTimes)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Czech));
    ProcessModel model;
    model.gain = 50.0;
    model.timeConstant = 8.0;
    model.deadTime = 1.2e-5;
    OperatingRange range;
    range.points = {{100.0, 100.0, SweepBranch::Up}};
    range.models = {{50.0, 100.0, SweepBranch::Up, model, 1.0}};
    const std::vector<MotorRange> ranges{{Motor::A, range}};
    const QStringList samples = sweepText(ranges, std::nullopt).split(QLatin1Char('\n'));
    const QStringList ms = sweepText(ranges, 10.0).split(QLatin1Char('\n'));
    QLocale::setDefault(before);
    ASSERT_GE(samples.size(), 4);
    ASSERT_GE(ms.size(), 4);
    EXPECT_EQ(samples[3], QStringLiteral("1\t50→100\tnahoru\t100,0\t–\t1. řád\t1,000, T 8,00 vz., L 0,00 vz."));
    EXPECT_EQ(ms[3], QStringLiteral("1\t50→100\tnahoru\t100,0\t–\t1. řád\t1,000, T 80,0 ms, L 1,20·10⁻⁴ ms"));
}

// Each level's model by its kind: a ramp has no time constant (it was called "1. řád" with the
// integrating model's meaningless T).
TEST(CliSweep, EachLevelsModelIsNamedByItsKind)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Czech));
    ProcessModel ramp;
    ramp.kind = ProcessModel::Kind::Integrating;
    ramp.gain = 2.0;
    ramp.deadTime = 3.0;
    ProcessModel ringing;
    ringing.kind = ProcessModel::Kind::SecondOrder;
    ringing.gain = 50.0;
    ringing.damping = 0.5;
    ringing.naturalFrequency = 0.25;
    ringing.deadTime = 1.0;
    OperatingRange range;
    range.points = {{100.0, 100.0, SweepBranch::Up}, {150.0, 150.0, SweepBranch::Up}};
    range.models = {{50.0, 100.0, SweepBranch::Up, ramp, 0.04}, {100.0, 150.0, SweepBranch::Up, ringing, 1.0}};
    const QStringList rows = sweepText({{Motor::A, range}}, std::nullopt).split(QLatin1Char('\n'));
    QLocale::setDefault(before);
    ASSERT_GE(rows.size(), 5);
    EXPECT_EQ(rows[3], QStringLiteral("1\t50→100\tnahoru\t100,0\t–\tintegrační\t0,040, L 3,00 vz."));
    EXPECT_EQ(rows[4].section(QLatin1Char('\t'), 5), QStringLiteral("2. řád\t1,000, ζ 0,500, ωn 0,250, L 1,00 vz."));
}

TEST(CliSweep, FindsTheDeadbandTheLimitAndAModelPerLevel)
{
    SimulatedController sim({QStringLiteral("--fast"), QStringLiteral("--deadband-a"), QStringLiteral("30"),
                             QStringLiteral("--limit-b"), QStringLiteral("180")});
    QTemporaryDir folder;
    const QString csv = folder.filePath(QStringLiteral("sweep.csv"));
    const QString json = folder.filePath(QStringLiteral("sweep.json"));
    CliProcess cli;
    const auto run = cli.run({QStringLiteral("sweep"), path(sim), QStringLiteral("--levels"),
                              QStringLiteral("50,90,130,170,210"), QStringLiteral("--down"), QStringLiteral("--settle"),
                              QStringLiteral("0.1"), QStringLiteral("--period"), QStringLiteral("10"),
                              QStringLiteral("-o"), csv, QStringLiteral("--json"), json});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Each step keeps the period it was measured at, so the file reads back in ms as well.
    EXPECT_EQ(contents(csv).count("\n# period_ms=10\n"), 9);
    EXPECT_NE(run.err.find("Krok 1 z 9: A ?→50, B ?→50\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Krok 9 z 9: A 90→50, B 90→50\n"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("Pásmo necitlivosti: do 30,"), std::string::npos) << run.out;

    const QJsonObject document = parsed(contents(json).toStdString());
    EXPECT_EQ(document[QStringLiteral("status")].toString(), QStringLiteral("ok"));
    ASSERT_EQ(document[QStringLiteral("measurements")].toArray().size(), 9);
    expectDeadbandAndLimit(document);
    // A model per level; between 50 and 170 both motors follow with gain 1 per count.
    for (const char *motor : {"A", "B"}) {
        SCOPED_TRACE(motor);
        const QJsonArray steps = motorRange(document, motor)[QStringLiteral("steps")].toArray();
        ASSERT_EQ(steps.size(), 9);
        for (int i = 0; i < 9; ++i)
            EXPECT_FALSE(steps[i][QStringLiteral("model")].isNull()) << "step " << i + 1;
        for (const int i : {1, 2, 3, 6, 7, 8})
            EXPECT_NEAR(steps[i][QStringLiteral("gain_per_count")].toDouble(), 1.0, 0.05) << "step " << i + 1;
        EXPECT_EQ(steps[5][QStringLiteral("branch")].toString(), QStringLiteral("down"));
    }
    EXPECT_TRUE(sim.stop());

    // The one file holds the whole sweep: analyze reads the same range from it.
    CliProcess again;
    const auto analyzed = again.run({QStringLiteral("analyze"), csv, QStringLiteral("--json"), QStringLiteral("-")});
    ASSERT_EQ(analyzed.exitCode, 0) << analyzed.err;
    const QJsonObject fromFile = parsed(analyzed.out);
    EXPECT_EQ(fromFile[QStringLiteral("measurements")].toArray().size(), 9);
    expectDeadbandAndLimit(fromFile);
    EXPECT_EQ(motorRange(fromFile, "A"), motorRange(document, "A"));

    // The window's reader takes the whole sweep too, its measurement the last step (210 → 50 back
    // down, as --levels and --down give it).
    const MeasurementFile::Read opened = MeasurementFile::read(csv);
    ASSERT_TRUE(opened.measurement) << opened.error.toStdString();
    ASSERT_EQ(opened.sweep.size(), 9u);
    EXPECT_EQ(*opened.measurement, opened.sweep.back());
    EXPECT_EQ(opened.measurement->trigger()->setpoints, (Setpoints{50, 50}));
    EXPECT_EQ(opened.sweep[4].trigger()->setpoints, (Setpoints{210, 210}));
}

// The edges of the levels: from 0, where nothing moved and the set-points before are unknown (no
// step to read), to 255.
TEST(CliSweep, OneMotorStepsTheOtherStaysAtZero)
{
    SimulatedController sim({QStringLiteral("--fast")});
    CliProcess cli;
    const auto run =
        cli.run({QStringLiteral("sweep"), path(sim), QStringLiteral("--levels"), QStringLiteral("0,255"),
                 QStringLiteral("--motor"), QStringLiteral("B"), QStringLiteral("--settle"), QStringLiteral("0"),
                 QStringLiteral("--json"), QStringLiteral("-"), QStringLiteral("-q")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const QJsonObject document = parsed(run.out);
    const QJsonArray ranges = document[QStringLiteral("sweep")].toArray();
    ASSERT_EQ(ranges.size(), 1);
    EXPECT_EQ(ranges[0][QStringLiteral("motor")].toString(), QStringLiteral("B"));
    const QJsonArray steps = ranges[0][QStringLiteral("steps")].toArray();
    ASSERT_EQ(steps.size(), 1);
    EXPECT_EQ(steps[0][QStringLiteral("from")].toDouble(), 0.0);
    EXPECT_EQ(steps[0][QStringLiteral("to")].toDouble(), 255.0);
    const QJsonArray measurements = document[QStringLiteral("measurements")].toArray();
    ASSERT_EQ(measurements.size(), 2);
    EXPECT_EQ(measurements[1][QStringLiteral("pairs")].toArray().last()[0].toInt(), 0);
    EXPECT_EQ(measurements[1][QStringLiteral("pairs")].toArray().last()[1].toInt(), 255);
    EXPECT_TRUE(sim.stop());
}

// Ctrl+C between two steps: the step measured stays in the file, the JSON says how it ended.
TEST(CliSweep, CtrlCKeepsTheStepsMeasured)
{
    SimulatedController sim({QStringLiteral("--fast")});
    QTemporaryDir folder;
    const QString csv = folder.filePath(QStringLiteral("sweep.csv"));
    const QString json = folder.filePath(QStringLiteral("sweep.json"));
    CliProcess cli;
    cli.process().setReadChannel(QProcess::StandardError);
    cli.start({QStringLiteral("sweep"), path(sim), QStringLiteral("--levels"), QStringLiteral("50,90,130"),
               QStringLiteral("--settle"), QStringLiteral("600"), QStringLiteral("-o"), csv, QStringLiteral("--json"),
               json});
    // The first step's line comes once it is measured and written; the next waits ten minutes.
    QByteArray err;
    while (!err.contains("Krok 1 z 3") && cli.process().waitForReadyRead(10000))
        err += cli.process().readAllStandardError();
    ASSERT_TRUE(err.contains("Krok 1 z 3")) << err.toStdString();
    ::kill(static_cast<pid_t>(cli.process().processId()), SIGINT);
    const auto run = cli.finish();
    EXPECT_EQ(run.exitCode, 130) << run.err;
    EXPECT_EQ(parsed(contents(json).toStdString())[QStringLiteral("status")].toString(), QStringLiteral("interrupted"));
    const MeasurementFile::Steps steps = MeasurementFile::readSteps(csv);
    ASSERT_EQ(steps.steps.size(), 1u) << steps.error.toStdString();
    EXPECT_EQ(steps.steps[0].trigger()->setpoints, (Setpoints{50, 50}));
    EXPECT_TRUE(sim.stop());
}

// A FIFO named by -o gets the sweep once: a rewrite after each step would give its reader the
// first step again (1 + 2 tables for two steps).
TEST(CliSweep, AFifoGetsTheWholeSweepOnce)
{
    SimulatedController sim({QStringLiteral("--fast")});
    QTemporaryDir folder;
    const QByteArray fifo = folder.filePath(QStringLiteral("sweep.fifo")).toLocal8Bit();
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    // Held open for reading first, so that the program's open for writing does not wait.
    const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    CliProcess cli;
    const auto run = cli.run({QStringLiteral("sweep"), path(sim), QStringLiteral("--levels"), QStringLiteral("50,90"),
                              QStringLiteral("--settle"), QStringLiteral("0"), QStringLiteral("-q"),
                              QStringLiteral("-o"), QString::fromLocal8Bit(fifo)});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string bytes;
    char buffer[4096];
    for (ssize_t got; (got = ::read(reader, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(got));
    ::close(reader);
    const auto read = readSweepTable(bytes, "fifo");
    ASSERT_TRUE(std::holds_alternative<std::vector<Measurement>>(read)) << bytes;
    EXPECT_EQ(std::get<std::vector<Measurement>>(read).size(), 2u);
    EXPECT_TRUE(QFileInfo(QString::fromLocal8Bit(fifo)).exists());
    EXPECT_TRUE(sim.stop());
}

// The edges taken: 256 levels, 0 and 255, a settle of 0 and of an hour.
TEST(CliSweep, TakesTheEdgesOfItsOptions)
{
    QStringList levels;
    for (int i = 0; i < 256; ++i)
        levels << QString::number(i % 2 ? 255 : 0);
    for (const char *settle : {"0", "3600"}) {
        SCOPED_TRACE(settle);
        const auto parsed =
            parseCliArguments({QStringLiteral("prechodovka-cli"), QStringLiteral("sweep"), QStringLiteral("port"),
                               QStringLiteral("--levels"), levels.join(QLatin1Char(',')), QStringLiteral("--down"),
                               QStringLiteral("--settle"), QString::fromLatin1(settle)});
        ASSERT_TRUE(std::holds_alternative<CliOptions>(parsed)) << std::get<QString>(parsed).toStdString();
        const CliOptions &options = std::get<CliOptions>(parsed);
        ASSERT_EQ(options.levels.size(), 256u);
        EXPECT_EQ(options.levels.front(), 0);
        EXPECT_EQ(options.levels.back(), 255);
        EXPECT_TRUE(options.down);
        EXPECT_EQ(options.settle.value_or(std::chrono::milliseconds(-1)).count(),
                  std::string(settle) == "0" ? 0 : 3600000);
    }
}

// Refused before the port is touched: the port named does not exist, so a run that opened it
// would end with 3, not 2.
TEST(CliSweep, UsageErrorsBeforeThePort)
{
    QTemporaryDir folder;
    const QString same = folder.filePath(QStringLiteral("same"));
    const QString noPort = folder.filePath(QStringLiteral("no-such-port"));
    // 257 levels, 0 and 1 in turn.
    QStringList levels;
    for (int i = 0; i < 257; ++i)
        levels << QString::number(i % 2);
    const QString manyLevels = levels.join(QLatin1Char(','));
    struct Case {
        const char *name;
        QStringList arguments;
        std::string message;
    };
    const Case cases[] = {
        {"no levels", {}, "Chybí volba --levels."},
        {"one level", {QStringLiteral("--levels"), QStringLiteral("50")}, "Volba --levels chce aspoň dvě hodnoty: 50"},
        {"a level twice in a row",
         {QStringLiteral("--levels"), QStringLiteral("50,50")},
         "Hodnota --levels musí být celá čísla 0–255 oddělená čárkou, každé jiné než předchozí: 50,50"},
        {"a level beyond 255",
         {QStringLiteral("--levels"), QStringLiteral("50,256")},
         "Hodnota --levels musí být celá čísla 0–255 oddělená čárkou, každé jiné než předchozí: 50,256"},
        {"more than 256 levels", {QStringLiteral("--levels"), manyLevels}, "Volba --levels bere nejvýše 256 hodnot."},
        {"settle negative",
         {QStringLiteral("--levels"), QStringLiteral("50,90"), QStringLiteral("--settle"), QStringLiteral("-1")},
         "Hodnota --settle musí být počet sekund 0–3600: -1"},
        {"CSV and JSON one file",
         {QStringLiteral("--levels"), QStringLiteral("50,90"), QStringLiteral("-o"), same, QStringLiteral("--json"),
          same},
         "jsou týž soubor."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CliProcess cli;
        const auto run = cli.run(QStringList{QStringLiteral("sweep"), noPort} + c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(QFileInfo::exists(same));
    }
}

} // namespace
