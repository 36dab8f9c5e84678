// prechodovka-cli tune and measure --tune: the tuning window's rows of a motor-sim measurement,
// in the JSON as CliTuneGolden.py works them out from the published rules, in the table as the
// window words them, and limits on the first row.
#include "analysis/TuningRules.h"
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
#include <set>
#include <span>
#include <string_view>
#include <vector>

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

// A JSON number against a value worked out elsewhere, to a relative tolerance; null where there is
// none.
void expectNear(const QJsonValue &json, std::optional<double> expected, double relative, const char *name)
{
    SCOPED_TRACE(name);
    if (!expected) {
        EXPECT_TRUE(json.isNull()) << json.toVariant().toString().toStdString();
        return;
    }
    ASSERT_TRUE(json.isDouble()) << json.toVariant().toString().toStdString();
    EXPECT_NEAR(json.toDouble(), *expected, relative * std::abs(*expected));
}

// Closed forms to rounding; the margins to the sweep's and the program's own search.
constexpr double Exact = 1e-12;
constexpr double Swept = 1e-7;
constexpr double Filter = 10.0; // N
constexpr ControllerType PI = ControllerType::PI;
constexpr ControllerType PID = ControllerType::PID;

// The notes a rule itself gives (the manual's list); the verdict's and the prediction's follow.
const std::set<QString> RuleNotes{
    QStringLiteral("no_model"),           QStringLiteral("no_dead_time"),       QStringLiteral("no_gain"),
    QStringLiteral("outside_range"),      QStringLiteral("overshooting_plant"), QStringLiteral("bad_closed_loop_time"),
    QStringLiteral("per_unit_step"),      QStringLiteral("short_dead_time"),    QStringLiteral("not_for_integrating"),
    QStringLiteral("no_phase_crossover"), QStringLiteral("bad_target"),         QStringLiteral("target_not_met")};

// One rule's row as CliTuneGolden.py works it out from the published formula: gains per unit step,
// times in samples, and the rule's notes as they follow from the model (space-separated).
struct GoldenRow {
    const char *motor;
    const char *rule;
    ControllerType controller;
    double kp, ti, td;
    const char *notes;
};

