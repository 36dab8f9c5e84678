// prechodovka-cli tune and measure --tune: the tuning window's rows of a motor-sim measurement,
// in the JSON as evaluateTunings gives them and SIMC's PID as CliTuneGolden.py works it out, in
// the table as the window words them, and limits on the first row.
#include "analysis/InputSteps.h"
#include "analysis/TuningEvaluation.h"
#include "appcore/MeasurementFile.h"
#include "cli/Expectation.h"
#include "CliProcess.h"
#include "CliRun.h"
#include "link/SampleTable.h"
#include "SimulatedController.h"
#include "SimulatorMeasurement.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <set>

namespace {

QJsonObject identification(const QJsonObject &document, const char *motor)
{
    return document[QStringLiteral("measurements")][0][QStringLiteral("identification")][QLatin1String(motor)]
        .toObject();
}

std::set<QString> keys(const QJsonObject &object)
{
    const QStringList list = object.keys();
    return {list.begin(), list.end()};
}

std::set<QString> keys(std::initializer_list<const char *> names)
{
    std::set<QString> set;
    for (const char *name : names)
        set.insert(QString::fromLatin1(name));
    return set;
}

// A JSON number against the value it should hold; null where there is none.
void expectNumber(const QJsonValue &json, std::optional<double> expected, const char *name)
{
    SCOPED_TRACE(name);
    if (!expected || !std::isfinite(*expected)) {
        EXPECT_TRUE(json.isNull()) << json.toVariant().toString().toStdString();
        return;
    }
    ASSERT_TRUE(json.isDouble());
    EXPECT_NEAR(json.toDouble(), *expected, 1e-12 * std::max(1.0, std::abs(*expected)));
}

std::optional<double> times(std::optional<double> value, double factor)
{
    return value ? std::optional(*value * factor) : std::nullopt;
}

// One row of the JSON against evaluateTunings' row: every key there, each value scaled as the
// document's time unit says.
void expectRow(const QJsonObject &json, const TuningEvaluation &row, double scale)
{
    EXPECT_EQ(keys(json), keys({"rule", "controller", "model", "Kp", "Ti", "Td", "Ki", "Kd", "N", "discrete", "margins",
                                "predicted", "notes"}));
    EXPECT_EQ(json[QStringLiteral("rule")].toString().toStdString(), tuningRuleKey(row.tuning.rule));
    const bool pid = row.tuning.controller == ControllerType::PID;
    EXPECT_EQ(json[QStringLiteral("controller")].toString(), pid ? QStringLiteral("PID") : QStringLiteral("PI"));
    EXPECT_EQ(json[QStringLiteral("model")].toString(), !row.tuning.modelKind ? QString()
                                                        : *row.tuning.modelKind == ProcessModel::Kind::FirstOrder
                                                            ? QStringLiteral("first_order")
                                                            : QStringLiteral("second_order"));

    const std::optional<PidGains> &g = row.tuning.gains;
    expectNumber(json[QStringLiteral("Kp")], g ? std::optional(g->kp) : std::nullopt, "Kp");
    expectNumber(json[QStringLiteral("Ti")], g ? std::optional(g->ti * scale) : std::nullopt, "Ti");
    expectNumber(json[QStringLiteral("Td")], g && pid ? std::optional(g->td * scale) : std::nullopt, "Td");
    expectNumber(json[QStringLiteral("Ki")], g ? std::optional(g->kp / g->ti / scale) : std::nullopt, "Ki");
    expectNumber(json[QStringLiteral("Kd")], g && pid ? std::optional(g->kp * g->td * scale) : std::nullopt, "Kd");
    expectNumber(json[QStringLiteral("N")], g && pid ? std::optional(10.0) : std::nullopt, "N");

    const QJsonValue discrete = json[QStringLiteral("discrete")];
    if (row.discrete) {
        EXPECT_EQ(keys(discrete.toObject()), keys({"h", "ad", "bd", "ki_h"}));
        expectNumber(discrete[QStringLiteral("h")], row.discrete->period * scale, "h");
        expectNumber(discrete[QStringLiteral("ad")], row.discrete->ad, "ad");
        expectNumber(discrete[QStringLiteral("bd")], row.discrete->bd, "bd");
        expectNumber(discrete[QStringLiteral("ki_h")], row.discrete->kiH, "ki_h");
    } else {
        EXPECT_TRUE(discrete.isNull());
    }

    const QJsonValue margins = json[QStringLiteral("margins")];
    if (const auto &m = row.margins) {
        EXPECT_EQ(keys(margins.toObject()), keys({"gain", "phase_deg", "max_sensitivity", "delay", "crossover"}));
        expectNumber(margins[QStringLiteral("gain")], m->gainMargin, "gain");
        expectNumber(margins[QStringLiteral("phase_deg")], times(m->phaseMargin, 180.0 / std::numbers::pi),
                     "phase_deg");
        expectNumber(margins[QStringLiteral("max_sensitivity")], row.maxSensitivity(), "max_sensitivity");
        expectNumber(margins[QStringLiteral("delay")], times(row.delayMargin(), scale), "delay");
        expectNumber(margins[QStringLiteral("crossover")], times(m->crossover, 1.0 / scale), "crossover");
    } else {
        EXPECT_TRUE(margins.isNull());
    }

    const QJsonValue predicted = json[QStringLiteral("predicted")];
    if (const auto &p = row.prediction) {
        EXPECT_EQ(keys(predicted.toObject()),
                  keys({"overshoot", "rise", "settling", "iae", "output_peak", "load_peak", "load_iae"}));
        const auto &shape = p->shape;
        expectNumber(predicted[QStringLiteral("overshoot")], row.overshoot(), "overshoot");
        expectNumber(predicted[QStringLiteral("rise")],
                     shape && !row.unstable() ? std::optional(shape->riseTime * scale) : std::nullopt, "rise");
        expectNumber(predicted[QStringLiteral("settling")], times(row.settlingTime(), scale), "settling");
        expectNumber(predicted[QStringLiteral("iae")], times(row.iae(), scale), "iae");
        expectNumber(predicted[QStringLiteral("output_peak")], p->outputPeak, "output_peak");
        expectNumber(predicted[QStringLiteral("load_peak")], p->loadPeak, "load_peak");
        expectNumber(predicted[QStringLiteral("load_iae")], p->loadIae * scale, "load_iae");
    } else {
        EXPECT_TRUE(predicted.isNull());
    }

    // As many notes as the rule and the prediction give, the rule's first.
    const QJsonArray notes = json[QStringLiteral("notes")].toArray();
    const std::size_t predictionNotes =
        row.prediction ? row.prediction->notes.size() + (row.prediction->saturated ? 1 : 0) : 0;
    EXPECT_EQ(static_cast<std::size_t>(notes.size()), row.tuning.notes.size() + row.notes.size() + predictionNotes);
    if (row.tuning.has(TuningNote::OvershootingPlant)) {
        EXPECT_TRUE(notes.contains(QStringLiteral("overshooting_plant")));
    }
    if (row.prediction && row.prediction->saturated) {
        EXPECT_EQ(notes.last().toString(), QStringLiteral("saturated"));
    }
}

// motor-sim's step from rest to 100 and 150, saved as the window's "Uložit data…" saves it.
class CliTune : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        QFile out(file());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray::fromStdString(sampleTable(simulatorMeasurement(100, 150), ',')));
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }
    static QString file() { return folder->filePath(QStringLiteral("step.csv")); }

    static QTemporaryDir *folder;
};

