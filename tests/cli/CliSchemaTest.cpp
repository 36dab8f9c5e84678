// The JSON of every command, on measurements that give its notes, against the JSON schema the
// documentation publishes (docs/prechodovka-cli.schema.json), validated by python3-jsonschema.
#include "CliProcess.h"
#include "CliRun.h"
#include "link/SampleTable.h"
#include "SimulatedController.h"
#include "SimulatorMeasurement.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Validates each file against the schema; every error with its file and its place.
const char *const Validator = R"(
import json, sys
import jsonschema
schema = json.load(open(sys.argv[1]))
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)
failed = False
for name in sys.argv[2:]:
    for error in validator.iter_errors(json.load(open(name))):
        failed = True
        print(name, list(error.absolute_path), error.message)
sys.exit(1 if failed else 0)
)";

// Starts python3 only to import jsonschema; true only if it ends within 20 s, normally and with
// code 0, so a missing python3 or module both read as unavailable.
bool validatorAvailable()
{
    QProcess probe;
    probe.start(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral("import jsonschema")});
    return probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

// Writes two input tables, runs each command with its JSON in a file of its own, then checks every
// file against the schema in one python run.
TEST(CliSchema, EveryCommandsJsonKeepsThePublishedSchema)
{
    // Without the validator the test is skipped rather than failed.
    if (!validatorAvailable())
        GTEST_SKIP() << "python3 with jsonschema (python3-jsonschema) is not installed";
    QTemporaryDir dir;
    const QString step = dir.filePath(QStringLiteral("step.csv"));
    // A step of both motors from rest to 100 and 150, saved as a comma-separated table.
    ASSERT_TRUE(writeFile(step, QByteArray::fromStdString(sampleTable(simulatorMeasurement(100, 150), ','))));
    const QString notes = dir.filePath(QStringLiteral("notes.csv"));
    // A second table whose measurement gives notes, so the JSON's notes arrays are filled and
    // checked against the schema as well.
    ASSERT_TRUE(writeFile(notes, clippedAndUnsettledTable()));

    SimulatedController controller({QStringLiteral("--fast")});
    const QStringList measure{QStringLiteral("measure"), path(controller),     QStringLiteral("-a"),
                              QStringLiteral("100"),     QStringLiteral("-b"), QStringLiteral("150")};
    // The last command names a port that does not exist, so the document written for a failed run
    // is validated too.
    const QList<QStringList> commands = {
        {QStringLiteral("analyze"), step, QStringLiteral("--expect"), QStringLiteral("A.rise<3")},
        {QStringLiteral("analyze"), notes, QStringLiteral("--period"), QStringLiteral("10")},
        {QStringLiteral("tune"), step, QStringLiteral("--rule"), QStringLiteral("all"), QStringLiteral("--expect"),
         QStringLiteral("A.Td>0")},
        {QStringLiteral("tune"), notes, QStringLiteral("--rule"), QStringLiteral("all"), QStringLiteral("--period"),
         QStringLiteral("10"), QStringLiteral("--controller-period"), QStringLiteral("0")},
        measure
            + QStringList{QStringLiteral("--from"), QStringLiteral("20,30"), QStringLiteral("--settle"),
                          QStringLiteral("0.2"), QStringLiteral("--repeat"), QStringLiteral("2"),
                          QStringLiteral("--tune"), QStringLiteral("--period"), QStringLiteral("10")},
        {QStringLiteral("tune"), QStringLiteral(ROBUST_SWEEP_FILE), QStringLiteral("--robust"), QStringLiteral("--ms"),
         QStringLiteral("1.6")},
        {QStringLiteral("measure"), dir.filePath(QStringLiteral("no-port")), QStringLiteral("-a"), QStringLiteral("1"),
         QStringLiteral("-b"), QStringLiteral("2")},
    };
    QStringList files;
    for (const QStringList &arguments : commands) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        // Each document is named by how many came before it: the first is out-0.json, the third
        // out-2.json.
        const QString json = dir.filePath(QStringLiteral("out-%1.json").arg(files.size()));
        CliProcess cli;
        const auto run = cli.run(arguments + QStringList{QStringLiteral("--json"), json, QStringLiteral("-q")});
        ASSERT_TRUE(run.exitCode) << run.err;
        // An empty or missing document stops the test here, with the command's own error output,
        // before python is run.
        ASSERT_FALSE(parsed(contents(json).toStdString()).isEmpty()) << run.err;
        files << json;
    }
    QProcess python;
    // With the channels merged, readAll below gives the validator's error lines and any Python
    // traceback together.
    python.setProcessChannelMode(QProcess::MergedChannels);
    // Inside the script, sys.argv[1] is the schema path and every later argument is one JSON file
    // to check.
    python.start(QStringLiteral("python3"),
                 QStringList{QStringLiteral("-c"), QLatin1String(Validator), QStringLiteral(CLI_SCHEMA_PATH)} + files);
    ASSERT_TRUE(python.waitForFinished(60000));
    // The script exits 0 only when no file had an error; otherwise its printed file, path and
    // message for each error become the failure text.
    EXPECT_EQ(python.exitCode(), 0) << python.readAll().toStdString();
}

} // namespace