// The JSON's row against the golden one: times scaled to the document's unit, Ki and Kd as the
// ideal form defines them, the discrete PID at h samples as the firmware runs it (ad = Td/(Td+N h),
// bd = Kp Td N/(Td+N h), ki_h = Kp h/Ti; none for a continuous controller).
void expectGoldenRow(const QJsonObject &json, const GoldenRow &g, double scale, double h)
{
    SCOPED_TRACE(std::string(g.motor) + " " + g.rule + (g.controller == PID ? " PID" : " PI"));
    EXPECT_EQ(keys(json), keys({"rule", "controller", "model", "Kp", "Ti", "Td", "Ki", "Kd", "N", "discrete", "margins",
                                "predicted", "notes"}));
    const bool pid = g.controller == PID;
    EXPECT_EQ(json[QStringLiteral("rule")].toString(), QLatin1String(g.rule));
    EXPECT_EQ(json[QStringLiteral("controller")].toString(), pid ? QStringLiteral("PID") : QStringLiteral("PI"));
    // SIMC's PID alone takes the second-order fit.
    EXPECT_EQ(json[QStringLiteral("model")].toString(), pid && std::string_view(g.rule) == "simc"
                                                            ? QStringLiteral("second_order")
                                                            : QStringLiteral("first_order"));
    const auto derivative = [&](double value) { return pid ? std::optional(value) : std::nullopt; };
    expectNear(json[QStringLiteral("Kp")], g.kp, Exact, "Kp");
    expectNear(json[QStringLiteral("Ti")], g.ti * scale, Exact, "Ti");
    expectNear(json[QStringLiteral("Td")], derivative(g.td * scale), Exact, "Td");
    expectNear(json[QStringLiteral("Ki")], g.kp / (g.ti * scale), Exact, "Ki");
    expectNear(json[QStringLiteral("Kd")], derivative(g.kp * g.td * scale), Exact, "Kd");
    expectNear(json[QStringLiteral("N")], derivative(Filter), Exact, "N");

    const QJsonValue discrete = json[QStringLiteral("discrete")];
    if (h > 0.0) {
        EXPECT_EQ(keys(discrete.toObject()), keys({"h", "ad", "bd", "ki_h"}));
        expectNear(discrete[QStringLiteral("h")], h * scale, Exact, "h");
        // A PI's are 0, as exactly.
        expectNear(discrete[QStringLiteral("ad")], g.td / (g.td + Filter * h), Exact, "ad");
        expectNear(discrete[QStringLiteral("bd")], g.kp * g.td * Filter / (g.td + Filter * h), Exact, "bd");
        expectNear(discrete[QStringLiteral("ki_h")], g.kp * h / g.ti, Exact, "ki_h");
    } else {
        EXPECT_TRUE(discrete.isNull());
    }

    std::set<std::string> ruleNotes;
    for (const QJsonValue &note : json[QStringLiteral("notes")].toArray())
        if (RuleNotes.contains(note.toString()))
            ruleNotes.insert(note.toString().toStdString());
    std::set<std::string> expected;
    for (const QString &note : QString::fromLatin1(g.notes).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        expected.insert(note.toStdString());
    EXPECT_EQ(ruleNotes, expected);
    const QJsonArray notes = json[QStringLiteral("notes")].toArray();
    if (notes.contains(QStringLiteral("saturated"))) {
        EXPECT_EQ(notes.last().toString(), QStringLiteral("saturated"));
    }
}

// The JSON's rows of both motors, in order, against the golden rows.
void expectGoldenRows(const QJsonObject &document, std::span<const GoldenRow> golden, std::size_t skipped, double scale,
                      double h)
{
    for (const char *motor : {"A", "B"}) {
        const QJsonArray rows = identification(document, motor)[QStringLiteral("tuning")].toArray();
        std::vector<const GoldenRow *> own;
        for (const GoldenRow &g : golden)
            if (std::string_view(g.motor) == motor)
                own.push_back(&g);
        ASSERT_EQ(static_cast<std::size_t>(rows.size()), skipped + own.size()) << motor;
        for (std::size_t i = 0; i < skipped; ++i)
            EXPECT_EQ(rows[static_cast<int>(i)][QStringLiteral("rule")].toString(), QStringLiteral("robust"));
        for (std::size_t i = 0; i < own.size(); ++i)
            expectGoldenRow(rows[static_cast<int>(skipped + i)].toObject(), *own[i], scale, h);
    }
}

// A value of the ms document against the same value of the samples one: `factor` times it (1 for
// what has no time in it), null where the other is null.
void expectScaled(const QJsonObject &ms, const QJsonObject &samples, const char *key, double factor)
{
    SCOPED_TRACE(key);
    const QJsonValue other = samples[QLatin1String(key)];
    expectNear(ms[QLatin1String(key)], other.isNull() ? std::nullopt : std::optional(other.toDouble() * factor), Exact,
               key);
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

TEST_F(CliTune, JsonRowsHoldTheRulesPublishedValuesInTheDocumentsUnit)
{
    // From CliTuneGolden.py, over the models the command line prints for the file (no set-point:
    // gains per unit step). Controller period h = 1 sample, tauC = theta of each rule; motor A
    // overshoots (37 %), so each rule from its first-order model notes it; its r = theta/T = 2,6
    // lies outside the reaction-curve rules' 0,1 to 1, motor B's 0,25 inside; IMC's PI wants
    // lambda > 1,7 theta; both second-order fits' L is under 0,05 samples.
    static const GoldenRow all[] = {
        {"A", "simc", PI, 0.20731541979680537, 1.5863957929060581, 0.0, "per_unit_step overshooting_plant"},
        {"A", "simc", PID, 2.371213680709651, 2.4024176794163696, 6.658185697649863, "per_unit_step short_dead_time"},
        {"A", "amigo", PI, 0.22149348395782714, 2.106571949062937, 0.0, "per_unit_step overshooting_plant"},
        {"A", "amigo", PID, 0.3998586172502458, 2.7925334821631353, 1.1515260950659578,
         "per_unit_step overshooting_plant"},
        {"A", "lambda", PI, 0.20731541979680537, 1.5863957929060581, 0.0, "per_unit_step overshooting_plant"},
        {"A", "lambda", PID, 0.6318784587842755, 3.6263920803352083, 0.8924135769738493,
         "per_unit_step overshooting_plant"},
        {"A", "imc", PI, 0.9478176881764132, 3.6263920803352083, 0.0, "per_unit_step outside_range overshooting_plant"},
        {"A", "imc", PID, 0.6318784587842755, 3.6263920803352083, 0.8924135769738493,
         "per_unit_step overshooting_plant"},
        {"A", "zn", PI, 0.3731677556342497, 13.58637527427814, 0.0, "per_unit_step outside_range overshooting_plant"},
        {"A", "zn", PID, 0.4975570075123329, 8.1599851497166, 2.03999628742915,
         "per_unit_step outside_range overshooting_plant"},
        {"A", "cohen-coon", PI, 0.4620322303980501, 2.5461002821957024, 0.0,
         "per_unit_step outside_range overshooting_plant"},
        {"A", "cohen-coon", PID, 0.8194345437495488, 5.763794737512065, 1.0109172062537037,
         "per_unit_step outside_range overshooting_plant"},
        {"A", "chr0", PI, 0.14512079385776375, 1.9036749514872697, 0.0,
         "per_unit_step outside_range overshooting_plant"},
        {"A", "chr0", PID, 0.24877850375616645, 1.5863957929060581, 2.03999628742915,
         "per_unit_step outside_range overshooting_plant"},
        {"A", "chr20", PI, 0.24877850375616645, 1.5863957929060581, 0.0,
         "per_unit_step outside_range overshooting_plant"},
        {"A", "chr20", PID, 0.3938992976139302, 2.2209541100684813, 1.9175965101834012,
         "per_unit_step outside_range overshooting_plant"},
        {"B", "simc", PI, 2.005960083025816, 15.588690638922461, 0.0, "per_unit_step"},
        {"B", "simc", PID, 28.052397417668722, 8.060621740985788, 2.015041455345198, "per_unit_step short_dead_time"},
        {"B", "amigo", PI, 0.9099180029874103, 12.814512691359523, 0.0, "per_unit_step"},
        {"B", "amigo", PID, 2.0083700657249315, 10.068830565532807, 1.832879377680003, "per_unit_step"},
        {"B", "lambda", PI, 2.005960083025816, 15.588690638922461, 0.0, "per_unit_step"},
        {"B", "lambda", PID, 3.012956762370583, 17.56068750114305, 1.7505492893761476, "per_unit_step"},
        {"B", "imc", PI, 4.519435143555874, 17.56068750114305, 0.0, "per_unit_step outside_range"},
        {"B", "imc", PID, 3.012956762370583, 17.56068750114305, 1.7505492893761476, "per_unit_step"},
        {"B", "zn", PI, 3.610728149446469, 13.133499102389125, 0.0, "per_unit_step"},
        {"B", "zn", PID, 4.814304199261958, 7.887987448882357, 1.9719968622205892, "per_unit_step"},
        {"B", "cohen-coon", PI, 3.695313979030509, 8.628217350543657, 0.0, "per_unit_step"},
        {"B", "cohen-coon", PID, 5.602984376820963, 8.798896220350223, 1.3711077024118887, "per_unit_step"},
        {"B", "chr0", PI, 1.4041720581180712, 18.706428766706953, 0.0, "per_unit_step"},
        {"B", "chr0", PID, 2.407152099630979, 15.588690638922461, 1.9719968622205892, "per_unit_step"},
        {"B", "chr20", PI, 2.407152099630979, 15.588690638922461, 0.0, "per_unit_step"},
        {"B", "chr20", PID, 3.81132415774905, 21.824166894491444, 1.8536770504873539, "per_unit_step"},
    };
    // Without a sample period, --tc and --controller-period are in samples: tauC 3, h 2,5.
    static const GoldenRow simc[] = {
        {"A", "simc", PI, 0.21605266297200917, 1.5863957929060581, 0.0, "per_unit_step overshooting_plant"},
        {"A", "simc", PID, 0.5644009554749819, 2.4024176794163696, 6.658185697649863, "per_unit_step short_dead_time"},
        {"B", "simc", PI, 2.056537674004392, 15.588690638922461, 0.0, "per_unit_step"},
        {"B", "simc", PID, 4.230901936246879, 17.98133322904924, 3.1436347348872253, "per_unit_step short_dead_time"},
    };
    // With one, in ms: lambda 4 samples, h = 0 a continuous controller (theta = L), nothing
    // discrete, no prediction; 4 < 1,7 theta for the PI.
    static const GoldenRow imc[] = {
        {"A", "imc", PI, 0.900123926446931, 3.376392080335208, 0.0, "per_unit_step outside_range overshooting_plant"},
        {"A", "imc", PID, 0.6218476708879551, 3.376392080335208, 0.8410286815425616,
         "per_unit_step overshooting_plant"},
        {"B", "imc", PI, 4.392716588862791, 17.31068750114305, 0.0, "per_unit_step outside_range"},
        {"B", "imc", PID, 3.0707577753952617, 17.31068750114305, 1.5506996105486521, "per_unit_step"},
    };
    const struct {
        QStringList options;
        std::span<const GoldenRow> golden;
        std::size_t robustRows; // the robust rule's, first, pinned by CliRobustTest
        double h;               // samples
        double scale;           // the document's time unit in samples
    } cases[] = {
        {{QStringLiteral("--rule"), QStringLiteral("all"), QStringLiteral("--period"), QStringLiteral("10")},
         all,
         2,
         1.0,
         10.0},
        {{QStringLiteral("--tc"), QStringLiteral("3"), QStringLiteral("--controller-period"), QStringLiteral("2,5")},
         simc,
         0,
         2.5,
         1.0},
        {{QStringLiteral("--rule"), QStringLiteral("imc"), QStringLiteral("--period"), QStringLiteral("10"),
          QStringLiteral("--tc"), QStringLiteral("40"), QStringLiteral("--controller-period"), QStringLiteral("0")},
         imc,
         0,
         0.0,
         10.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.options.join(QLatin1Char(' ')).toStdString());
        CliProcess cli;
        const auto run = cli.run(
            QStringList{QStringLiteral("tune"), file(), QStringLiteral("--json"), QStringLiteral("-")} + c.options);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const QJsonObject document = parsed(run.out);
        expectGoldenRows(document, c.golden, c.robustRows, c.scale, c.h);
        if (c.h == 0.0) {
            for (const char *motor : {"A", "B"})
                for (const QJsonValue &row : identification(document, motor)[QStringLiteral("tuning")].toArray())
                    EXPECT_TRUE(row[QStringLiteral("predicted")].isNull()) << motor;
        }
    }
}

TEST_F(CliTune, MarginsAndPredictionsAreInTheDocumentsTimeUnit)
{
    // The same rows in ms and in samples: a time is 10 times the other (10 ms a sample), a
    // frequency a tenth of it, the rest the same.
    const auto tuned = [&](QStringList options) {
        CliProcess cli;
        const auto run = cli.run(QStringList{QStringLiteral("tune"), file(), QStringLiteral("--json"),
                                             QStringLiteral("-"), QStringLiteral("--rule"), QStringLiteral("all")}
                                 + options);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return parsed(run.out);
    };
    const QJsonObject ms = tuned({QStringLiteral("--period"), QStringLiteral("10")});
    const QJsonObject samples = tuned({});
    EXPECT_EQ(ms[QStringLiteral("time_unit")].toString(), QStringLiteral("ms"));
    EXPECT_EQ(samples[QStringLiteral("time_unit")].toString(), QStringLiteral("samples"));
    for (const char *motor : {"A", "B"}) {
        const QJsonArray msRows = identification(ms, motor)[QStringLiteral("tuning")].toArray();
        const QJsonArray sampleRows = identification(samples, motor)[QStringLiteral("tuning")].toArray();
        ASSERT_EQ(msRows.size(), 18);
        ASSERT_EQ(sampleRows.size(), 18);
        for (int i = 0; i < msRows.size(); ++i) {
            SCOPED_TRACE(std::string(motor) + " row " + std::to_string(i));
            const QJsonObject m = msRows[i][QStringLiteral("margins")].toObject();
            const QJsonObject s = sampleRows[i][QStringLiteral("margins")].toObject();
            EXPECT_EQ(keys(m), keys({"gain", "phase_deg", "max_sensitivity", "delay", "crossover"}));
            for (const auto &[key, factor] :
                 {std::pair{"gain", 1.0}, std::pair{"phase_deg", 1.0}, std::pair{"max_sensitivity", 1.0},
                  std::pair{"delay", 10.0}, std::pair{"crossover", 0.1}})
                expectScaled(m, s, key, factor);
            const QJsonObject p = msRows[i][QStringLiteral("predicted")].toObject();
            const QJsonObject q = sampleRows[i][QStringLiteral("predicted")].toObject();
            EXPECT_EQ(keys(p), keys({"overshoot", "rise", "settling", "iae", "output_peak", "load_peak", "load_iae"}));
            for (const auto &[key, factor] :
                 {std::pair{"overshoot", 1.0}, std::pair{"rise", 10.0}, std::pair{"settling", 10.0},
                  std::pair{"iae", 10.0}, std::pair{"output_peak", 1.0}, std::pair{"load_peak", 1.0},
                  std::pair{"load_iae", 10.0}})
                expectScaled(p, q, key, factor);
        }
    }
}

// SIMC's PID row as CliTuneGolden.py works it out, with its margins by a sweep of L(jw).
struct SimcPidGolden {
    const char *motor;
    double kp, ti, td, ki, kd, ad, bd, kiH, gain, phaseDeg, ms, delay, crossover;
};

void expectSimcPidRows(const QJsonObject &document, std::span<const SimcPidGolden> golden, double h)
{
    for (const SimcPidGolden &g : golden) {
        SCOPED_TRACE(g.motor);
        const QJsonArray rows = identification(document, g.motor)[QStringLiteral("tuning")].toArray();
        ASSERT_EQ(rows.size(), 1);
        const QJsonObject row = rows[0].toObject();
        EXPECT_EQ(row[QStringLiteral("rule")].toString(), QStringLiteral("simc"));
        EXPECT_EQ(row[QStringLiteral("model")].toString(), QStringLiteral("second_order"));
        expectNear(row[QStringLiteral("Kp")], g.kp, Exact, "Kp");
        expectNear(row[QStringLiteral("Ti")], g.ti, Exact, "Ti");
        expectNear(row[QStringLiteral("Td")], g.td, Exact, "Td");
        expectNear(row[QStringLiteral("Ki")], g.ki, Exact, "Ki");
        expectNear(row[QStringLiteral("Kd")], g.kd, Exact, "Kd");
        expectNear(row[QStringLiteral("N")], Filter, Exact, "N");
        const QJsonObject discrete = row[QStringLiteral("discrete")].toObject();
        expectNear(discrete[QStringLiteral("h")], h, Exact, "h");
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

TEST_F(CliTune, SimcPidRowsAreThePublishedFormulasValues)
{
    // From CliTuneGolden.py beside this file, over the second-order models the command line
    // prints for the file; in samples, the gain per unit step.
    static const SimcPidGolden golden[] = {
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
    expectSimcPidRows(parsed(run.out), golden, 2.5);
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
    const QJsonObject document = parsed(run.out);
    EXPECT_TRUE(
        document[QStringLiteral("measurements")][0][QStringLiteral("expectations")][0][QStringLiteral("ok")].toBool());
    // From CliTuneGolden.py: the step from rest by the set-points, so the second-order fits' gains
    // per set-point count (0,99985 and 1,00026, not the per-unit-step 1 of a file); h = 1 sample,
    // tauC = theta.
    static const SimcPidGolden golden[] = {
        {"A", 2.3715738517147367, 2.4024176794163696, 6.658185697649863, 0.9871613383609773, 15.790379100407456,
         0.399694529674333, 9.47905095249068, 0.9871613383609773, 1.9679703181141113, 29.59437989996426,
         2.7423714359307763, 0.5535241889588844, 0.9331468789321026},
        {"B", 28.045156979575413, 8.060621740985788, 2.015041455345198, 3.479279623924591, 56.51215393550818,
         0.16770990452544426, 47.0345059944569, 3.479279623924591, 2.1580005337237993, 38.86552780227848,
         2.214732487693496, 0.6219288218214546, 1.090689805448336},
    };
    expectSimcPidRows(document, golden, 1.0);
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