QTemporaryDir *CliTune::folder = nullptr;

TEST_F(CliTune, JsonRowsAreEvaluateTuningsForTheSameInputs)
{
    // The file read back as the command line reads it: no set-point, so gains in counts.
    const MeasurementFile::Read read = MeasurementFile::read(file());
    ASSERT_TRUE(read.measurement) << read.error.toStdString();
    const MeasurementIdentification id = identifyMeasurement(*read.measurement);
    const InputSteps steps = inputSteps(*read.measurement);
    ASSERT_FALSE(steps.a);

    const struct {
        QStringList options;
        std::vector<TuningRule> rules;
        double h;                   // samples
        std::optional<double> tauC; // samples
        std::optional<double> periodMs;
    } cases[] = {
        {{QStringLiteral("--rule"), QStringLiteral("all"), QStringLiteral("--period"), QStringLiteral("10")},
         {AllTuningRules.begin(), AllTuningRules.end()},
         1.0,
         std::nullopt,
         10.0},
        // Without a sample period, --tc and --controller-period are in samples.
        {{QStringLiteral("--tc"), QStringLiteral("3"), QStringLiteral("--controller-period"), QStringLiteral("2,5")},
         {TuningRule::Simc},
         2.5,
         3.0,
         std::nullopt},
        // With one, in ms; h = 0 is a continuous controller: nothing discrete, no prediction.
        {{QStringLiteral("--rule"), QStringLiteral("imc"), QStringLiteral("--period"), QStringLiteral("10"),
          QStringLiteral("--tc"), QStringLiteral("40"), QStringLiteral("--controller-period"), QStringLiteral("0")},
         {TuningRule::Imc},
         0.0,
         4.0,
         10.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.options.join(QLatin1Char(' ')).toStdString());
        CliProcess cli;
        const auto run = cli.run(
            QStringList{QStringLiteral("tune"), file(), QStringLiteral("--json"), QStringLiteral("-")} + c.options);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const QJsonObject document = parsed(run.out);

        EvaluationOptions options;
        options.tuning.period = c.h;
        options.tuning.closedLoopTime = c.tauC;
        const std::array controllers{ControllerType::PI, ControllerType::PID};
        for (const auto &[motor, curve, step] :
             {std::tuple{Motor::A, &id.a, steps.a}, std::tuple{Motor::B, &id.b, steps.b}}) {
            SCOPED_TRACE(motorLetter(motor));
            setMeasured(options, *read.measurement, motor, step);
            const std::vector<TuningEvaluation> expected = evaluateTunings(*curve, step, c.rules, controllers, options);
            const char letter[2]{motorLetter(motor), '\0'};
            const QJsonArray rows = identification(document, letter)[QStringLiteral("tuning")].toArray();
            ASSERT_EQ(static_cast<std::size_t>(rows.size()), expected.size()) << run.out;
            for (std::size_t i = 0; i < expected.size(); ++i) {
                SCOPED_TRACE(i);
                expectRow(rows[static_cast<int>(i)].toObject(), expected[i], c.periodMs.value_or(1.0));
            }
        }
    }
}

// A JSON number against a value worked out elsewhere, to a relative tolerance.
void expectNear(const QJsonValue &json, double expected, double relative, const char *name)
{
    SCOPED_TRACE(name);
    ASSERT_TRUE(json.isDouble()) << json.toVariant().toString().toStdString();
    EXPECT_NEAR(json.toDouble(), expected, relative * std::abs(expected));
}

TEST_F(CliTune, SimcPidRowsAreThePublishedFormulasValues)
{
    // From CliTuneGolden.py beside this file, over the second-order models the command line
    // prints for the file; in samples, the gain per unit step.
    const struct {
        const char *motor;
        double kp, ti, td, ki, kd, ad, bd, kiH, gain, phaseDeg, ms, delay, crossover;
    } golden[] = {
        {"A", 0.5644009554749819, 2.4024176794163696, 6.658185697649863, 0.23493040378061755, 3.7578863694834417,
         0.2103148222465614, 1.1870188662651022, 0.5873260094515439, 3.596310838401946, 58.50434124633227,
         1.5820424328775908, 3.426926736077216, 0.2979618358073394},
        {"B", 4.230901936246879, 17.98133322904924, 3.1436347348872253, 0.23529411764705876, 13.300410286687306,
         0.11169967079590945, 4.725903534485523, 0.588235294117647, 4.182017319486708, 70.84214023130512,
         1.4088271165604584, 5.032671842512367, 0.24568035327703236},
    };
    CliProcess cli;
    const auto run = cli.run({QStringLiteral("tune"), file(), QStringLiteral("--json"), QStringLiteral("-"),
                              QStringLiteral("--tc"), QStringLiteral("3"), QStringLiteral("--controller-period"),
                              QStringLiteral("2,5"), QStringLiteral("--controller"), QStringLiteral("pid")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QJsonObject document = parsed(run.out);
    // Closed forms to rounding; the margins to the sweep's and the program's own search.
    constexpr double Exact = 1e-12;
    constexpr double Swept = 1e-7;
    for (const auto &g : golden) {
        SCOPED_TRACE(g.motor);
        const QJsonArray rows = identification(document, g.motor)[QStringLiteral("tuning")].toArray();
        ASSERT_EQ(rows.size(), 1) << run.out;
        const QJsonObject row = rows[0].toObject();
        EXPECT_EQ(row[QStringLiteral("rule")].toString(), QStringLiteral("simc"));
        EXPECT_EQ(row[QStringLiteral("model")].toString(), QStringLiteral("second_order"));
        expectNear(row[QStringLiteral("Kp")], g.kp, Exact, "Kp");
        expectNear(row[QStringLiteral("Ti")], g.ti, Exact, "Ti");
        expectNear(row[QStringLiteral("Td")], g.td, Exact, "Td");
        expectNear(row[QStringLiteral("Ki")], g.ki, Exact, "Ki");
        expectNear(row[QStringLiteral("Kd")], g.kd, Exact, "Kd");
        expectNear(row[QStringLiteral("N")], 10.0, Exact, "N");
        const QJsonObject discrete = row[QStringLiteral("discrete")].toObject();
        expectNear(discrete[QStringLiteral("h")], 2.5, Exact, "h");
        expectNear(discrete[QStringLiteral("ad")], g.ad, Exact, "ad");
        expectNear(discrete[QStringLiteral("bd")], g.bd, Exact, "bd");
        expectNear(discrete[QStringLiteral("ki_h")], g.kiH, Exact, "ki_h");
        const QJsonObject margins = row[QStringLiteral("margins")].toObject();
        expectNear(margins[QStringLiteral("gain")], g.gain, Swept, "gain");
        expectNear(margins[QStringLiteral("phase_deg")], g.phaseDeg, Swept, "phase_deg");
        expectNear(margins[QStringLiteral("max_sensitivity")], g.ms, Swept, "max_sensitivity");
        expectNear(margins[QStringLiteral("delay")], g.delay, Swept, "delay");
        expectNear(margins[QStringLiteral("crossover")], g.crossover, Swept, "crossover");
    }
}

TEST_F(CliTune, RulesControllersAndMotorsAsAskedInTheirOrder)
{
    const auto pairs = [](std::initializer_list<const char *> rules, QStringList controllers) {
        QStringList rows;
        for (const char *rule : rules)
            for (const QString &controller : controllers)
                rows << QLatin1String(rule) + QLatin1Char(' ') + controller;
        return rows;
    };
    const QStringList both{QStringLiteral("PI"), QStringLiteral("PID")};
    const struct {
        QStringList options;
        std::optional<QStringList> a; // none: motor A not tuned
        std::optional<QStringList> b;
    } cases[] = {
        {{}, pairs({"simc"}, both), pairs({"simc"}, both)},
        {{QStringLiteral("--rule"), QStringLiteral("all")},
         pairs({"robust", "simc", "amigo", "lambda", "imc", "zn", "cohen-coon", "chr0", "chr20"}, both),
         pairs({"robust", "simc", "amigo", "lambda", "imc", "zn", "cohen-coon", "chr0", "chr20"}, both)},
        // The order given, each once; case does not matter.
        {{QStringLiteral("--rule"), QStringLiteral("ZN,simc"), QStringLiteral("--rule"), QStringLiteral("zn"),
          QStringLiteral("--controller"), QStringLiteral("pid")},
         pairs({"zn", "simc"}, {QStringLiteral("PID")}),
         pairs({"zn", "simc"}, {QStringLiteral("PID")})},
        {{QStringLiteral("--rule"), QStringLiteral("chr20,all")},
         pairs({"chr20", "robust", "simc", "amigo", "lambda", "imc", "zn", "cohen-coon", "chr0"}, both),
         pairs({"chr20", "robust", "simc", "amigo", "lambda", "imc", "zn", "cohen-coon", "chr0"}, both)},
        {{QStringLiteral("--motor"), QStringLiteral("b"), QStringLiteral("--controller"), QStringLiteral("PI")},
         std::nullopt,
         pairs({"simc"}, {QStringLiteral("PI")})},
        {{QStringLiteral("--motor"), QStringLiteral("A"), QStringLiteral("--rule"), QStringLiteral("cohen-coon")},
         pairs({"cohen-coon"}, both),
         std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.options.join(QLatin1Char(' ')).toStdString());
        CliProcess cli;
        const auto run = cli.run(
            QStringList{QStringLiteral("tune"), file(), QStringLiteral("--json"), QStringLiteral("-")} + c.options);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const QJsonObject document = parsed(run.out);
        for (const auto &[motor, expected] : {std::pair{"A", c.a}, std::pair{"B", c.b}}) {
            SCOPED_TRACE(motor);
            const QJsonObject curve = identification(document, motor);
            ASSERT_EQ(curve.contains(QStringLiteral("tuning")), expected.has_value()) << run.out;
            if (!expected)
                continue;
            QStringList rows;
            for (const QJsonValue &row : curve[QStringLiteral("tuning")].toArray())
                rows << row[QStringLiteral("rule")].toString() + QLatin1Char(' ')
                            + row[QStringLiteral("controller")].toString();
            EXPECT_EQ(rows, *expected);
        }
    }

    // analyze tunes nothing.
    CliProcess analyze;
    const auto run = analyze.run({QStringLiteral("analyze"), file(), QStringLiteral("--json"), QStringLiteral("-")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(identification(parsed(run.out), "A").contains(QStringLiteral("tuning")));
}

TEST_F(CliTune, LimitsOnTheFirstRowDecideTheExitStatus)
{
    // Motor A overshoots: SIMC's PI (from the first-order model) has Ms 5,53, GM 1,29, PM 21,5°;
    // its PID (from the second-order fit) Ms 2,74, GM 1,97, PM 29,6°. The file tells no set-point:
    // Kp per unit step, the output's change of 100 counts taken as the step (0,00207 per count
    // times 100).
    const struct {
        QStringList arguments;
        int exitCode;
        std::string line;
    } cases[] = {
        {{QStringLiteral("--expect"), QStringLiteral("A.Ms<=1.6")}, 1, "A.Ms<=1.6  FAIL  5,53"},
        {{QStringLiteral("--controller"), QStringLiteral("pid"), QStringLiteral("--expect"), QStringLiteral("A.Ms<=3")},
         0,
         "A.Ms<=3  ok    2,74"},
        {{QStringLiteral("--expect"), QStringLiteral("A.PM>=45")}, 1, "A.PM>=45  FAIL  21,5°"},
        {{QStringLiteral("--controller"), QStringLiteral("pid"), QStringLiteral("--expect"), QStringLiteral("A.GM>=2")},
         1,
         "A.GM>=2  FAIL  1,97"},
        {{QStringLiteral("--expect"), QStringLiteral("A.Kp>0")}, 0, "A.Kp>0  ok    0,207"},
        // The first rule asked is the one judged.
        {{QStringLiteral("--motor"), QStringLiteral("B"), QStringLiteral("--rule"), QStringLiteral("amigo,simc"),
          QStringLiteral("--expect"), QStringLiteral("B.PM>=45"), QStringLiteral("--expect"),
          QStringLiteral("B.Ms<=1.6")},
         0,
         "B.Ms<=1.6  ok    1,21"},
        {{QStringLiteral("--period"), QStringLiteral("10"), QStringLiteral("--expect"), QStringLiteral("A.Ti<=20")},
         0,
         "A.Ti<=20  ok    15,9 ms"},
        // A PI has no Td: the limit fails.
        {{QStringLiteral("--expect"), QStringLiteral("A.Td>0")}, 1, "A.Td>0  FAIL  –"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        CliProcess cli;
        const auto run = cli.run(QStringList{QStringLiteral("tune"), file()} + c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
        EXPECT_NE(run.out.find("\n" + c.line + "\n"), std::string::npos) << run.out;
    }
}

TEST_F(CliTune, TheTableShowsTheWindowsCells)
{
    CliProcess cli;
    const auto run = cli.run({QStringLiteral("tune"), file(), QStringLiteral("--controller"), QStringLiteral("pid"),
                              QStringLiteral("--rule"), QStringLiteral("simc,zn"), QStringLiteral("--period"),
                              QStringLiteral("10")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Cells apart by two spaces or more; the header, then a row per motor and rule.
    QList<QStringList> rows;
    for (const QString &line : QString::fromStdString(run.out).split(QLatin1Char('\n')))
        rows << line.split(QRegularExpression(QStringLiteral("\\s{2,}")));
    const QStringList header{QString(),
                             QStringLiteral("Pravidlo"),
                             QStringLiteral("Regulátor"),
                             QStringLiteral("Kp"),
                             QStringLiteral("Ti"),
                             QStringLiteral("Td"),
                             QStringLiteral("Ms"),
                             QStringLiteral("GM"),
                             QStringLiteral("PM"),
                             QStringLiteral("Překmit"),
                             QStringLiteral("Ustálení"),
                             QStringLiteral("IAE"),
                             QStringLiteral("Poznámky")};
    const auto at = rows.indexOf(header);
    ASSERT_GE(at, 0) << run.out;
    ASSERT_GE(rows.size(), at + 5) << run.out;
    EXPECT_EQ(rows[at + 1].mid(0, 3),
              (QStringList{QStringLiteral("Motor A"), QStringLiteral("SIMC (Skogestad)"), QStringLiteral("PID")}));
    EXPECT_EQ(rows[at + 2].mid(0, 3),
              (QStringList{QStringLiteral("Motor A"), QStringLiteral("Ziegler–Nichols (přechodová charakteristika)"),
                           QStringLiteral("PID")}));
    EXPECT_EQ(rows[at + 3].mid(0, 2), (QStringList{QStringLiteral("Motor B"), QStringLiteral("SIMC (Skogestad)")}));
    // SIMC's PID from the second-order fit, Kp per unit step (a file tells no set-point: 0,0237 per
    // count times the step's 100 counts), times in ms, IAE in counts × ms (7,56 counts × s); its
    // output hits the byte's range, and Ms 2,74 is poor robustness.
    EXPECT_EQ(rows[at + 1].mid(3, 9),
              (QStringList{QStringLiteral("2,37"), QStringLiteral("24,0 ms"), QStringLiteral("66,6 ms"),
                           QStringLiteral("2,74"), QStringLiteral("1,97"), QStringLiteral("29,6°"),
                           QStringLiteral("36,6 %"), QStringLiteral("435 ms"), QStringLiteral("7\u00a0560")}));
    const QString notes = rows[at + 1].mid(12).join(QStringLiteral("  "));
    EXPECT_TRUE(notes.contains(QStringLiteral("Krok vstupu není znám"))) << notes.toStdString();
    EXPECT_TRUE(notes.contains(QStringLiteral("Malá robustnost: Ms > 2 nebo PM < 30°."))) << notes.toStdString();
    EXPECT_TRUE(notes.endsWith(QStringLiteral("Výstup regulátoru naráží na mez 0 až 255."))) << notes.toStdString();
}

TEST(CliTuneMeasure, MeasureTunesEachMeasurementPerSetPointCount)
{
    SimulatedController controller({QStringLiteral("--fast")});
    CliProcess cli;
    const auto run = cli.run({QStringLiteral("measure"), path(controller), QStringLiteral("--a"), QStringLiteral("100"),
                              QStringLiteral("--b"), QStringLiteral("150"), QStringLiteral("--tune"),
                              QStringLiteral("--controller"), QStringLiteral("pid"), QStringLiteral("--json"),
                              QStringLiteral("-"), QStringLiteral("--expect"), QStringLiteral("A.Kp=2.37±0.01")});
    EXPECT_TRUE(controller.stop());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;

    // The simulator's model stepped from rest by the set-points: gains per set-point count.
    const Measurement measured =
        simulatorMeasurement(100, 150, Measurement::Trigger{Setpoints{100, 150}, std::chrono::system_clock::now()});
    const MeasurementIdentification id = identifyMeasurement(measured);
    const InputSteps steps = inputSteps(measured);
    ASSERT_TRUE(steps.a && steps.b);
    const std::array controllers{ControllerType::PID};
    const std::array rules{TuningRule::Simc};
    const QJsonObject document = parsed(run.out);
    EXPECT_TRUE(
        document[QStringLiteral("measurements")][0][QStringLiteral("expectations")][0][QStringLiteral("ok")].toBool());
    for (const auto &[motor, curve, step] : {std::tuple{"A", &id.a, steps.a}, std::tuple{"B", &id.b, steps.b}}) {
        SCOPED_TRACE(motor);
        EvaluationOptions options;
        setMeasured(options, measured, motor[0] == 'A' ? Motor::A : Motor::B, step);
        const std::vector<TuningEvaluation> expected = evaluateTunings(*curve, step, rules, controllers, options);
        const QJsonArray rows = identification(document, motor)[QStringLiteral("tuning")].toArray();
        ASSERT_EQ(rows.size(), 1) << run.out;
        expectRow(rows[0].toObject(), expected[0], 1.0);
    }
}

TEST(CliTuneLimits, AnEndlessGainMarginKeepsALowerLimitAndNoValueKeepsNone)
{
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        const char *expression;
        std::optional<double> value;
        bool holds;
    } cases[] = {
        {"A.GM>=2", infinity, true},      {"A.GM<10", infinity, false},
        {"A.GM=3±1", infinity, false},    {"A.GM>=2", std::numeric_limits<double>::quiet_NaN(), false},
        {"A.GM>=2", std::nullopt, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expression);
        const auto parsedExpectation = parseExpectation(QString::fromUtf8(c.expression));
        ASSERT_TRUE(std::holds_alternative<Expectation>(parsedExpectation));
        EXPECT_EQ(std::get<Expectation>(parsedExpectation).holdsFor(c.value), c.holds);
    }
}

} // namespace
